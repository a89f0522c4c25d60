/*
 * Prepares groups of words to be put in order, each with a model item that holds the whole
 * sentence and its sound. SetContent completes the groups, GetNextTrialInternal shows the first
 * one, and TrialFinished removes it or leaves it for another try. The try counters matter only
 * with replayWrongTrials on. After a practice showing the same sentence is asked again with all
 * its tries.
 */
#include "adaptation/tasks/SentenceFormingAdaptation.h"

#include "adaptation/ContentParser.h"
#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

bool IsPlaced(const TrialItemPtr& item) {
    return item->itemType == ItemType::SELECTION || item->itemType == ItemType::PREVIEW;
}

std::string CollapseSpaces(const std::string& text) {
    std::string collapsed;
    for (const std::string& word : Text::SplitWords(text))
        collapsed += (collapsed.empty() ? "" : " ") + word;
    return collapsed;
}

}

std::string SentenceFormingAdaptation::GetNormalizedSoundName(const std::string& text,
                                                              const std::string& spaceReplacement,
                                                              bool removePunctuation) {
    std::string name = Text::Replace(Text::Replace(text, "?", ""), "!", "");
    // Spaces are collapsed only after the marks are gone, because removing one can leave two
    // spaces together: "a , b" with "_" becomes "a_b". Question and exclamation marks go even when
    // removePunctuation is false.
    if (removePunctuation) name = Text::Replace(Text::Replace(name, ",", ""), ".", "");
    return Text::Replace(CollapseSpaces(name), " ", spaceReplacement);
}

void SentenceFormingAdaptation::SetupAdaptation() {
    showCorrect = ReadParam(AdaptationParams::showCorrect, true);
    replayWrongTrials = ReadParam(AdaptationParams::replayWrongTrials, false);
    fixedOrderItems = ReadParam(AdaptationParams::fixedOrderItems, false);
    maxTries = ReadParam(AdaptationParams::tries, 3);
    // Has to follow the reading of maxTries, which it copies into triesLeft.
    StartOver();
}

void SentenceFormingAdaptation::SetContent(const std::vector<std::string>& content) {
    using ContentParser::OnMalformedLine;
    std::vector<std::string> lines = content;
    std::erase_if(lines, ContentParser::IsBlankOrComment);
    for (TrialItems& group :
         ContentParser::ParseGroupedSets(lines, GetItemCase(), levelSettings(), OnMalformedLine::LogAndSkip)) {
        // A group that brings its own model keeps it. For the others the model is joined here,
        // while the words are still in content order, since GetNextTrialInternal may shuffle the
        // group itself.
        if (std::ranges::none_of(group, [](const auto& item) { return item->itemType == ItemType::MODEL; })) {
            std::vector<std::string> words;
            for (const TrialItemPtr& item : group)
                if (IsPlaced(item)) words.push_back(item->PlainText());
            // With no words to place there is no sentence to model, so the group is dropped.
            if (words.empty()) continue;
            group.push_back(CreateModelItem(Text::Join("|", words)));
        }
        groupedSets.push_back(std::move(group));
    }
    if (groupedSets.empty()) Log::Warning("The level has no sentences to form");
    if (!ReadParam(AdaptationParams::fixedOrder, false)) Random::Shuffle(groupedSets);
}

TrialItemPtr SentenceFormingAdaptation::CreateModelItem(const std::string& modelText) const {
    auto model = std::make_shared<TrialItem>("model", modelText);
    model->itemType = ItemType::MODEL;
    model->SetSoundFolder(levelSettings().trialSettings.soundFolder);
    const std::string spoken = Text::Replace(modelText, "|", " ");
    // Two spellings of the clip name are tried: for `iso|talo` first iso_talo, then isotalo. If
    // neither is found, the model is still returned and carries the second name.
    for (const char* joint : {"_", ""}) {
        model->presetSoundName = GetNormalizedSoundName(spoken, joint, true);
        if (model->InitItemSound(false)) return model;
    }
    if (Game::IsDebugBuild)
        Log::Warning("Missing sound {} in folder {}, level {}", *model->presetSoundName, model->SoundFolder(),
                     level ? level->FullName() : "");
    return model;
}

void SentenceFormingAdaptation::StartOver() {
    triesLeft = maxTries;
    tries = 1;
}

TrialPtr SentenceFormingAdaptation::GetNextTrialInternal() {
    if (groupedSets.empty()) return nullptr;
    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    // Once the tries are spent, the sentence is either shown with its answer as practice or,
    // without showCorrect, simply starts again from try 1.
    if (triesLeft < 1 && replayWrongTrials) {
        if (showCorrect) {
            trial->highLightCorrect = true;
            trial->practiceTrial = true;
        } else {
            StartOver();
        }
    }
    TrialItems& group = groupedSets.front();
    // This reorders the stored group, which loses nothing because the right order is kept in the
    // model's text.
    if (!fixedOrderItems) Random::Shuffle(group);
    trial->AddItems(group);
    trial->tryCount = replayWrongTrials ? tries : 1;
    return trial;
}

void SentenceFormingAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled || (activeTrial && activeTrial->practiceTrial)) {
        // The group stays at the front here, so canceling or finishing a practice trial leads back
        // to the same sentence.
        StartOver();
    } else if (result == TrialResult::CorrectOnFirst) {
        StartOver();
        if (!groupedSets.empty()) groupedSets.pop_front();
    } else {
        --triesLeft;
        ++tries;
        // Without replay a miss moves on to the next group. The counters are not reset then, which
        // has no effect, as GetNextTrialInternal uses them only with replay on.
        if (!replayWrongTrials && !groupedSets.empty()) groupedSets.pop_front();
    }
}

}
