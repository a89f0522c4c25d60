/*
 * Deals out picture groups as trials and builds the clip for each word from the learner's current
 * phase and pause. Content becomes a queue whose front group each trial takes. Clips read
 * `progress` when they are asked for, so an answer reported to TrialFinished changes how the next
 * word sounds. The stored record is read during setup and written back at the end; a level that
 * skips adaptation does neither.
 */
#include "adaptation/tasks/SoundAssemblyAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/Trial.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

constexpr int ROW_FOR_LONGER_PAUSE = 3;
constexpr int ROW_FOR_NEXT_PHASE = 5;

PlayerProgress* StoredProgress() {
    const auto stored = PlayerKnowledge::Learner().progress();
    return stored ? &*stored : nullptr;
}

/// The same shuffle as Random::Shuffle, from the adaptation's own source.
template <class List>
void ShuffleWith(List& items, RandomSource& random) {
    using std::swap;
    // Range leaves out its upper bound, so an item may swap with itself or with one before it.
    for (size_t left = std::size(items); left > 1; --left)
        swap(items[left - 1], items[random.Range(0, static_cast<int>(left))]);
}

}

void SoundAssemblyAdaptation::SetupAdaptation() {
    skipAdaptation = ReadParam(AdaptationParams::skipAdaptation, false);
    if (skipAdaptation) return;
    if (PlayerProgress* stored = StoredProgress())
        progress.DeserializeFromBytes(stored->GetSetting(ProgressID::SoundAssemblyProgress, Bytes{}));
    progress.PrintState();
}

void SoundAssemblyAdaptation::SetContent(const std::vector<std::string>& content) {
    groupedSets = ParseGroupedSets(content);
    // Empty groups have to go first, because GetNextTrialInternal needs an item to take as the
    // target.
    std::erase_if(groupedSets, [](const TrialItems& group) {
        if (!group.empty()) return false;
        Log::Warning("A sound assembly group has no pictures: it is left out");
        return true;
    });
    for (const TrialItems& group : groupedSets) {
        std::vector<std::string> described;
        for (const TrialItemPtr& item : group)
            described.push_back(fmt::format("{} ({}{})", item->name, item->presetSoundName.value_or(""),
                                            item->IsTarget() ? ", target" : ""));
        Log::Info("Sound assembly group: {}", Text::Join(", ", described));
    }
    for (const TrialItems& group : groupedSets)
        for (const TrialItemPtr& item : group)
            item->SetRichText("");
    // The copies come from `once`, since a vector may not insert its own range into itself, and
    // they share their items with the first set. With itemOccurs 3, four groups become twelve; 1
    // or less adds none.
    const int occurs = ReadParam(AdaptationParams::itemOccurs, 1);
    const std::vector<TrialItems> once = groupedSets;
    for (int copy = 1; copy < occurs; ++copy)
        groupedSets.insert(groupedSets.end(), once.begin(), once.end());
    // Shuffling after the copying mixes the repeats of a group over the whole level.
    if (!ReadParam(AdaptationParams::fixedOrder, false)) ShuffleWith(groupedSets, random);
}

TrialPtr SoundAssemblyAdaptation::GetNextTrialInternal() {
    if (groupedSets.empty()) return nullptr;
    auto trial = std::make_shared<Trial>();
    trial->SetItemCase(GetItemCase());
    TrialItems group = std::move(groupedSets.front());
    groupedSets.erase(groupedSets.begin());

    TrialItemPtr target;
    // The first target marked in the content wins, so this runs before the shuffle, while the
    // order is still that of the content.
    for (const TrialItemPtr& item : group)
        if (item->IsTarget()) {
            target = item;
            break;
        }
    if (!target) target = targetSelector.GetTarget(group, random);
    ShuffleWith(group, random);
    for (const TrialItemPtr& item : group)
        item->SetTarget(item == target);
    trial->trialName = target->name;
    // Repeated groups point at the same items, so the trial gets clones.
    for (const TrialItemPtr& item : group)
        trial->AddItem(item->Clone());
    return trial;
}

// "kala|ka-la" gives "kala" in WholeWords, "ka" and "la" in Syllables, and the units of "kala" in
// Phonemes. "ka-la" without a bar gives the same, because the whole name is then made by dropping
// the dashes.
std::vector<std::string> SoundAssemblyAdaptation::SoundParts(const std::string& soundName,
                                                             SoundAssemblyPhase phase) const {
    std::string whole = Text::Replace(soundName, std::string(1, SEPARATOR), "");
    std::string parts = soundName;
    if (const size_t bar = soundName.find('|'); bar != std::string::npos && bar > 0) {
        whole = soundName.substr(0, bar);
        parts = soundName.substr(bar + 1);
    }
    // With adaptation skipped, the name stays just as written, whatever the phase, and
    // PrepareSound loads it as one clip.
    if (skipAdaptation) return {soundName};
    switch (phase) {
    case SoundAssemblyPhase::WholeWords: return {whole};
    case SoundAssemblyPhase::Syllables: return Text::Split(parts, SEPARATOR, Text::SplitOptions::RemoveEmpty);
    case SoundAssemblyPhase::Phonemes: return Text::Units(Text::Replace(parts, std::string(1, SEPARATOR), ""));
    default: return {};
    }
}

