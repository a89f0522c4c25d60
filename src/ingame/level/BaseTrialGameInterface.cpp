// The level's user interface, built in OnStart.
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "ingame/GameHandler.h"
#include "ingame/items/effects/AnswerParticles.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/LevelControls.h"
#include "ingame/scorebar/BaseScoreBar.h"
#include "ingame/timing/HourGlass.h"
#include "ingame/timing/TrialSkipBehaviour.h"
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

Ref<SceneObject> FindOrCreateReplayButton() {
    const Ref<SceneObject> holder = GUIHandler::FindUIHolder();
    Ref<SceneObject> button = holder ? holder->FindDescendant("ReplayButton") : nullptr;
    if (!button) button = SceneObject::Find("ReplayButton");
    return button ? button : Instantiate("GUI/ReplayButton", FindLevelCanvas());
}

}

void BaseTrialGame::OnStart() {
    if (!Tolvani::TolvaniInstance()->testRobotActive() && !Game::Paused()) Time::timeScale = 1;
    scoreMeterType = adaptation->GetScoreMeterType();
    CreateIngameGUI();
    CreateHourGlass();
    CreateAudioIndicator();
    LoadItemSounds();
    if (!highlightPool) highlightPool = FindOrInstantiate<HighlightPool>("highlight/HighlightPool");
    if (!itemParticles) itemParticles = FindOrInstantiate<ItemParticles>("ItemParticles");
    CreateSkipBehaviour();
    CreateButtons();
    InitCardHolderPanel(PanelOrientation::HORIZONTAL);
    GameHandler::Instance().CallLevelStartedEvent();
    LogLevelStart();
}

void BaseTrialGame::CreateIngameGUI() {
    DestroyNow(scoreBarObj);
    if (scoreMeterType == ScoreMeterType::NONE) return;

    scoreBarIgnoresPracticeTrials =
        GetModuleParam(BaseModuleParams::ScoreBarIgnoresPracticeTrials, scoreBarIgnoresPracticeTrials);
    scoreBar = BaseScoreBar::Create(scoreMeterType, trialCountBehaviour->GetTrialsLeft(false),
                                    adaptation->GetScoreMeterProgressType(), rightLowerLayout);
    scoreBarObj = scoreBar.As<Component>()->sceneObject->Parent();
}

void BaseTrialGame::CreateHourGlass() {
    const LevelSettings& settings = levelSettings();
    if (!settings.trialSettings.hourglassVisible) return;

    if (settings.trialSettings.trialTimeout > 0) {
        hourGlass = std::make_unique<HourGlass>(HourGlass::HourGlassType::TrialTimeout);
    } else if (settings.passSettings.levelTimeOut > 0) {
        hourGlass = std::make_unique<HourGlass>(HourGlass::HourGlassType::LevelTimeout);
        hourGlass->StartHourglass(settings.passSettings.levelTimeOut);
    }
    if (hourGlass) hourGlass->SetVisible(false);
}

void BaseTrialGame::CreateAudioIndicator() {
    audioIndicatorResourcePath =
        GetModuleParam(BaseModuleParams::AudioIndicatorResourcePath, audioIndicatorResourcePath);
    const Ref<SceneObject> figure =
        audioIndicatorResourcePath.empty() ? nullptr : Resources::LoadTemplate(audioIndicatorResourcePath);
    if (!figure) return;
    audioIndicatorObject = Clone(figure);
    audioIndicatorObject->SetActive(false);

    enableAudioIndicatorInteraction = GetModuleParam(BaseModuleParams::EnableAudioIndicatorInteraction, true);
    if (enableAudioIndicatorInteraction) return;
    GameObjectExtensions::SetClickable(audioIndicatorObject, false);
    for (const Ref<Button>& button : audioIndicatorObject->GetComponentsInChildren<Button>(Inactive::Include)) {
        button->interactable = false;
        button->SetEnabled(false);
    }
}

void BaseTrialGame::LoadItemSounds() {
    const auto replace = [this](AudioClipPtr& clip, ParamKey key) {
        const std::string path = GetModuleParam(key, "");
        if (!path.empty()) clip = BaseSoundEngine::LoadClip(path);
    };
    replace(levelSounds.itemClickedSound, BaseModuleParams::ItemClickedSound);
    replace(levelSounds.correctOnFirstSound, BaseModuleParams::CorrectOnFirstItemSound);
    replace(levelSounds.correctItemSound, BaseModuleParams::CorrectItemSound);

    AudioClipPtr wrongSound;
    replace(wrongSound, BaseModuleParams::WrongItemSound);
    if (wrongSound) levelSounds.wrongItemSound = std::make_shared<SoundSet>(SoundSet{{wrongSound}});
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

    if (scoreBar && scoreBar->scoreBarActsAsReplayButton()) replayButton = scoreBarObj;
    if (!replayButton) replayButton = FindOrCreateReplayButton();
    if (const Ref<Button> button = replayButton->GetComponent<Button>())
        button->onClick.AddUnique(this, &BaseTrialGame::ReplayStimuli);
    else
        EventDispatcher::AddEventListener<MouseClickedEvent>(replayButton, this, &BaseTrialGame::ReplayStimuli);
}

void BaseTrialGame::InitCardHolderPanel(PanelOrientation) {
    // PENDING(economy/cardpanel): when the level allows cards and the player owns INGAME ones, show a CardHolderPanel
    // with the black and white lists of the level and of levelCards; the time card only in a level with a time-out
}

void BaseTrialGame::LogLevelStart() {
    if (!GameLogger::Exists()) return;
    if (adaptation->predictedTrialCount > 0)
        GameLogger::Instance().AddLevelEventParameter(GameLogEventType::LevelStart,
                                                      {"predictedTrialCount", adaptation->predictedTrialCount});
    if (levelSettings().analysisSettings.levelIntention != LevelIntention::ASSESSMENT_LEVEL) return;
    LogEventParameters parameters = levelSettings().adaptationSettings.GetLoggableAdaptationParams();
    if (!parameters.empty()) LogLevelEvent(GameLogEventType::AdaptationParams, std::move(parameters));
}

}
