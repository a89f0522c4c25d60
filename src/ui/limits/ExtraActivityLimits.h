#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace WendraGame {

class CanvasLabel;
class Image;
enum class PauseCause : int32_t;

/// The ration of time for what is not a level: shops, the sticker book, the jukebox, the inventory and colours. Each
/// finished level grants the edition's seconds; while the ration is used up, those activities refuse to open and
/// ask the child to play some levels first. As a component on such a screen it counts the ration down while open.
class LimitExtraActivitiesHandler : public Component {
public:
    static constexpr std::string_view NOTICE_TEMPLATE = "GUI/PlaySomeLevelsFirst";
    /// Without the strict limit, the ration applies only after this much play, and while more than the share below
    /// of it was spent outside levels.
    static constexpr float RELAXED_AFTER_SECONDS = 1200;
    static constexpr float RELAXED_EXTRA_SHARE = 0.35f;

    static void Describe(Description<LimitExtraActivitiesHandler>& d);

    /// True when extra activities are to be refused now.
    static bool QueryRestriction();
    /// When refused, tells the child to play levels first and answers true; the caller then gives up what it was
    /// about to do.
    static bool HandleRestriction();

    float timeRemaining = 0;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
};

/// The session's allowance of extra activities on a screen of one: it counts the time spent here on top of what the
/// session spent before, shows a closing countdown in the last seconds, and closes the screen when the allowance is
/// spent. Time while the game is paused does not count.
class RestrictedModule : public Component {
public:
    static void Describe(Description<RestrictedModule>& d);

    Ref<SceneObject> canvasObj;
    Ref<Image> clock;
    Ref<CanvasLabel> text;
    Event<> closeEvent;
    /// Shorter visits are not counted, and the countdown waits for them.
    float initialLimit = 0.5f;
    float countDownLimit = 30;
    float TotalExtraSeconds() const { return totalExtraSeconds; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void OnPause(bool paused, PauseCause cause);

    float startExtraTimeSeconds = 0;
    float totalExtraSeconds = 0;
    Stopwatch stopWatch;
    bool listening = false;
};

/// The notice of a refused extra activity: it pops up, speaks, and goes away by itself or when tapped.
class PlaySomeLevelsFirstNotice : public Component {
public:
    static void Describe(Description<PlaySomeLevelsFirstNotice>& d);

    void Close();

    Ref<SceneObject> panel;
    AudioClipPtr speech;
    float showSeconds = 4;

protected:
    void OnStart() override;
};

}
