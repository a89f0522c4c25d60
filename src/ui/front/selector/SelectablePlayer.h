#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Animator;
class BaseAvatarExpressions;
class Label;
class Player;
class PlayerAvatar;
class RectTransform;

/// One entry of the player strip: a figure and a name.
class SelectablePlayer : public Component {
public:
    static void Describe(Description<SelectablePlayer>& d);

    void OnClick();
    /// Hides everything that costs time to draw; the entry keeps its place.
    void SetVisible(bool value);
    /// Switched off, the figure freezes in a pose of its animation.
    void EnableAnimation(bool value);
    /// Starts the figure's idling at a point of its own, so that neighbours do not move in step.
    void StartIdling();
    /// From 0 to 1; only the older model's face shows it.
    void SetHappiness(float happiness);
    /// The figure has been chosen.
    void ShowJoy();

    /// Null on the entry that creates a new player.
    std::shared_ptr<Player> PlayerData;
    Ref<RectTransform> rectTrans;
    Ref<SceneObject> avatarHolder;
    Ref<Label> playerName;
    Ref<RectTransform> namePlate;
    /// Inactive where a picture stands in for it.
    Ref<PlayerAvatar> playerAvatar;

private:
    void OnWired() override;

    Ref<Animator> FindAnimator();
    Ref<BaseAvatarExpressions> avatarExpressions() const;

    /// What the figure stands on.
    Ref<SceneObject> stand;
    Ref<Animator> animator;
    bool visible = true;
    bool animEnabled = true;
};

}
