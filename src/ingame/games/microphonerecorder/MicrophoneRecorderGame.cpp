/*
 * Lets the player read a text aloud and records it to a file, trial by trial. GenerateTrial shows
 * the text and opens the buttons, StartPressed begins a file through MicrophoneHandler, and
 * StopPressed ends it. Meanwhile OnFixedUpdate feeds the compressor and holds the done button back
 * until compression has caught up, and UpdateGame draws the time and the volume. DonePressed ends
 * the trial as right, since the reading itself is not judged.
 */
#include "ingame/games/microphonerecorder/MicrophoneRecorderGame.h"

#include "core/LaunchConfig.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/logging/GameLogger.h"
#include "ingame/recording/MicrophoneHandler.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
// Above this the meter leaves its grey, and stays coloured until StartGame runs again.
constexpr float HEARD_VOLUME = 0.05f;
constexpr float TOO_LOUD_VOLUME = 0.9f;
constexpr float VOLUME_FOLLOW_SPEED = 10;
constexpr std::string_view FORBIDDEN_IN_FILE_NAMES = R"(<>:"/\|?*)";
const Color QUIET_GREY{0.5f, 0.5f, 0.5f, 1};
const Color SOFT_GREEN{0, 1, 0, 1};
const Color LOUD_YELLOW{1, 0.92f, 0.016f, 1};
const Color TOO_LOUD_RED{1, 0, 0, 1};

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// For components: switches the whole scene object that carries them. A Ref<SceneObject> still
// takes the plain overload above, which fits it exactly.
template <class T>
void Show(const Ref<T>& component, bool shown) {
    if (component) component->sceneObject->SetActive(shown);
}

}

WENDRA_COMPONENT(MicrophoneRecorderGame);

void MicrophoneRecorderGame::Describe(Description<MicrophoneRecorderGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("instructionsText", &MicrophoneRecorderGame::instructionsText);
    d.Field("compressionText", &MicrophoneRecorderGame::compressionText);
    d.Field("lengthText", &MicrophoneRecorderGame::lengthText);
    d.Field("microphoneButtons", &MicrophoneRecorderGame::microphoneButtons);
    d.Field("startButton", &MicrophoneRecorderGame::startButton);
    d.Field("stopButton", &MicrophoneRecorderGame::stopButton);
    d.Field("doneButton", &MicrophoneRecorderGame::doneButton);
    d.Field("volumeImage", &MicrophoneRecorderGame::volumeImage);
    d.Operation("StartPressed", &MicrophoneRecorderGame::StartPressed);
    d.Operation("StopPressed", &MicrophoneRecorderGame::StopPressed);
    d.Operation("DonePressed", &MicrophoneRecorderGame::DonePressed);
}

void MicrophoneRecorderGame::SetUpGame() {
    // A level can end in the middle of a recording, so its end stops the microphone just as the
    // button does.
    LevelEndedEvent().AddUnique(this, &MicrophoneRecorderGame::StopPressed);
}

void MicrophoneRecorderGame::StartGame() {
    micTrialNumber = 0;
    recordingVolumeOK = false;
    volumeSize = minVolumeSize;
    recordedTime = 0;
    recordedSomething = false;
    if (microphoneButtons) microphoneButtons->interactable = false;
    Show(stopButton, false);
    if (doneButton) doneButton->SetInteractable(false);
    // With a background scene, neither the template background nor the first trial is started from
    // here.
    if (backgroundScenes() == BackgroundScene::None) {
        UseTemplateBackground();
        PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
    }
}

std::optional<TrialItems> MicrophoneRecorderGame::GenerateTrial() {
    // With several instruction items, the text of the last one stays on show.
    for (const TrialItemPtr& item : activeTrial()->items)
        if (item->itemType == ItemType::INSTRUCTION && instructionsText) instructionsText->text = item->RichText();
    // StartGame sets it to 0, so the first trial's files carry the number 1.
    ++micTrialNumber;
    SetTrialInstruction();
    PlayTrialInstruction(0, {}, false);
    Show(lengthText, false);
    if (microphoneButtons) microphoneButtons->interactable = true;
    return activeTrial()->items;
}

// Code "A 1" and level "Say: hi" in trial 2 give "A-1_Say-hi_2_" before the time. The time runs to
// the second, which tells apart several takes of one trial.
std::string MicrophoneRecorderGame::RecordingFileName(const std::string& researchCode, const std::string& levelName,
                                                      int trial, DateTime localTime) {
    std::string name =
        fmt::format("{}_{}_{}_{}.ogg", researchCode, levelName, trial, localTime.ToString("dd-MM-yyyy-HH-mm-ss"));
    // Slashes go too, so a level name cannot lead into another folder. The cast keeps the UTF-8
    // bytes of letters such as ä, which as a signed char would be negative and fall below 0x20.
    std::erase_if(name, [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || FORBIDDEN_IN_FILE_NAMES.find(c) != std::string_view::npos;
    });
    std::ranges::replace(name, ' ', '-');
    return name;
}

