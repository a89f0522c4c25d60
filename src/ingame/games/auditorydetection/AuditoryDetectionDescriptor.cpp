/*
 * Registers the listening test with a single kind, which pairs its module with its scene.
 */
#include "content/games/GameDescriptor.h"

namespace WendraGame {

namespace {

constexpr GameKind AUDITORY_DETECTION_KINDS[] = {{IngameModule::AuditoryDetection, SceneName::AuditoryDetection}};

}

WENDRA_GAME(AuditoryDetection, {.kinds = AUDITORY_DETECTION_KINDS});

}
