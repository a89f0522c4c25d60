/*
 * Limits time outside levels in two independent ways. The first keeps a number of seconds in the
 * player's progress: a screen's handler loads it when enabled, counts it down and writes it back,
 * while the static queries read the stored value before an activity opens. The second belongs to
 * the session: RestrictedModule adds its own stopwatch to the session's earlier total, and books
 * the visit into that total when it is disabled. The notice is what a refusal from the first limit
 * puts on the screen.
 */
#include "ui/limits/ExtraActivityLimits.h"

#include "adaptation/dimension/DimensionSettings.h"
#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "player/ModuleTime.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "shell/settings/GameSettings.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(LimitExtraActivitiesHandler);
WENDRA_COMPONENT(PlaySomeLevelsFirstNotice);
WENDRA_COMPONENT(RestrictedModule);

namespace {

// Null when nobody is playing or the player has no progress, which callers treat as having no
// ration to read or store.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

// Written without triggering a save to the server, since this value changes on each visit to such
// a screen.
void StoreRemaining(float seconds) {
    if (PlayerProgress* progress = CurrentProgress())
        progress->SetSetting(ProgressID::extraActivityTimeRemaining, seconds,
                             DataChangeImportance::DoesNotTriggerSaveToServer);
}

}

void LimitExtraActivitiesHandler::Describe(Description<LimitExtraActivitiesHandler>& d) {
    d.Field("timeRemaining", &LimitExtraActivitiesHandler::timeRemaining);
}

// Missing data or a grant of zero seconds means no restriction. Otherwise the stored ration
// decides, and a player with no stored value counts as having 0 seconds left, so is refused.
bool LimitExtraActivitiesHandler::QueryRestriction() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || !player->progress() || GameSettings::generalSettings.limitExtraActivitySecondsPerLevel <= 0)
        return false;
    const Shared<ProgressOverview>& overview = player->progressOverview();
    if (!overview) return false;
    if (!GameSettings::generalSettings.strictLimitExtraActivities) {
        const double play = static_cast<double>(overview->totalPlayTime()) * 0.001;
        const double level = static_cast<double>(overview->totalLevelTime()) * 0.001;
        // The totals were turned from milliseconds into seconds. Returning here also keeps a play
        // time of zero out of the division below.
        if (play <= RELAXED_AFTER_SECONDS) return false;
        // With 2000 s of play and 1200 s in levels, the share outside is 0.4, so the ration
        // applies; with 1400 s in levels it is 0.3, and nothing is refused.
        if (1 - level / play <= RELAXED_EXTRA_SHARE) return false;
    }
    return player->progress()->GetSetting<float>(ProgressID::extraActivityTimeRemaining, 0.0f) <= 0;
}

// The answer is true even when neither the template nor a menu manager is there to show a message,
// so the refusal does not depend on the notice.
bool LimitExtraActivitiesHandler::HandleRestriction() {
    if (!QueryRestriction()) return false;
    if (Resources::LoadTemplate(NOTICE_TEMPLATE)) {
        Instantiate(NOTICE_TEMPLATE);
    } else if (const Ref<MenuManager> menus = MenuManager::Instance()) {
        menus->ShowMessageDialog("", Language::Get("needToPlayLevelBeforeAccess"));
    }
    return true;
}

// Works on a copy of the stored ration. While this screen is open, QueryRestriction still sees the
// stored value, until the time runs out or the component is disabled.
void LimitExtraActivitiesHandler::OnEnable() {
    if (GameSettings::generalSettings.limitExtraActivitySecondsPerLevel <= 0 || !CurrentProgress()) {
        SetEnabled(false);
        return;
    }
    timeRemaining = CurrentProgress()->GetSetting<float>(ProgressID::extraActivityTimeRemaining, 0.0f);
}

void LimitExtraActivitiesHandler::OnUpdate() {
    if (Game::Paused() || timeRemaining <= 0) return;
    // Unscaled time keeps the count in real seconds whatever the game's time scale; pauses are
    // left out by the test above.
    timeRemaining -= Time::unscaledDeltaTime;
    if (timeRemaining > 0) return;
    if (Game::IsDebugBuild) Log::Info("<color=orange> - Extra activity time is up, time to play levels!</color>");
    // Reached once per ration, as the next frame returns early. Storing at once makes
    // QueryRestriction refuse other activities while this screen is still open.
    StoreRemaining(0);
}

// Leaving early keeps the rest: a ration of 60 s with 20 s used is stored as 40.
void LimitExtraActivitiesHandler::OnDisable() {
    if (Game::Exited()) return;
    StoreRemaining(timeRemaining);
}

void RestrictedModule::Describe(Description<RestrictedModule>& d) {
    d.Field("canvasObj", &RestrictedModule::canvasObj);
    d.Field("clock", &RestrictedModule::clock);
    d.Field("text", &RestrictedModule::text);
    d.Field("closeEvent", &RestrictedModule::closeEvent);
    d.Field("initialLimit", &RestrictedModule::initialLimit);
    d.Field("countDownLimit", &RestrictedModule::countDownLimit);
}

