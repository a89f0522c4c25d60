#pragma once

#include "engine/base/Curve.h"
#include "engine/input/PointerEvent.h"
#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

class MemoryGame;
class RectTransform;

/// One card of the memory game. Its first child holds what moves and turns: the card's face or back, its word and its
/// picture. The card lifts under the pointer while it lies face down, and turns over by shrinking to an edge and
/// growing back with the other side up.
class MemoryGameItemObject : public UITrialObject, public HoverHandler {
public:
    /// Progress per second of a turn: a turn lasts a sixth of a second.
    static constexpr float FLIP_SPEED = 6;
    /// How far a face-down card rises under the pointer.
    static constexpr float HOVER_LIFT = 15;
    /// Seconds in which the visuals follow their target.
    static constexpr float SMOOTH_TIME = 0.1f;

    static void Describe(Description<MemoryGameItemObject>& d);

    /// Turns the card over, or lays it so at once.
    void SetExposed(bool exposed, bool animate);
    /// Shows the word and the picture with the card's face, or hides them under its back.
    void SetContentExposed(bool val);
    void StartFlip();
    /// Sends the visuals back to their rest position.
    void ResetOffset();
    /// Each frame, from the game: moves the visuals and carries a turn on.
    void UpdateCard(float deltaTime);
    void ResetTrialObject() override;

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

    /// The card's width over a turn, from 0 to 1; the side that shows changes halfway.
    AnimationCurve flipAnimCurve = AnimationCurve::Linear(0, 1, 1, 1);
    Ref<MemoryGame> Game;
    /// Where the visuals rest, as an anchored position.
    Vec2 Offset{0};
    Ref<RectTransform> VisualsTransform;
    /// Face up, or turning face up.
    bool Exposed = false;
    Vec2 targetOffset{0};
    Vec2 vel{0};
    bool flipping = false;
    bool flipped = false;
    float flipTimer = 0;

private:
    void OnStart() override;
    bool CanLift() const;
};

}
