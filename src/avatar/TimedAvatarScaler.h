#pragma once

#include "data/PlayerRecords.h"
#include "engine/scene/Scenes.h"
#include "shell/IAvatarScaler.h"

namespace WendraGame {

class Image;
class Player;
struct Sprite;

/// Keeps the player's avatar, or its head, at another size for some minutes of play: through scene changes and, by
/// way of the player's progress, through restarts. It sits on the persistent object and destroys itself at the end.
class TimedAvatarScaler : public Component {
public:
    /// The one that is running, if any.
    static Ref<TimedAvatarScaler> Find();
    /// Resumes the player's saved effect for the time that it has left, unless one is running.
    static void Revive(Player& player);

    void StartScaler(Vec3 targetScaleMul, float durationInMinutes, AvatarBodyPart targetBodyPart,
                     float transitionDuration, bool skipScaleUpTransition);
    /// Starts the effect that `ProtoData` describes.
    void StartScaler(bool skipScaleUpTransition);
    /// For a scene that places its avatar after it has loaded.
    void SetAvatar(Ref<SceneObject> newAvatar);
    void CancelTransitions(bool callOnFinishAction) { transition.Finish(targetTransform, callOnFinishAction); }

    ProtoTimedAvatarScaler ProtoData;
    /// When off, sizes change at once.
    bool DoTransitions = true;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct ScalerTransition {
        void Apply(Ref<Transform> target, float step);
        void Finish(Ref<Transform> target, bool callOnFinishAction);

        bool active = false;
        float duration = 0;
        Vec3 startScale{1};
        Vec3 endScale{1};
        DefaultDelegate onFinishAction;
        float timer = 0;
    };

    Routine ScaleRoutine(bool skipScaleUpTransition);
    /// The size that the scene's module allows; nothing when it refuses.
    std::optional<Vec3> AskForScale();
    bool FindAvatar(bool complain);
    void SetUpTarget();
    void OnSceneLoaded(Ref<Scene> scene, LoadMode mode);
    void RefreshAvatarScale();

    float transitionDuration = 1.5f;
    Ref<SceneObject> avatar;
    Ref<Transform> targetTransform;
    Vec3 initialScale{1};
    int64_t playerId = 0;
    int64_t scaleStartedOnFrame = -1;
    Ref<IAvatarScaler> lastGameModule;
    ScalerTransition transition;
};

/// The button with which the child ends the effect early.
class RevertAvatarScale : public Component {
public:
    static void Describe(Description<RevertAvatarScale>& d);

    void SelectScalerSprite(AvatarBodyPart bodyPart, Vec3 scale);
    void CancelAvatarScaler();

private:
    std::shared_ptr<Sprite> giantHeadSprite;
    std::shared_ptr<Sprite> tinyHeadSprite;
    std::shared_ptr<Sprite> giantAvatarSprite;
    Ref<Image> buttonIcon;
};

}