std::filesystem::path MicrophoneRecorderGame::RecordingFolder() {
    return Platform::Facts().persistentData / "record";
}

void MicrophoneRecorderGame::StartPressed() {
    const std::string researchCode = PlayerHandler::CurrentPlayer()->ResearchCode().value_or("");
    const std::filesystem::path file = RecordingFolder() / RecordingFileName(researchCode, currentLevel()->LevelName(),
                                                                             micTrialNumber, DateTime::Now());
    Log::Info("Recording to {}", file.string());
    // If recording cannot start, the buttons, the time and recordedSomething stay as they were.
    if (!MicrophoneHandler::StartRecording(file.string())) return;

    // Only a file that is being written is worth sending with the level's log.
    if (GameLogger::Exists()) GameLogger::Instance().AddExtraFileToLevelLog(file);
    recordedSomething = true;
    recordedTime = 0;
    Show(startButton, false);
    Show(stopButton, true);
}

// Called by the button, by DonePressed and at the level's end, so it also runs when nothing is
// being recorded.
void MicrophoneRecorderGame::StopPressed() {
    Show(startButton, true);
    Show(stopButton, false);
    MicrophoneHandler::Stop();
}

void MicrophoneRecorderGame::DonePressed() {
    StopPressed();
    // The recording is stopped in any case, but only an active trial can be ended, so a second
    // press does not end it twice.
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    if (microphoneButtons) microphoneButtons->interactable = false;
    UpdateTrialResult(true);
    trialBehaviour()->EndTrial();
}

void MicrophoneRecorderGame::OnFixedUpdate() {
    MicrophoneHandler::FeedDataFromMicrophoneToCompressor(false);
    const float progress = MicrophoneHandler::GetProgress();
    if (progress < 1) {
        if (doneButton) doneButton->SetInteractable(false);
        // The start button is hidden during a recording, so the percentage appears only once the
        // recording has been stopped.
        Show(compressionText, startButton && startButton->ActiveSelf());
        if (compressionText) compressionText->text = fmt::format("Pakataan... {:.2f}%", progress * 100);
        return;
    }
    if (doneButton) doneButton->SetInteractable(recordedSomething);
    Show(compressionText, false);
}

void MicrophoneRecorderGame::UpdateGame() {
    if (!MicrophoneHandler::IsRecording()) return Show(volumeImage, false);
    recordedTime += Time::deltaTime;
    Show(lengthText, true);
    // The cast cuts the fraction off: 3.9 seconds show as "3s".
    if (lengthText) lengthText->text = fmt::format("{}s", static_cast<int>(recordedTime));
    ShowVolume(MicrophoneHandler::maxVolume);
}

void MicrophoneRecorderGame::ShowVolume(float volume) {
    if (!volumeImage) return;
    Show(volumeImage, true);
    // The size closes part of the gap each frame: at 0.02 s a frame it moves a fifth of the way.
    // The target grows by half the volume from minVolumeSize and is capped at 1.
    volumeSize =
        Math::Lerp(volumeSize, std::min(1.0f, volume * 0.5f + minVolumeSize), Time::deltaTime * VOLUME_FOLLOW_SPEED);
    volumeImage->sceneObject->transform->SetUniformScale(volumeSize);
    // Never cleared here, so a pause in the reading does not turn the meter grey again. It is set
    // before the colour is chosen, so the first sound heard is already coloured: 0.5 gives a shade
    // midway between green and yellow, 0.95 gives red.
    if (volume > HEARD_VOLUME) recordingVolumeOK = true;
    if (!recordingVolumeOK)
        volumeImage->color = QUIET_GREY;
    else
        volumeImage->color = volume > TOO_LOUD_VOLUME ? TOO_LOUD_RED : Color::Lerp(SOFT_GREEN, LOUD_YELLOW, volume);
}

std::shared_ptr<GameLevel> MicrophoneRecorderGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("MicrophoneRecorderGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // Any locale other than FI gets the English sentences.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {
            R"(text="Kissa istuu ikkunalla ja katsoo pihalle. Pihalla hyppii kaksi pientä lintua.")",
            R"(text="Aurinko paistaa.")"};
    else
        level->contentRawData = {
            R"(text="The cat sits at the window and looks out at the yard. Two little birds hop in the yard.")",
            R"(text="The sun is shining.")"};
    return level;
}

}
