#pragma once

#include "core/run/SceneName.h"
#include "shell/GameModule.h"
#include "shell/WhereNext.h"

namespace WendraGame {

class RectTransform;
struct TextAsset;

/// Rolls the credits over a row of figures, and then returns to where it was opened from.
class Credits : public GameModule {
public:
    /// `none` stands for the player selector.
    static inline SceneName& PreviousModuleType = WhereNext::afterCredits;

    static void Describe(Description<Credits>& d);

    bool ExitModule() override;
    bool OnAvatarScale(Vec3&, AvatarBodyPart) override { return false; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void LineUpFigures();
    void AddTextBlocks();

    std::shared_ptr<TextAsset> defaultCreditsFile;
    Ref<SceneObject> textPrefab;
    /// Hangs by its top from the bottom of the screen.
    Ref<RectTransform> creditsContainer;
    /// In half screen heights a second.
    float speed = 0.2f;
    float overallSpeedFactor = 1;
    Ref<SceneObject> developers;
    /// The figure among them that stands for the current player.
    Ref<SceneObject> player;
    float developersAreaMin = 0, developersAreaMax = 0;
    bool exitedAlready = false;
};

/// Opens the credits from a menu, where the edition and the moment allow it.
class CreditsButton : public Component {
public:
    static void Describe(Description<CreditsButton>& d);

    void OnClick();

private:
    void OnEnable() override;

    Ref<SceneObject> button;
};

}