void RestrictedModule::OnEnable() {
    const float limit = GameSettings::researchSettings.limitExtraActivitySeconds;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (limit <= 0 || !player) {
        Log::Info("No extra activity limit ({}) or current player is null ({}) - ignoring module restrictions", limit,
                  player ? player->playerName() : "none");
        SetEnabled(false);
        return;
    }
    // Having passed all levels lifts the limit, but not in an edition whose dimension settings are
    // active.
    if (!DimensionSettings::OfEdition().isActive && player->playedLevels() &&
        player->playedLevels()->GetPassedPercentage(GameLevels::Instance()) >= 1.0f) {
        Log::Info("All levels passed - ignoring module restrictions");
        SetEnabled(false);
        return;
    }
    if (limit <= countDownLimit - 30) countDownLimit = std::max(0.0f, limit - 30);
    const Shared<SessionPlayTimes>& session = PlayerHandler::CurrentPlayerSessionTimes();
    // A snapshot taken once per visit. The session's total grows in OnDisable, so adding the
    // running stopwatch to this value counts no second twice.
    startExtraTimeSeconds = session ? session->extraActivityTimeSeconds() : 0;
    stopWatch.Start();
    // The flag keeps a repeated enable from adding the pause listener twice.
    if (const Ref<Game> game = Game::Instance(); game && !listening) {
        game->PauseEvent.Add(this, &RestrictedModule::OnPause);
        listening = true;
    }
}

// Halts the same stopwatch that OnUpdate and OnDisable read, which is how paused time stays out of
// both the countdown and the session's total.
void RestrictedModule::OnPause(bool paused, PauseCause) {
    if (paused)
        stopWatch.Stop();
    else
        stopWatch.Start();
}

void RestrictedModule::OnUpdate() {
    const Ref<ModuleTime> moduleTime = ModuleTime::instance();
    // The module's own clock decides whether the visit is long enough to count, with the stopwatch
    // as a stand-by; the total below is taken from the stopwatch in either case.
    const double moduleSeconds =
        moduleTime ? moduleTime->elapsedModuleTime().TotalSeconds() : stopWatch.ElapsedSeconds();
    if (moduleSeconds <= initialLimit) return;
    const float limit = GameSettings::researchSettings.limitExtraActivitySeconds;
    totalExtraSeconds = startExtraTimeSeconds + static_cast<float>(stopWatch.ElapsedSeconds());
    // With a limit of 300 and a countdown of 30, the canvas appears after 270 s. At 285 s, 15 s
    // remain and the clock is half filled. A countdown of 0 skips the clock, as it would divide by
    // zero.
    if (totalExtraSeconds > limit - countDownLimit) {
        if (canvasObj && !canvasObj->ActiveSelf()) canvasObj->SetActive(true);
        const float remaining = std::max(0.0f, limit - totalExtraSeconds);
        if (clock && countDownLimit > 0) clock->fillAmount = 1 - remaining / countDownLimit;
        if (text) text->text = fmt::format(fmt::runtime(Language::Get("closing_in")), static_cast<int>(remaining));
    }
    if (totalExtraSeconds >= limit) {
        // Disabled before the event is raised, so that a later frame cannot raise it again.
        SetEnabled(false);
        closeEvent.Raise();
    }
}

void RestrictedModule::OnDisable() {
    if (Game::Exited()) return;
    if (listening)
        if (const Ref<Game> game = Game::Instance()) game->PauseEvent.Remove(this, &RestrictedModule::OnPause);
    listening = false;
    stopWatch.Stop();
    const int64_t counted = stopWatch.ElapsedMilliseconds();
    Log::Info("Extra activity time counted on this screen: {} ms", counted);
    // With an initialLimit of 0.5, a visit of 500 ms is dropped and one of 501 ms is added in
    // full, its first half second included.
    if (counted > static_cast<int64_t>(initialLimit * 1000))
        if (const Shared<SessionPlayTimes>& session = PlayerHandler::CurrentPlayerSessionTimes())
            session->IncreaseExtraActivityTime(counted);
    // The next visit starts from zero, because its snapshot of the session already contains this
    // one.
    stopWatch.Reset();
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
    // Panel and speech are both optional; the notice closes after showSeconds without them too.
    if (panel) {
        panel->transform->SetLocalScale(Vec3(0.6f));
        TweenScale(panel->transform, Vec3(1), 0.35f).Ease(Ease::BackOut).Unscaled();
    }
    if (speech && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(speech);
    CallAfter(showSeconds, [this] { Close(); });
}

// Destroys the object instead of hiding it, since HandleRestriction instantiates a new notice for
// each refusal.
void PlaySomeLevelsFirstNotice::Close() {
    Destroy(sceneObject);
}

}
