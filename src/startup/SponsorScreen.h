#pragma once

#include "core/run/SceneName.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Label;
class OBBDownloader;

/// The splash: builds the runtime, says welcome, and hands over to the player selector or the login screen after a
/// moment, or at the first touch or key.
class SponsorScreen : public Component {
public:
    static void Describe(Description<SponsorScreen>& d);

    /// Acts once.
    void StartNextModule();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    bool OnEscPressed();
    void OnAssetsAvailable(bool available);
    Routine ReadyRoutine();

    /// Game seconds that the splash stays once the runtime is ready.
    float showTime = 1;
    std::vector<AudioClipPtr> welcomeSounds;
    Ref<OBBDownloader> obbDowloader;
    /// Shows the edition's name.
    Ref<Label> title;
    bool ready = false;
    bool nextModuleStarting = false;
};

/// For a button that leads to another scene.
class StartModule : public Component {
public:
    static void Describe(Description<StartModule>& d);

    void OnClick();

    SceneName sceneToStart = SceneName::none;
};

}
