/*
 * Runs a trial in two steps: a text is read along with its recording, then its question and
 * answers appear. GenerateTrial fills the labels from the trial's items and queues the recording.
 * SoundStarted notes the clip, PlaybackStarted then takes hold of the channel playing it, and
 * UpdateGame compares that channel's position with the word times to move the light. HideText ends
 * the reading and opens the question's panel. trialSerial ties the sound callbacks to the trial
 * that queued them.
 */
#include "ingame/games/karaoke/Karaoke.h"

#include "content/GameLevels.h"
#include "core/run/Game.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"

#include <utility>

namespace WendraGame {

namespace {

/// Seconds from a trial's building to its recording.
constexpr float RECORDING_DELAY = 0.5f;
/// Room around a lit word's letters, in the label's units.
constexpr float MARKER_MARGIN = 6;

}

WENDRA_COMPONENT(Karaoke);

void Karaoke::Describe(Description<Karaoke>& d) {
    d.Base<BaseTrialGame>();
    d.Field("highlightColor", &Karaoke::highlightColor);
    d.Field("trialText", &Karaoke::trialText);
    d.Field("trialPanel", &Karaoke::trialPanel);
    d.Field("dialogContainer", &Karaoke::dialogContainer);
    d.Field("dialogueText", &Karaoke::dialogueText);
    d.Field("imageSelection", &Karaoke::imageSelection);
    d.Field("imageText", &Karaoke::imageText);
    d.Field("dialogTrials", &Karaoke::dialogTrials);
    d.Field("imageTrials", &Karaoke::imageTrials);
    d.Field("wordMarker", &Karaoke::wordMarker);
    d.Field("singing", &Karaoke::singing);
}

// For "one two|0.5,1.2" the text is "one two" and the pauses are 0.5 and 1.2; whatever follows a
// second bar is ignored.
Karaoke::ReadingText Karaoke::ParseReadingText(const std::string& richText) {
    const std::vector<std::string> parts = Text::Split(richText, '|');
    ReadingText reading{.text = parts.front()};
    if (parts.size() > 1) {
        for (const std::string& piece : Text::Split(parts[1], ',')) {
            const std::optional<float> time = Format::TryParseFloat(Text::Trim(piece));
            if (!time) {
                // One bad time drops them all: a time belongs to a word by its place, so a gap
                // would shift the later ones.
                reading.pauses.clear();
                break;
            }
            reading.pauses.push_back(*time);
        }
    }
    if (reading.pauses.empty())
        Log::Error("The text '{}' has no word times after a \"|\": it is read without the light", richText);
    return reading;
}

void Karaoke::InitItemFactory() {
    // The trial type must be known first: it picks the factory here, and later the label and the
    // panel of the question.
    trialType = GetModuleParam(ModuleParams::TrialType, TrialType::Dialog);
    if (const Ref<UIItemFactory> chosen = TextAnswerPanels::ChooseFactory(trialType, dialogTrials, imageTrials))
        return UseItemFactory(chosen);
    BaseTrialGame::InitItemFactory();
}

void Karaoke::SetUpGame() {
    // The event also tells of other sounds, which PlaybackStarted sorts out by their clip.
    // TearDownGame takes this listener off again.
    trialSoundEngine()->OnPlayingStarted.Add(this, &Karaoke::PlaybackStarted);
    if (trialPanel) trialPanel->SetActive(false);
    if (singing) singing->SetActive(false);
    HideAnswerPanels();
}

std::shared_ptr<GameLevel> Karaoke::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level = GameLevels::Instance().GetFirstApplicableLevel([](const GameLevel& shipped) {
        return shipped.settings && shipped.moduleSettings().gameModule == IngameModule::Karaoke;
    });
    if (!level) {
        Log::Error("No test level for Karaoke!");
        return nullptr;
    }
    // The test settings go on a copy, so the shipped level stays as it was.
    level = level->DeepCopy();
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::optional<TrialItems> Karaoke::GenerateTrial() {
    // With a new number, callbacks of an earlier trial's recording fail their check, so a late end
    // can't hide this trial's text.
    ++trialSerial;
    trialSound = {};
    trialClip = nullptr;
    // Both panels: a picture question must not stay up over the next text.
    HideAnswerPanels();
    Trial& trial = *activeTrial();
    for (const TrialItemPtr& item : trial.items) {
        if (item->itemType == ItemType::PREVIEW) {
            ReadingText reading = ParseReadingText(item->RichText());
            trialText->text = std::move(reading.text);
            pauses = std::move(reading.pauses);
            // The preset sound replaces the trial's own instructions, as PlayTrialInstruction
            // plays just the first and logs an error for any other count. Without a preset sound
            // the trial goes straight to its question.
            trial.RemoveSoundInstructions();
            if (item->presetSoundName)
                trial.AddSoundInstruction(TrialItem::FindItemSound(*item->presetSoundName, item->SoundFolder()));
        } else if (item->itemType == ItemType::MODEL) {
            (trialType == TrialType::ImageSelection ? imageText : dialogueText)->text = item->RichText();
        } else {
            trialItemFactory()->CreateItem(item);
        }
    }

    // Holds the trial open while the text is read. Both flags must be set before the sound is
    // queued or HideText is called, because HideText is what clears them.
    trialBehaviour()->trialAnimPlaying = true;
    readingHoldsTrial = true;
    trialPanel->SetActive(true);
    trialText->SetEnabled(true);
    // The light finds words and character cells in the layout, so the new text is laid out now,
    // once the panel and label are switched on.
    trialText->ForceLayout();
    ResetTrial();
    if (trial.HasInstructions()) {
        PlayTrialInstruction(RECORDING_DELAY);
    } else {
        // Nothing would ever end the reading.
        Log::Warning("The text '{}' has no recording", trialText->text);
        HideText();
    }
    return trial.items;
}

void Karaoke::ResetTrial() {
    currentWord = 0;
    // Word 0 is lit until the first time; without times the light has no moment to move.
    nextPause = pauses.empty() ? Math::INFINITE : pauses.front();
    if (wordMarker) wordMarker->sceneObject->SetActive(false);
}

void Karaoke::PlayTrialInstruction(float delay, SoundListener soundListener, bool automaticRepeat) {
    const Shared<Trial>& trial = activeTrial();
    if (!trial || !trial->HasInstructions()) {
        // The caller still gets its answer, with an empty sound, so code waiting for the end can
        // go on.
        if (soundListener) soundListener(QueuedSound());
        return;
    }
    if (GameSettings::logging.fullLogs) {
        LogEventParameters parameters;
        if (automaticRepeat) parameters.emplace_back("automaticRepeat", true);
        LogTrialEvent(GameLogEventType::TrialSoundStart, std::move(parameters));
    }
    if (trial->GetInstructionCount() != 1) Log::Error("Karaoke only supports one sound per trial");

    const int serial = trialSerial;
    // The callbacks can come after the game is gone or a later trial has begun, hence the tests of
    // self and serial before HideText or SoundStarted is called.
    const Ref<Karaoke> self(this);
    trialSoundEngine()->QueueSound(BaseSoundEngine::LoadClip(trial->GetInstructions().front()),
                                   {.playedListener =
                                        [self, serial, soundListener](const QueuedSound& sound) {
                                            if (soundListener) soundListener(sound);
                                            if (self && serial == self->trialSerial) self->HideText();
                                            if (GameSettings::logging.fullLogs)
                                                LogTrialEvent(GameLogEventType::TrialSoundEnd);
                                        },
                                    .startedListener =
                                        [self, serial](const QueuedSound& sound) {
                                            if (self && serial == self->trialSerial) self->SoundStarted(sound);
                                        },
                                    .waitSecondsBeforePlaying = delay,
                                    .allowToQueueUpToCount = 2});
}

void Karaoke::TearDownGame() {
    if (const Ref<BaseSoundEngine> engine = trialSoundEngine()) engine->OnPlayingStarted.RemoveAll(this);
}

void Karaoke::SoundStarted(const QueuedSound& sound) {
    // The queue tells of the start before the channel is chosen; PlaybackStarted takes the channel.
    trialSound = {};
    trialClip = sound.clip;
    if (singing) singing->SetActive(true);
    if (!pauses.empty()) MoveLight(currentWord);
}

void Karaoke::PlaybackStarted(PlayingSound sound) {
    if (trialClip && sound && sound.Source().Clip() == trialClip) trialSound = std::move(sound);
}

// Gives -1 when the recording is not playing or its channel has gone to another clip; UpdateGame
// then leaves the light where it is.
float Karaoke::RecordingPosition() const {
    if (!trialSound.isPlaying() || trialSound.Source().Clip() != trialClip) return -1;
    return trialSound.Source().PlaybackTime();
}

void Karaoke::UpdateGame() {
    if (Game::Exited() || Game::Paused() || levelEnded() || pauses.empty()) return;
    const float position = RecordingPosition();
    // The light moves at most one word per update, so after a slow frame it catches up over the
    // next ones. With times 0.5 and 1.2, word 0 is left once the position is past 0.5 and word 1
    // once it is past 1.2; word 2 has no time, so the clip's length becomes the limit.
    if (position < 0 || position <= nextPause) return;
    MoveLight(currentWord + 1);
    nextPause = currentWord < static_cast<int>(pauses.size()) ? pauses[currentWord] : trialClip->Length();
}

void Karaoke::MoveLight(int toWord) {
    // The old word is put back before the new one is lit. In the other order a call with the
    // current word, as SoundStarted makes, would end with that word unlit.
    SetWordColor(currentWord, trialText->color);
    currentWord = toWord;
    SetWordColor(currentWord, highlightColor);
    PlaceWordMarker();
}

void Karaoke::SetWordColor(int wordIndex, Color wordColor) {
    const TextLayout& layout = trialText->GetLayout();
    if (wordIndex < 0 || wordIndex >= static_cast<int>(layout.words.size())) return;
    const int characters = static_cast<int>(layout.characters.size());
    // Runs to the next white space rather than to the word's last character, so in "Hi, you" word
    // 0 colours the comma too.
    for (int index = layout.words[wordIndex].firstCharacterIndex;
         index < characters && !Text::IsWhiteSpace(layout.characters[index].character); ++index) {
        if (layout.characters[index].isVisible) trialText->SetCharacterColor(index, wordColor);
    }
}

void Karaoke::PlaceWordMarker() {
    if (!wordMarker) return;
    const TextLayout& layout = trialText->GetLayout();
    if (currentWord >= static_cast<int>(layout.words.size())) return wordMarker->sceneObject->SetActive(false);
    const TextWord& word = layout.words[currentWord];
    const Rect first = layout.CellOf(word.firstCharacterIndex);
    Vec2 low = first.Min(), high = first.Max();
    for (int index = word.firstCharacterIndex + 1; index <= word.lastCharacterIndex; ++index) {
        low = glm::min(low, layout.CellOf(index).Min());
        high = glm::max(high, layout.CellOf(index).Max());
    }
    const Rect box = Rect::FromMinMax(low, high);
    // The box is in the label's own space, so its centre is turned into a world position; z stays
    // the marker's own, which keeps its depth.
    const Vec3 center = trialText->transform->TransformPoint(Vec3(box.Center(), 0));
    wordMarker->SetSize(box.Size() + Vec2(2 * MARKER_MARGIN, MARKER_MARGIN));
    wordMarker->transform->SetPosition(Vec3(center.x, center.y, wordMarker->transform->Position().z));
    wordMarker->sceneObject->SetActive(true);
}

void Karaoke::HideText() {
    // Without the channel, UpdateGame no longer gets a position and the light stops.
    trialSound = {};
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationEnd);
    trialPanel->SetActive(false);
    trialText->SetEnabled(false);
    if (singing) singing->SetActive(false);
    // Only the reading's own hold on the trial is let go. A replay that ends while a wrong answer's correction holds
    // the trial leaves that hold alone: else the trial would finish under the correction, which would then fall on
    // the rows of the next trial.
    if (std::exchange(readingHoldsTrial, false)) trialBehaviour()->trialAnimPlaying = false;
    (trialType == TrialType::ImageSelection ? imageSelection : dialogContainer)->SetActive(true);
}

void Karaoke::HideAnswerPanels() {
    TextAnswerPanels::Hide(dialogContainer, imageSelection);
}

}
