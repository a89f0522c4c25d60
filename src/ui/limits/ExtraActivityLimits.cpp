#include "ui/limits/ExtraActivityLimits.h"

#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(LimitExtraActivitiesHandler);
WENDRA_COMPONENT(PlaySomeLevelsFirstNotice);

namespace {

PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

void StoreRemaining(float seconds) {
    if (PlayerProgress* progress = CurrentProgress())
        progress->SetSetting(ProgressID::extraActivityTimeRemaining, seconds,
                             DataChangeImportance::DoesNotTriggerSaveToServer);
}

}

void LimitExtraActivitiesHandler::Describe(Description<LimitExtraActivitiesHandler>& d) {
    d.Field("timeRemaining", &LimitExtraActivitiesHandler::timeRemaining);
}

bool LimitExtraActivitiesHandler::QueryRestriction() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress() || GameSettings::generalSettings.limitExtraActivitySecondsPerLevel <= 0)
        return false;
    const Shared<ProgressOverview>& overview = player->progressOverview();
    if (!overview) return false;
    if (!GameSettings::generalSettings.strictLimitExtraActivities) {
        const double play = static_cast<double>(overview->totalPlayTime()) * 0.001;
        const double level = static_cast<double>(overview->totalLevelTime()) * 0.001;
        if (play <= RELAXED_AFTER_SECONDS) return false;
        if (1 - level / play <= RELAXED_EXTRA_SHARE) return false;
    }
    return player->progress()->GetSetting<float>(ProgressID::extraActivityTimeRemaining, 0.0f) <= 0;
}

bool LimitExtraActivitiesHandler::HandleRestriction() {
    if (!QueryRestriction()) return false;
    if (Resources::LoadTemplate(NOTICE_TEMPLATE)) {
        Instantiate(NOTICE_TEMPLATE);
    } else if (const Ref<MenuManager> menus = MenuManager::Instance()) {
        menus->ShowMessageDialog("", Language::Get("needToPlayLevelBeforeAccess"));
    }
    return true;
}

void LimitExtraActivitiesHandler::OnEnable() {
    if (GameSettings::generalSettings.limitExtraActivitySecondsPerLevel <= 0 || !CurrentProgress()) {
        SetEnabled(false);
        return;
    }
    timeRemaining = CurrentProgress()->GetSetting<float>(ProgressID::extraActivityTimeRemaining, 0.0f);
}

void LimitExtraActivitiesHandler::OnUpdate() {
    if (Game::Paused() || timeRemaining <= 0) return;
    timeRemaining -= Time::unscaledDeltaTime;
    if (timeRemaining > 0) return;
    if (Game::IsDebugBuild) Log::Info("<color=orange> - Extra activity time is up, time to play levels!</color>");
    StoreRemaining(0);
}

void LimitExtraActivitiesHandler::OnDisable() {
    if (Game::Exited()) return;
    StoreRemaining(timeRemaining);
}

void PlaySomeLevelsFirstNotice::Describe(Description<PlaySomeLevelsFirstNotice>& d) {
    d.Field("panel", &PlaySomeLevelsFirstNotice::panel);
    d.Field("speech", &PlaySomeLevelsFirstNotice::speech);
    d.Field("showSeconds", &PlaySomeLevelsFirstNotice::showSeconds);
    d.Operation("Close", &PlaySomeLevelsFirstNotice::Close);
}

void PlaySomeLevelsFirstNotice::OnStart() {
    // Only one notice at a time: a second refusal while one shows replaces it.
    for (const Ref<PlaySomeLevelsFirstNotice>& other : FindComponents<PlaySomeLevelsFirstNotice>())
        if (other.Get() != this) Destroy(other->sceneObject);
    if (panel) {
        panel->transform->SetLocalScale(Vec3(0.6f));
        TweenScale(panel->transform, Vec3(1), 0.35f).Ease(Ease::BackOut).Unscaled();
    }
    if (speech && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(speech);
    CallAfter(showSeconds, [this] { Close(); });
}

void PlaySomeLevelsFirstNotice::Close() {
    Destroy(sceneObject);
}

}
