#pragma once

#include "engine/scene/Transform.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class BoxCollider2D;
class LineRenderer;
class SpriteColorHighlighter;
class SpriteRenderer;

namespace balloongame {

/// The look of one answer balloon: its colour and size, the knot that always points at the child's hand, and the
/// short effects of a pick: a red flash, a squeeze, and inflating.
class Balloon : public Component {
public:
    static void Describe(Description<Balloon>& d);

    float Scale() const { return _scale; }
    /// Ignores changes of a ten-thousandth or less.
    void SetScale(float value);
    /// Sets the size at once: the template's times the value.
    void SetBalloonScale(float value);
    /// The colour shown; white for a balloon without a highlighter.
    Color GetColor() const;
    /// Shows the colour; `OriginalColor` stays as it is.
    void SetColor(Color value);
    void ChangeColors(Color color) { SetColor(color); }
    /// A flash of the colour for that many seconds: the rim takes it, and the face only a light tint of it, so that the
    /// letters keep their contrast. Then the colour shown before comes back.
    Routine ChangeColors(Color color, float seconds);
    /// A brief squeeze, when the bird bumps into it.
    Routine BalloonDownScaling();
    /// Grows from one size to the other, evenly over the time.
    Routine Inflate(float from, float to, float duration);
    /// Stretches the balloon sideways into an oval until a text that wide, in its own units, fits on its face between
    /// the round ends; 0 makes it round again. Its height, knot and rope stay as they are. True when it is an oval.
    /// The room left beside the letters is that share of what the balloon was made with.
    bool FitText(float width, float roomShare = 1);
    /// A balloon that carries no answer of this trial waits under a pale veil, so that only the answers stand out.
    void SetWaiting(bool waiting);
    bool Waiting() const;

    Color OriginalColor;
    /// The point that the knot turns towards: the child's hand.
    Ref<Transform> ropePosition;
    Ref<SpriteColorHighlighter> hilighter;
    Ref<SpriteColorHighlighter> stubColor;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Light enough for ink letters to stand out 7:1; empty for the framework's pleasant colours.
    std::vector<Color> colors;
    float _scale = 1;
    Ref<Transform> stub;
    Ref<SpriteRenderer> shine;
    Ref<SpriteRenderer> rim;
    Ref<SpriteRenderer> veil;
    /// The room beside the letters that the balloon was made with; below 0 until first asked.
    float madeRoom = -1;
    /// Holds an oval apart from its neighbours; a round balloon has only its circle.
    Ref<BoxCollider2D> oval;
    float stubDistance = 0;
    Vec3 originalScale{1};
    float originalStubDistance = 0;
    int scaleTweenId = -1;
};

/// A balloon stays in the air between trials: a reset only takes its answer away.
class BalloonTrialObject : public TrialObject {
public:
    static void Describe(Description<BalloonTrialObject>& d);

    Ref<balloongame::Balloon> GetBalloon();
    void SetItem(TrialItemPtr item) override;
    void ResetTrialObject() override;

private:
    Ref<balloongame::Balloon> m_balloon;
};

/// The string from a balloon's knot to the child's hand. It is a smooth line, which a thin stretched sprite is not at
/// every angle.
class BalloonLine : public Component {
private:
    void OnStart() override;
    void OnLateUpdate() override;

    Ref<LineRenderer> _lineRenderer;
    Ref<Transform> targetTransform;
};

}

}
