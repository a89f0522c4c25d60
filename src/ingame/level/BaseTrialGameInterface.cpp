// The level's user interface, built in OnStart.
#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "economy/PlayerInventory.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/logging/GameLogger.h"
#include "ingame/scorebar/BaseScoreBar.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialSkipBehaviour.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GUIHandler.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

// An instance already in the scene wins, so the template is instantiated only when the search
// finds nothing. The template has to carry T where GetComponent looks for it, or the caller is
// left with an empty reference.
template <class T>
Ref<T> FindOrInstantiate(std::string_view templatePath) {
    const Ref<T> found = FindComponent<T>();
    return found ? found : Instantiate(templatePath)->GetComponent<T>();
}

}

// The order matters here. CreateIngameGUI reads scoreMeterType, and CreateButtons asks the
// finished score bar whether it doubles as the replay button. StartGame comes last, when the
// sounds, pools and controls are in place and the start of the level has been announced and
// logged.
void BaseTrialGame::OnStart() {
    // With the test robot active or the game paused, the time scale is left as it stands, so
    // neither the robot's speed nor the pause is undone.
    if (!Tolvani::TolvaniInstance()->testRobotActive() && !Game::Paused()) Time::timeScale = 1;
    scoreMeterType = levelAdaptation->GetScoreMeterType();
    CreateIngameGUI();
    clock.CreateHourGlass(levelSettings());
    instructions.CreateAudioIndicator();
    LoadItemSounds();
    if (!highlights) highlights = FindOrInstantiate<HighlightPool>("highlight/HighlightPool");
    if (!itemParticles) itemParticles = FindOrInstantiate<ItemParticles>("ItemParticles");
    CreateSkipBehaviour();
    CreateButtons();
    InitCardHolderPanel(CardHolderPanel::PanelOrientation::HORIZONTAL);
    GameHandler::Instance().CallLevelStartedEvent();
    LogLevelStart();
    StartGame();
}

void BaseTrialGame::CreateIngameGUI() {
    // The old bar goes before the check for NONE, so it disappears even when the level now has no
    // score meter.
    DestroyNow(levelScoreBarObject);
    if (scoreMeterType == ScoreMeterType::NONE) return;

    // The present value goes in as the default, so it holds unless the module sets the parameter.
    scoreBarIgnoresPracticeTrials =
        GetModuleParam(BaseModuleParams::ScoreBarIgnoresPracticeTrials, scoreBarIgnoresPracticeTrials);
    levelScoreBar = BaseScoreBar::Create(scoreMeterType, countBehaviour->GetTrialsLeft(false),
                                         levelAdaptation->GetScoreMeterProgressType(), rightLowerLayout);
    // The parent of the bar's object is kept, as this is what gets destroyed on a rebuild and what
    // CreateButtons hands over as the replay button.
    levelScoreBarObject = levelScoreBar.As<Component>()->sceneObject->Parent();
}

void BaseTrialGame::LoadItemSounds() {
    // Overwrites a clip only when the module names a path. With the empty default the clip that
    // was there before stays.
    const auto replace = [this](AudioClipPtr& clip, ParamKey key) {
        const std::string path = GetModuleParam(key, "");
        if (!path.empty()) clip = BaseSoundEngine::LoadClip(path);
    };
    replace(sounds.itemClickedSound, BaseModuleParams::ItemClickedSound);
    replace(sounds.correctOnFirstSound, BaseModuleParams::CorrectOnFirstItemSound);
    replace(sounds.correctItemSound, BaseModuleParams::CorrectItemSound);

    // Wrong answers use a set of sounds and not a single clip, so the clip is loaded into a local
    // first. If one arrives, a new set holding just that clip takes the place of the whole old
    // set; otherwise the old set stays.
    AudioClipPtr wrongSound;
    replace(wrongSound, BaseModuleParams::WrongItemSound);
    if (wrongSound) sounds.wrongItemSound = std::make_shared<SoundSet>(SoundSet{{wrongSound}});
}

void BaseTrialGame::CreateSkipBehaviour() {
    const int trialTimeOut = GetModuleParam(BaseModuleParams::TrialTimeOut, 0);
    const int skipButtonTime = GetModuleParam(BaseModuleParams::TrialSkipButtonTime, 0);
    // One of the two times is enough, and both are passed on: a time-out of 0 with a button time
    // of 20 still adds the behaviour. With both at their default of 0 nothing is added.
    if (trialTimeOut >= 1 || skipButtonTime >= 1)
        sceneObject->AddComponent<TrialSkipBehaviour>()->Init(trialTimeOut, skipButtonTime);
}

