/*
 * Keeps a row of background segments around a moving camera by shifting each of them whole row
 * lengths along one axis. OnStart measures the segments in list order and fills segmentBounds and
 * segmentSizeSum, on which the other methods rely. The boxes are matched to backgroundSegments by
 * index, so that list must not shrink or change its order after start.
 */
#include "ui/visuals/scenery/SegmentedBackground.h"

#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(SegmentedBackground);

void SegmentedBackground::Describe(Description<SegmentedBackground>& d) {
    d.Field("backgroundSegments", &SegmentedBackground::backgroundSegments);
    d.Field("backgroundCamera", &SegmentedBackground::backgroundCamera);
    d.Field("isVertical", &SegmentedBackground::isVertical);
}

void SegmentedBackground::OnStart() {
    const int axis = AxisIndex();
    for (const Ref<SceneObject>& segment : backgroundSegments) {
        Bounds box{.size = GameObjectExtensions::GetBounds(segment, true, false).size};
        box.center[axis] = segmentSizeSum + box.size[axis] / 2;
        segmentSizeSum += box.size[axis];
        segmentBounds.push_back(box);
    }
}

void SegmentedBackground::OnLateUpdate() {
    constexpr float MIN_SQR_MOVE = 0.0001f;
    const Vec3 position = backgroundCamera->transform->Position();
    // The old position changes only when segments are placed, so slow moves add up until they pass
    // 0.01 units. The first test also keeps an empty row from a division by zero.
    if (segmentSizeSum <= 0 || Math::SqrMagnitude(position - oldCameraPosition) <= MIN_SQR_MOVE) return;
    oldCameraPosition = position;
    PlaceSegments(position[AxisIndex()]);
}

void SegmentedBackground::PlaceSegments(float around) {
    const int axis = AxisIndex();
    // Picks the row so that each segment's nearest place is in it or one row on. With a length of
    // 30 and the camera at 52, the row starts at 30: a segment centred at 5 could lie at 35 or 65,
    // and goes to 65, which is 13 away instead of 17.
    const float rowStart = segmentSizeSum * std::floor((around - segmentSizeSum / 2) / segmentSizeSum);
    for (size_t i = 0; i < segmentBounds.size(); ++i) {
        const float low = rowStart + segmentBounds[i].center[axis];
        const float high = low + segmentSizeSum;
        Transform& segment = *backgroundSegments.at(i)->transform;
        Vec3 position = segment.Position();
        position[axis] = high - around > around - low ? low : high;
        segment.SetPosition(position);
    }
}

Ref<SceneObject> SegmentedBackground::GetLastSegment(Bounds& bounds) const {
    bounds = {};
    Ref<SceneObject> last;
    const auto along = [this](Ref<SceneObject> segment) { return segment->transform->Position()[AxisIndex()]; };
    for (size_t i = 0; i < segmentBounds.size(); ++i) {
        if (last && along(backgroundSegments.at(i)) <= along(last)) continue;
        last = backgroundSegments.at(i);
        bounds = segmentBounds[i];
    }
    return last;
}

}
