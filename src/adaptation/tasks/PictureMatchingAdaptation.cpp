/*
 * Turns content lines into items with sounds and, in most cases, pictures, and asks for them until
 * each name has enough first-try successes. SetContent starts a count for each name, and these
 * counts decide both which items can still be the target and how many trials are left.
 * SetupAdaptation has to run before SetContent, because parsing uses the letter case it reads.
 */
#include "adaptation/tasks/PictureMatchingAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "content/params/PictureMatchingGameParams.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

std::string AsFolder(const std::string& path) {
    // An empty path stays empty, since a lone slash would mean the root folder.
    return path.empty() || path.ends_with('/') ? path : path + "/";
}

std::string FirstWord(const std::string& line) {
    // In "ice cream" the closing quote is at position 10, so 9 characters are taken from position
    // 1. Without a closing quote the rest of the line is taken.
    if (line.starts_with('"')) return line.substr(1, line.find('"', 1) - 1);
    return line.substr(0, line.find_first_of(" \t"));
}

}

void PictureMatchingAdaptation::SetupAdaptation() {
    correctPerItemNeeded = ReadParam(AdaptationParams::correctPerItemNeeded, 3);
    trialItemCase = PlayerKnowledge::Learner().progress()->GetLetterCase();
}

void PictureMatchingAdaptation::SetContent(const std::vector<std::string>& content) {
    items = ParseItemList(content);
    for (const auto& item : items)
        correctCounts[item->name] = 0;
}

TrialItems PictureMatchingAdaptation::ParseItemList(const std::vector<std::string>& content) const {
    TrialItems parsed;
    for (const std::string& line : content) {
        if (!ContentParser::IsBlankOrComment(line)) parsed.push_back(ParseLine(Text::Trim(line)));
    }
    return parsed;
}

TrialItemPtr PictureMatchingAdaptation::ParseLine(std::string line) const {
    const LevelSettings& settings = levelSettings();
    const std::string word = FirstWord(line);
    const TrialItemPtr item = TrialItem::FromText(HandleCase(word, trialItemCase));

    const auto image = ContentParser::GetTag(ContentParser::ItemTags::IMAGE, line);
    const auto matching =
        settings.moduleSettings.GetModuleParam(PictureMatchingGameParams::ItemType, MatchingItemType::TextAndImage);
    // In a text-only level only an item with an image tag gets a picture. Without the tag the
    // picture takes the word as written, before the case change.
    if (image || matching != MatchingItemType::Text)
        item->image = AsFolder(settings.trialSettings.imageFolder) + image.value_or(word);

    std::string soundFolder = AsFolder(settings.trialSettings.soundFolder);
    if (Text::EqualsIgnoreCase(soundFolder, "sound/")) soundFolder += "picturematching/";
    item->SetSoundFolder(soundFolder);
    item->presetSoundName = soundFolder + word;
    return item;
}

int PictureMatchingAdaptation::GetTrialsLeft(bool) const {
    int left = 0;
    // Two words that need 3 successes each start at 6; one success on either leaves 5.
    for (const auto& [name, count] : correctCounts)
        left += correctPerItemNeeded - count;
    return left;
}

TrialPtr PictureMatchingAdaptation::GetNextTrialInternal() {
    TrialItems unfinished = items;
    std::erase_if(unfinished, [&](const auto& item) { return correctCounts[item->name] >= correctPerItemNeeded; });
    if (unfinished.empty()) return nullptr;

    // The target is a clone because items serves every later trial and must not keep the target
    // mark.
    target = targetSelector.GetTarget(unfinished, random)->Clone();
    target->InitItemSound(true);
    target->SetTarget(true);

    auto trial = std::make_shared<Trial>();
    trial->AddItem(target);
    for (const auto& item : items) {
        // Comparing names also keeps out a second item with the target's name, which would be a
        // right answer not marked as one.
        if (item->name != target->name) trial->AddItem(item->Clone());
    }
    Random::Shuffle(trial->items);
    return trial;
}

void PictureMatchingAdaptation::TrialFinished(TrialResult result, int) {
    if (target && result == TrialResult::CorrectOnFirst) correctCounts[target->name]++;
}

}
