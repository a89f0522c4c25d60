#pragma once

#include "engine/tween/Tween.h"
#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {
class ParticleSystem;
class SpriteItemHighlighter;
}

namespace WendraGame::climbinggame {

class ClimbingGame;

/// An answer stone on the wall. It grows in, shrinks away when it is right, and cracks into two halves that fall off
/// when it is wrong.
class ClimbTrialObject : public SpriteTrialObject {
public:
    /// A stone's look: at rest, under the finger, pressed, and its two broken halves.
    struct StoneGraphics {
        static void Describe(Description<StoneGraphics>& d);

        std::shared_ptr<Sprite> normal, hover, pressed, cracked1, cracked2;
    };

    static constexpr float BREAK_DELAY = 0.1f, SHRINK_SECONDS = 1, TINY = 0.001f;

    static void Describe(Description<ClimbTrialObject>& d);

    /// Any number picks a look, counting round.
    void SetGraphicsVariant(int g);
    void AppearAnimation(float duration);
    void CorrectAnswer();
    void WrongAnswer();
    void StopTweens();
    void ResetTrialObject() override;
    /// The higher of the halves.
    float GetFallingPiecesY() const;

    std::vector<StoneGraphics> graphics;
    Ref<SpriteRenderer> crackedPart1;
    Ref<SpriteRenderer> crackedPart2;
    Ref<ParticleSystem> breakEffect;
    Ref<ClimbingGame> GameModule;
    bool Falling = false;
    Ref<SpriteItemHighlighter> hilighter;

private:
    void OnCreate() override;
    void OnDestroy() override { StopTweens(); }
    void Break();
    void ShowHalves(bool shown);

    Tween scaleTweenID;
};

/// Links an answer stone to the rock that it sits on.
class ClimbTarget : public Component {
public:
    /// None when the stone was placed without a rock.
    Ref<Transform> AttachedRock;
};

/// A larger piece of scenery on the wall that keeps rocks out of its area, and takes another look and turn each time
/// it is placed.
class ClimbObstacle : public Component {
public:
    WENDRA_NESTED_ENUM(Rotation, int32_t, None, RandomFull, AlternateFlip180);

    static void Describe(Description<ClimbObstacle>& d);

    void ApplyVariantAndRotation();
    /// In world units, about the obstacle's position; neither its turn nor its scale changes it.
    Rect GetObstacleArea() const;

    Vec2 areaTopLeft{0};
    Vec2 areaBottomRight{0};
    Ref<Transform> rotationTransform;
    Rotation allowedRotation = Rotation::None;
    int rotIndex = 0;
    std::vector<Ref<SceneObject>> randomChildren;
    int activeChildIndex = 0;

private:
    void OnStart() override;
};

}
