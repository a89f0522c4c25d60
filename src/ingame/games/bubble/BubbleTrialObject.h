#pragma once

#include "ingame/items/objects/TrialObject.h"

namespace WendraGame {

class PulseAnimation;
class Renderer;
class RigidBody2D;
class SortingGroup;

namespace bubblegame {

class BubbleGame;

/// One bubble: a back sprite behind the letters, and a body that the game's upward gravity lifts. It pops into view,
/// may be marked as it nears the top, and ends by bursting or by being sucked into the funnel. The factory pools it.
class BubbleTrialObject : public SpriteTrialObject {
public:
    static void Describe(Description<BubbleTrialObject>& d);

    void ResetTrialObject() override;

    /// Grows from nothing to `scale`, with a small overshoot; the body weighs twice the scale.
    void AppearAt(Vec3 position, float scale);
    /// For a target about to escape: it rises more slowly, and with `hilight` takes the marked look and pulses.
    void Mark(const std::shared_ptr<Sprite>& highlightedBubbleSprite, bool hilight);
    /// Stops rising, and bursts after `delay`; a wrong one bursts red without its letters.
    void Explode(bool correct, float delay);
    /// Glides to the funnel and shrinks away; the game hears of it at the end.
    void VacuumToFunnel(Vec3 funnelPos);
    void StopTweens();
    /// Every letter in one colour, whatever gradient it was given; its alpha stays the letters' own.
    void PaintLetters(Color color);
    /// The world height of its top edge.
    float Top() const;
    /// While it is buried in the sand, which hides it whole, nothing of it is drawn; it rises as before.
    void SetBuried(bool buried);

    float appearAnimDuration = 0.5f;
    int scaleTweenID = 0;
    int moveTweenID = 0;
    float Scale = 1;
    Ref<RigidBody2D> Body;
    Ref<BubbleGame> GameModule;
    Ref<SortingGroup> sortingGroup;
    float defaultGravity = 1;
    bool Hilighted = false;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ExplodeInternal(bool correct);

    Ref<PulseAnimation> pulse;
    /// The renderers that burying turned off, to be turned on again when it comes out.
    std::vector<Ref<Renderer>> hidden;
    /// The letters' own colour, which a mark or a red burst changes.
    Ref<SceneObject> textObject;
};

}

}
