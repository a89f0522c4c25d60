// The level's user interface, built in OnStart.
#include "adaptation/AdaptationBase.h"
#include "content/params/ModuleParams.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/scorebar/BaseScoreBar.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialSkipBehaviour.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "player/logs/GameLogger.h"
#include "shell/Tolvani.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GUIHandler.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

template <class T>
Ref<T> FindOrInstantiate(std::string_view templatePath) {
    const Ref<T> found = FindComponent<T>();
    return found ? found : Instantiate(templatePath)->GetComponent<T>();
}

}

void BaseTrialGame::OnStart() {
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
    InitCardHolderPanel(PanelOrientation::HORIZONTAL);
    GameHandler::Instance().CallLevelStartedEvent();
    LogLevelStart();
    StartGame();
}

void BaseTrialGame::CreateIngameGUI() {
    DestroyNow(levelScoreBarObject);
    if (scoreMeterType == ScoreMeterType::NONE) return;

    scoreBarIgnoresPracticeTrials =
        GetModuleParam(BaseModuleParams::ScoreBarIgnoresPracticeTrials, scoreBarIgnoresPracticeTrials);
    levelScoreBar = BaseScoreBar::Create(scoreMeterType, countBehaviour->GetTrialsLeft(false),
                                         levelAdaptation->GetScoreMeterProgressType(), rightLowerLayout);
    levelScoreBarObject = levelScoreBar.As<Component>()->sceneObject->Parent();
}

void BaseTrialGame::LoadItemSounds() {
    const auto replace = [this](AudioClipPtr& clip, ParamKey key) {
        const std::string path = GetModuleParam(key, "");
        if (!path.empty()) clip = BaseSoundEngine::LoadClip(path);
    };
    replace(sounds.itemClickedSound, BaseModuleParams::ItemClickedSound);
    replace(sounds.correctOnFirstSound, BaseModuleParams::CorrectOnFirstItemSound);
    replace(sounds.correctItemSound, BaseModuleParams::CorrectItemSound);

    AudioClipPtr wrongSound;
    replace(wrongSound, BaseModuleParams::WrongItemSound);
    if (wrongSound) sounds.wrongItemSound = std::make_shared<SoundSet>(SoundSet{{wrongSound}});
}

void BaseTrialGame::CreateSkipBehaviour() {
    const int trialTimeOut = GetModuleParam(BaseModuleParams::TrialTimeOut, 0);
    const int skipButtonTime = GetModuleParam(BaseModuleParams::TrialSkipButtonTime, 0);
    if (trialTimeOut >= 1 || skipButtonTime >= 1)
        sceneObject->AddComponent<TrialSkipBehaviour>()->Init(trialTimeOut, skipButtonTime);
}

void BaseTrialGame::CreateButtons() {
    if (!exitButton) exitButton = SceneObject::Find("LevelExitButton");
    if (!exitButton) exitButton = Instantiate("GUI/LevelExitButton", FindLevelCanvas());

    const bool barReplays = levelScoreBar && levelScoreBar->scoreBarActsAsReplayButton();
    instructions.CreateReplayButton(barReplays ? levelScoreBarObject : nullptr);
}

void BaseTrialGame::InitCardHolderPanel(PanelOrientation) {
    // PENDING(economy/cardpanel): when the level allows cards and the player owns INGAME ones, show a CardHolderPanel
    // with the black and white lists of the level and of levelCards; the time card only in a level with a time-out
}

void BaseTrialGame::LogLevelStart() {
    if (!GameLogger::Exists()) return;
    if (levelAdaptation->predictedTrialCount > 0)
        GameLogger::Instance().AddLevelEventParameter(GameLogEventType::LevelStart,
                                                      {"predictedTrialCount", levelAdaptation->predictedTrialCount});
    if (levelSettings().analysisSettings.levelIntention != LevelIntention::ASSESSMENT_LEVEL) return;
    LogEventParameters parameters = levelSettings().adaptationSettings.GetLoggableAdaptationParams();
    if (!parameters.empty()) LogLevelEvent(GameLogEventType::AdaptationParams, std::move(parameters));
}

}
