/*
 * Registers the segmentation task: one kind, the scene it runs in, and the parameters its levels
 * may set.
 */
#include "content/games/GameDescriptor.h"
#include "ingame/games/segmentation/SegmentationTaskParams.h"

namespace WendraGame {

namespace {

constexpr GameKind SEGMENTATION_KINDS[] = {
    {IngameModule::SegmentationTask, SceneName::SegmentationTask},
};

}

WENDRA_GAME(SegmentationTask, {.kinds = SEGMENTATION_KINDS, .params = DeclaredParams(SegmentationTaskParams{})});

}