AudioClipPtr SoundAssemblyAdaptation::PrepareSound(const std::string& soundName) const {
    const std::vector<std::string> parts = SoundParts(soundName, progress.currentPhase);
    if (parts.empty()) return nullptr;
    // A single part in a later phase, such as a word of one syllable, still goes through
    // LoadClips, which logs a missing sound.
    if (parts.size() == 1 && (skipAdaptation || progress.currentPhase == SoundAssemblyPhase::WholeWords)) {
        const auto sound = TrialItem::FindItemSound(parts.front(), levelSettings().trialSettings.soundFolder);
        return sound ? BaseSoundEngine::LoadClip(*sound) : nullptr;
    }
    return LoadClips(parts, progress.pauseMilliseconds);
}

AudioClipPtr SoundAssemblyAdaptation::LoadClips(const std::vector<std::string>& parts, int pauseMilliseconds) const {
    std::vector<AudioClipPtr> clips;
    for (const std::string& part : parts) {
        const auto sound = TrialItem::FindItemSound(part, levelSettings().trialSettings.soundFolder);
        AudioClipPtr clip = sound ? BaseSoundEngine::LoadClip(*sound) : nullptr;
        // One missing part gives up the whole clip, so the child does not hear a word with a piece
        // left out.
        if (!clip) {
            Log::Warning("The sound assembly part {} has no sound", part);
            return nullptr;
        }
        clips.push_back(std::move(clip));
    }
    return AssembleAudioClip::AssembleAudioClipFromParts(clips, static_cast<float>(pauseMilliseconds) / 1000);
}

void SoundAssemblyAdaptation::TrialFinished(TrialResult result, int) {
    if (skipAdaptation) return;
    if (result == TrialResult::CorrectOnFirst) {
        // `row` keeps this count even if the run is reset below. Syllables start at 100 ms and
        // gain 100 ms for each three first-try answers in a row, so nine such runs reach 1000 ms;
        // five more in a row then lead to Phonemes.
        const int row = ++progress.correctAnswersInRow;
        ++progress.correctAnswersInPhase;
        if (row >= ROW_FOR_LONGER_PAUSE && progress.currentPhase != SoundAssemblyPhase::WholeWords &&
            progress.pauseMilliseconds < MAX_PAUSE_MS) {
            progress.pauseMilliseconds = std::min(MAX_PAUSE_MS, progress.pauseMilliseconds + PAUSE_STEP_MS);
            progress.correctAnswersInRow = 0;
        }
        if ((row >= ROW_FOR_NEXT_PHASE && progress.currentPhase == SoundAssemblyPhase::WholeWords) ||
            (row >= ROW_FOR_NEXT_PHASE && progress.currentPhase == SoundAssemblyPhase::Syllables &&
             progress.pauseMilliseconds >= MAX_PAUSE_MS))
            AdvancePhase();
    } else if (result == TrialResult::Wrong) {
        progress.correctAnswersInRow = 0;
    }
    progress.PrintState();
}

// Call this only from WholeWords or Syllables: from Phonemes it would stay there and lose the
// pause reached. The pause drops to the new phase's minimum, for example from 1000 to 50 ms.
void SoundAssemblyAdaptation::AdvancePhase() {
    const SoundAssemblyPhase from = progress.currentPhase;
    if (from == SoundAssemblyPhase::WholeWords) {
        progress.currentPhase = SoundAssemblyPhase::Syllables;
        progress.pauseMilliseconds = SYLLABLE_MIN_PAUSE_MS;
    } else {
        progress.currentPhase = SoundAssemblyPhase::Phonemes;
        progress.pauseMilliseconds = PHONEME_MIN_PAUSE_MS;
    }
    Log::Info("<color=lime>Advance phase from {} to {}", from, progress.currentPhase);
    progress.correctAnswersInPhase = 0;
    progress.correctAnswersInRow = 0;
}

void SoundAssemblyAdaptation::EndAdaptation(const ProtoMiniLog* log, LevelResult result) {
    AdaptationBase::EndAdaptation(log, result);
    // Setup did not load the record in this case, and saving would overwrite it with the starting
    // state.
    if (skipAdaptation) return;
    progress.PrintState();
    if (PlayerProgress* stored = StoredProgress())
        stored->SetSetting(ProgressID::SoundAssemblyProgress, progress.SerializeToBytes(),
                           DataChangeImportance::DoesNotTriggerSaveToServer);
}

}
