/*
 * Turns pairs of words that differ in one doubled letter into trials where the word is put
 * together from letter blocks. SetContent parses the lines and AddPair stores two trials for a
 * pair, the short word's before the long word's. GetNextTrialInternal walks through them by an
 * index saved in the player's progress, which TrialFinished moves on, so the walk continues across
 * levels. SetupAdaptation must come before SetContent, as it clears the list and sets the letter
 * case used in parsing.
 */
#include "adaptation/tasks/AuditoryDurationWritingAdaptation.h"

#include "adaptation/AuditoryDurationHistory.h"
#include "adaptation/ContentParser.h"
#include "adaptation/PlayerKnowledge.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

PlayerProgress& Progress() {
    return *PlayerKnowledge::Learner().progress();
}

TrialItemPtr Block(const std::string& letters, ItemType type) {
    const auto block = std::make_shared<TrialItem>(letters, letters);
    block->itemType = type;
    return block;
}

}

void AuditoryDurationWritingAdaptation::SetupAdaptation() {
    contentToShow.clear();
    acceptedLines = 0;
    letterCaseSetting = Progress().GetLetterCase();
    answerHistory = AuditoryDurationHistory::GetAnswerHistory();
    endInstructionSound = ReadParam(AdaptationParams::endInstructionSound, "");
}

// "tuuli(wind)" gives the text "tuuli" and the picture "wind"; "tuuli" alone is its own picture
// name. The letter case is applied to the text and not to the picture, which has to match a
// resource. Forms such as "(wind)", "tuuli(wind" and "tuuli(wind)x" give nothing.
std::optional<AuditoryDurationWritingAdaptation::Word>
AuditoryDurationWritingAdaptation::ParseWord(const std::string& token) const {
    const size_t open = token.find('(');
    const size_t close = token.find(')');
    if (open == std::string::npos && close == std::string::npos)
        return Word{HandleCase(token, letterCaseSetting), token};
    if (open == 0 || open == std::string::npos || close != token.size() - 1 || close < open) return std::nullopt;
    return Word{HandleCase(token.substr(0, open), letterCaseSetting), token.substr(open + 1, close - open - 1)};
}

void AuditoryDurationWritingAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& raw : content) {
        const std::string line = Text::Trim(raw);
        if (ContentParser::IsBlankOrComment(line) || line.starts_with(';')) continue;
        // Tabs and runs of spaces separate alike, and whatever follows the second word is ignored.
        const auto tokens = Text::Split(Text::Replace(line, "\t", " "), ' ', Text::SplitOptions::RemoveEmpty);
        const std::optional<Word> first = tokens.size() >= 2 ? ParseWord(tokens[0]) : std::nullopt;
        const std::optional<Word> second = tokens.size() >= 2 ? ParseWord(tokens[1]) : std::nullopt;
        if (!first || !second) {
            Log::Warning("The word pair \"{}\" needs two words, each alone or with its picture in parentheses; "
                         "it is left out",
                         line);
            continue;
        }
        // The words may stand in either order on the line; AddPair relies on getting the longer
        // one first.
        const bool firstIsLong = Text::Length(first->text) >= Text::Length(second->text);
        AddPair(firstIsLong ? *first : *second, firstIsLong ? *second : *first);
    }
}

TrialItemPtr AuditoryDurationWritingAdaptation::Model(const Word& word) const {
    const auto model = std::make_shared<TrialItem>(word.text, word.text);
    model->itemType = ItemType::MODEL;
    model->SetTarget(true);
    // Many a short word has no picture to show; its model then has none, rather than the name of a missing file.
    model->image =
        ResourceList::Instance().FindImage(levelSettings().trialSettings.imageFolder, word.picture).value_or("");
    model->SetSoundFolder(levelSettings().trialSettings.soundFolder);
    return model;
}

