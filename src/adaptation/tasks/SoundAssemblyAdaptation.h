#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/TargetSelector.h"
#include "adaptation/tasks/SoundAssemblyProgress.h"
#include "engine/audio/AudioClip.h"

namespace WendraGame {

/// The child hears a word and picks its picture among those of a group. The word is played whole at first, then
/// syllable by syllable, then sound by sound, with a pause between the parts that grows as the child answers right
/// in a row; the phase and the pause are kept from level to level.
///
/// Content is groups of pictures, each word with `image="..."` and `sound="kala|ka-la"`: the whole word's sound,
/// then the word with a dash between its syllables. `sound="ka-la"` alone names the whole sound without dashes.
class SoundAssemblyAdaptation : public AdaptationBase {
public:
    using AdaptationParams = SoundAssemblyAdaptationParams;
    using AdaptationPhase = SoundAssemblyPhase;

    static constexpr int SYLLABLE_MIN_PAUSE_MS = 100;
    static constexpr int PHONEME_MIN_PAUSE_MS = 50;
    static constexpr int MAX_PAUSE_MS = 1000;
    static constexpr int PAUSE_STEP_MS = 100;
    static constexpr char SEPARATOR = '-';

    int GetTrialsLeft(bool) const override { return static_cast<int>(groupedSets.size()); }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    /// The clip of a word as the current phase plays it; empty when a part has no sound.
    AudioClipPtr PrepareSound(const std::string& soundName) const;
    /// The names of the sounds that make the word in a phase, in order.
    std::vector<std::string> SoundParts(const std::string& soundName, SoundAssemblyPhase phase) const;
    /// The parts' sounds from the level's sound folder, joined with that much silence between them.
    AudioClipPtr LoadClips(const std::vector<std::string>& parts, int pauseMilliseconds) const;

    const SoundAssemblyProgress& Progress() const { return progress; }

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    void AdvancePhase();

    RandomSource random;
    TargetSelector targetSelector;
    std::vector<TrialItems> groupedSets;
    SoundAssemblyProgress progress;
    bool skipAdaptation = false;
};

}