void BaseTrialGame::CreateButtons() {
    // A button that is already set comes first, then one found in the scene by name, and only then
    // a new one on the level canvas.
    if (!exitButton) exitButton = SceneObject::Find("LevelExitButton");
    if (!exitButton) exitButton = Instantiate("GUI/LevelExitButton", FindLevelCanvas());

    const bool barReplays = levelScoreBar && levelScoreBar->scoreBarActsAsReplayButton();
    instructions.CreateReplayButton(barReplays ? levelScoreBarObject : nullptr);
}

// Leaves the level without a panel unless the level allows cards, the INGAME category is available
// and the current player owns at least one card of it. The template is loaded only after these
// checks, and is then kept in levelCards.
void BaseTrialGame::InitCardHolderPanel(CardHolderPanel::PanelOrientation panelOrientation) {
    if (!levelSettings().AllowCards()) return;
    if (!HasAny(GameSettings::cardSettings.availableCardCategories, CardCategory::INGAME)) return;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player || PlayerInventory::Of(*player->progress())->GetCardsOfCategory(CardCategory::INGAME).empty()) return;
    if (!levelCards.cardHolderPanelPrefab)
        levelCards.cardHolderPanelPrefab = Resources::LoadTemplate("CardHolderPanel");
    if (!levelCards.cardHolderPanelPrefab) return;

    const Ref<SceneObject> panelObject = Clone(levelCards.cardHolderPanelPrefab, FindLevelCanvas());
    levelCards.cardHolderPanel = panelObject->GetComponent<CardHolderPanel>();
    if (!levelCards.cardHolderPanel) {
        Log::Error("CardHolderPanel not found!");
        return;
    }
    SetAllowedCardTypes(*levelCards.cardHolderPanel);
    levelCards.cardHolderPanel->orientation = panelOrientation;
    // takesCards is a callback, so its answer follows the trial: true only while the level runs
    // and a trial is active. It captures this, so it must not be called once the game is gone.
    // allowsCards is worked out once, here.
    levelCards.cardHolderPanel->level = {.takesCards =
                                             [this] {
                                                 return !levelEnded() && trialBehaviour() &&
                                                        trialBehaviour()->trialState() == TrialState::Active;
                                             },
                                         .allowsCards = levelSettings().AllowCards()};
    // Comes last, so that a panel whose template is stored inactive has its lists, orientation and
    // level set before it wakes.
    panelObject->SetActive(true);
}

// Adds to the panel's lists instead of replacing them, so entries already on the panel stay. The
// blacklist joins the module's cards with those of levelCards, while the whitelist takes only
// those of levelCards.
void BaseTrialGame::SetAllowedCardTypes(CardHolderPanel& panel) const {
    std::vector<int32_t>& blacklist = panel.BlacklistedCardIDs();
    std::vector<int32_t>& whitelist = panel.WhitelistedCardIDs();
    blacklist.insert(blacklist.end(), levelSettings().moduleSettings.blacklistedCardIDs.begin(),
                     levelSettings().moduleSettings.blacklistedCardIDs.end());
    blacklist.insert(blacklist.end(), levelCards.blacklistedCardIDs.begin(), levelCards.blacklistedCardIDs.end());
    whitelist.insert(whitelist.end(), levelCards.whitelistedCardIDs.begin(), levelCards.whitelistedCardIDs.end());
    // The extra-time card helps only in a level that runs against the clock.
    if (levelSettings().passSettings.levelTimeOut <= 0)
        blacklist.push_back(TIME_CARD_ID);
    else if (!whitelist.empty())
        whitelist.push_back(TIME_CARD_ID);
}

void BaseTrialGame::LogLevelStart() {
    if (!GameLogger::Exists()) return;
    if (levelAdaptation->predictedTrialCount > 0)
        GameLogger::Instance().AddLevelEventParameter(GameLogEventType::LevelStart,
                                                      {"predictedTrialCount", levelAdaptation->predictedTrialCount});
    // Adaptation parameters are logged for assessment levels only, and only when there are some to
    // log.
    if (levelSettings().analysisSettings.levelIntention != LevelIntention::ASSESSMENT_LEVEL) return;
    LogEventParameters parameters = levelSettings().adaptationSettings.GetLoggableAdaptationParams();
    if (!parameters.empty()) LogLevelEvent(GameLogEventType::AdaptationParams, std::move(parameters));
}

}