// Finds the doubled letter by leaving out one letter at a time and comparing the rest with the
// short word. For "tuuli" and "tuli" both places of "u" match, so the duration is "u" and the
// common blocks are "t", "l" and "i". The long trial then needs "uu" and has "u" as its
// distractor, and the short trial the other way round.
void AuditoryDurationWritingAdaptation::AddPair(const Word& longWord, const Word& shortWord) {
    const std::vector<std::string> letters = Text::Units(longWord.text);
    std::string duration;
    TrialItems blocks;
    for (size_t position = 0; position < letters.size(); ++position) {
        std::string without;
        for (size_t other = 0; other < letters.size(); ++other)
            if (other != position) without += letters[other];
        if (without == shortWord.text)
            duration = letters[position];
        else
            blocks.push_back(Block(letters[position], ItemType::SELECTION));
    }
    if (duration.empty()) Log::Warning("\"{}\" and \"{}\" differ in no doubled letter", longWord.text, shortWord.text);

    const auto longTrial = std::make_shared<Trial>();
    const auto shortTrial = std::make_shared<Trial>();
    longTrial->AddItems(blocks);
    shortTrial->AddItems(blocks);
    longTrial->AddItem(Block(duration, ItemType::DISTRACTOR));
    longTrial->AddItem(Block(duration + duration, ItemType::SELECTION));
    shortTrial->AddItem(Block(duration, ItemType::SELECTION));
    shortTrial->AddItem(Block(duration + duration, ItemType::DISTRACTOR));
    longTrial->AddItem(Model(longWord));
    shortTrial->AddItem(Model(shortWord));

    // The short word's model must be the last item added to its trial, since it is fetched from
    // the back. The long trial thus carries the short word as its instruction, and the clone gives
    // up its target mark so that firstTarget finds the long word's model.
    const TrialItemPtr instruction = shortTrial->items.back()->Clone();
    instruction->itemType = ItemType::INSTRUCTION;
    instruction->SetTarget(false);
    // Lines left out in parsing do not use up this allowance, because acceptedLines counts stored
    // pairs.
    if (acceptedLines < LINES_WITH_END_SOUND && !endInstructionSound.empty())
        instruction->presetSoundName = endInstructionSound;
    longTrial->AddItem(instruction);

    // The saved index depends on this order: 0 and 1 are the first pair's short and long word, 2
    // and 3 the second pair's.
    contentToShow.push_back(shortTrial);
    contentToShow.push_back(longTrial);
    ++acceptedLines;
}

TrialPtr AuditoryDurationWritingAdaptation::GetNextTrialInternal() {
    if (contentToShow.empty()) return nullptr;
    const int index = Progress().GetSetting<int>(ProgressID::AuditoryDurationWritingAdaptationIndex, 0);
    // With three pairs the indexes 0 to 5 are played in order, and from 6 on the trials are drawn
    // at random. The same check covers a negative index and content that has become shorter than
    // the saved index.
    const bool inOrder = index >= 0 && index < std::ssize(contentToShow);
    const TrialPtr trial =
        (inOrder ? contentToShow[index] : contentToShow[Random::Index(contentToShow.size())])->Clone();
    // Out of order, an instruction is stripped of its sound, whether it is still a name or already
    // loaded.
    if (!inOrder) RemoveInstructionSound(*trial);
    if (const TrialItemPtr model = trial->firstTarget()) model->InitItemSound(true);
    Random::Shuffle(trial->items);
    return trial;
}

void AuditoryDurationWritingAdaptation::RemoveInstructionSound(Trial& trial) {
    for (const TrialItemPtr& item : trial.items) {
        if (item->itemType != ItemType::INSTRUCTION) continue;
        item->presetSoundName.reset();
        item->itemSounds.clear();
    }
}

// A first-try success moves the saved index on; after a miss the index stays, so the same trial
// comes again while the walk is in order. Other results change neither the history nor the index.
void AuditoryDurationWritingAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Wrong) {
        AuditoryDurationHistory::UpdateAnswerHistory(false, answerHistory);
    } else if (result == TrialResult::CorrectOnFirst) {
        AuditoryDurationHistory::UpdateAnswerHistory(true, answerHistory);
        const int index = Progress().GetSetting<int>(ProgressID::AuditoryDurationWritingAdaptationIndex, 0);
        Progress().SetSetting(ProgressID::AuditoryDurationWritingAdaptationIndex, index + 1);
    }
}

}
