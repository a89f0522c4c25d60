/*
 * Lets copies of a model fall into a mound until it holds the wanted number. The count of dropped
 * pieces is also the index of the next resting place, so each Drop both moves FillTo towards its
 * end and chooses where the piece lands.
 */
#include "ingame/levelsummary/TreasureHeap.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"

namespace WendraGame {

WENDRA_COMPONENT(TreasureHeap);

void TreasureHeap::Describe(Description<TreasureHeap>& d) {
    d.Field("model", &TreasureHeap::model);
    d.Field("landingSounds", &TreasureHeap::landingSounds);
    d.Field("fallTime", &TreasureHeap::fallTime);
    d.Field("spacing", &TreasureHeap::spacing);
    d.Field("bottomRow", &TreasureHeap::bottomRow);
    d.Field("shadow", &TreasureHeap::shadow);
}

void TreasureHeap::FillTo(int count) {
    // Pieces are never taken away; a count at or below the present one does nothing.
    while (dropped < count)
        Drop();
}

void TreasureHeap::Drop() {
    const Ref<Transform> piece = Clone(model, sceneObject)->transform;
    // The random offset is at most a quarter of the spacing.
    const Vec2 place = RestingPlace(dropped++) + Random::InsideUnitCircle() * spacing * 0.25f;
    piece->sceneObject->SetActive(true);

    // The bounce first touches down after this share of its time.
    constexpr float FIRST_TOUCH = 1 / 2.75f;
    // The tweens outlast the fall: with a fallTime of 0.5 they take 1.375 seconds, and the first
    // touch, with its sound, comes at 0.5.
    const float seconds = fallTime / FIRST_TOUCH;
    TweenScale(piece, Math::ZERO, fallTime / 2).From();
    TweenLocalPositionAxis(piece, 0, place.x, seconds).Ease(Ease::QuadOut);
    TweenLocalPositionAxis(piece, 1, place.y, seconds).Ease(Ease::BounceOut);
    TweenLocalRotation(piece, {0, 0, 360 + Random::Range(-35.0f, 35.0f)}, seconds).Ease(Ease::CubicOut);
    CallAfter(fallTime, [this] { SoundEngine::Instance()->Play(landingSounds, 0.15f, Random::Range(0.9f, 1.1f)); });

    if (shadow) shadow->SetUniformScale(std::min(1.0f, shadow->LocalScale().x + 0.05f));
}

/// Rows are filled from the middle outwards, each shorter than the one below. A full mound is covered anew.
Vec2 TreasureHeap::RestingPlace(int index) const {
    // A bottom row of 5 makes a mound of 15, so index 15 starts again at place 0.
    index %= bottomRow * (bottomRow + 1) / 2;
    int row = 0;
    for (; index >= bottomRow - row; row++)
        index -= bottomRow - row;

    const int stepsOut = (index + 1) / 2;
    // Index 11 becomes index 2 of row 2, which is three wide, and lies one step left of the
    // middle. A row of four has no middle piece, so its places shift to -0.5, 0.5, -1.5 and 1.5.
    const float evenRowShift = (bottomRow - row) % 2 == 0 ? -0.5f : 0;
    return Vec2(static_cast<float>(index % 2 == 1 ? stepsOut : -stepsOut) + evenRowShift, row) * spacing;
}

}
