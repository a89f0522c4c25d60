#pragma once

#include "adaptation/tasks/PimoraWordAdaptation.h"

namespace WendraGame {

/// Turns each word of the list into a writing trial in which its first or last letter, or syllable, is missing.
/// A word without syllable marks loses a letter either way.
class WritingMissingPartAdaptation : public PimoraWordAdaptation {
public:
    using AdaptationParams = WritingMissingPartAdaptationParams;

    /// The letter in the case that the missing part begins with.
    static std::string MatchCase(const std::string& letter, const std::string& missingPart);

protected:
    void SetupAdaptation() override;
    TrialPtr GetNextTrialInternal() override;

private:
    /// "letter"; anything else means a syllable.
    std::string missingPartType;
};

}
