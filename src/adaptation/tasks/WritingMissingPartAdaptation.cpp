/*
 * Builds a trial from the base class's next word by hiding its first or last part among loose
 * letter blocks. The word's own letters go in first, marked as given or missing, then wrong
 * letters are added and the whole is shuffled. The model item keeps the full word, freed of its
 * syllable marks.
 */
#include "adaptation/tasks/WritingMissingPartAdaptation.h"

#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// The missing letters and the extra ones together.
constexpr int BLOCKS_TO_CHOOSE_FROM = 5;

/// One block for each letter: those in [missingStart, missingEnd) to be placed, the rest already there.
void AddWordLetters(Trial& trial, const std::string& word, int missingStart, int missingEnd) {
    int position = 0;
    for (const std::string& letter : Text::Units(word)) {
        const TrialItemPtr block = TrialItem::FromText(letter);
        block->itemType = position >= missingStart && position < missingEnd ? ItemType::SELECTION : ItemType::PREVIEW;
        // The index records the letter's place in the word, which the later shuffle of the items
        // would otherwise lose.
        block->indexInWordFormingTarget = position++;
        trial.AddItem(block);
    }
}

void AddExtraLetters(Trial& trial, const std::string& missingPart) {
    std::vector<std::string> extras;
    for (const std::string& written : GameSettings::generalSettings.letterScreenLetters) {
        // The case is matched before the comparison, so a letter of the missing part is not
        // offered again in another case.
        const std::string letter = WritingMissingPartAdaptation::MatchCase(written, missingPart);
        if (!Text::Contains(missingPart, letter)) extras.push_back(letter);
    }
    Random::Shuffle(extras);
    // A missing part of 2 letters leaves room for 3 extras, one of 5 or more for none. The upper
    // bound keeps resize from adding empty strings.
    extras.resize(std::clamp(BLOCKS_TO_CHOOSE_FROM - Text::Length(missingPart), 0, static_cast<int>(extras.size())));
    for (const std::string& letter : extras) {
        trial.AddItem(TrialItem::FromText(letter));
        trial.items.back()->itemType = ItemType::DISTRACTOR;
    }
}

}

void WritingMissingPartAdaptation::SetupAdaptation() {
    PimoraWordAdaptation::SetupAdaptation();
    missingPartType = ReadParam(AdaptationParams::missingPartType, "letter");
    removeDash = false;
}

TrialPtr WritingMissingPartAdaptation::GetNextTrialInternal() {
    const TrialPtr trial = PimoraWordAdaptation::GetNextTrialInternal();
    if (!trial) return nullptr;

    TrialItem& model = *trial->firstTarget();
    const auto syllables = Text::Split(model.RichText(), "·", Text::SplitOptions::RemoveEmpty);
    const std::string word = Text::Join("", syllables);
    model.SetRichText(word);
    model.name = word;
    model.itemType = ItemType::MODEL;
    // Must come before the parts are taken, since an empty word has no first or last part.
    if (word.empty()) return trial;

    const auto parts = missingPartType != "letter" && syllables.size() > 1 ? syllables : Text::Units(word);
    const bool lastIsMissing = Random::Chance(0.5f);
    const std::string& missingPart = lastIsMissing ? parts.back() : parts.front();
    // For "ba·na·na" with the last syllable missing, 6 - 2 = 4, so letters 4 and 5 are to be
    // placed.
    const int missingStart = lastIsMissing ? Text::Length(word) - Text::Length(missingPart) : 0;
    AddWordLetters(*trial, word, missingStart, missingStart + Text::Length(missingPart));
    AddExtraLetters(*trial, missingPart);
    Random::Shuffle(trial->items);
    return trial;
}

std::string WritingMissingPartAdaptation::MatchCase(const std::string& letter, const std::string& missingPart) {
    return Text::IsUpper(Text::At(missingPart, 0)) ? Text::ToUpper(letter) : Text::ToLower(letter);
}

}
