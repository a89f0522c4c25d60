/*
 * Holds the board items, which go on every trial, and beside them the names still to be asked,
 * whose front is the current question. SetContent fills both, GetNextTrialInternal clones the
 * board around the front name, and TrialFinished removes that name and, if the level stores
 * knowledge, hands the outcome to PlayerKnowledge. A canceled trial leaves the front name in
 * place, so the same question comes again.
 */
#include "adaptation/tasks/LetterSoundTestAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "core/text/WordStructure.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

// Swaps the last open place with a random one at or before it, so the upper bound of Range must be
// exclusive. The same seed and the same texts give the same order.
void ShuffleWith(std::vector<std::string>& texts, RandomSource random) {
    for (int left = static_cast<int>(texts.size()); left > 1; --left)
        std::swap(texts[left - 1], texts[random.Range(0, left)]);
}

}

std::string LetterSoundKnowledgeName(const std::string& text) {
    const std::string lower = Text::ToLower(text);
    // A single character is its own name. Longer groups of the same pattern share one entry, and a
    // group without a pattern falls back on its lower-case text.
    if (Text::Length(lower) < 2) return lower;
    return WordStructure::GetStructure(lower).value_or(lower);
}

void LetterSoundTestAdaptation::SetupAdaptation() {
    storeKnowledge = ReadParam(AdaptationParams::storeKnowledge, false);
    shuffle = ReadParam(AdaptationParams::shuffle, false);
}

void LetterSoundTestAdaptation::SetContent(const std::vector<std::string>& content) {
    const ItemCase itemCase = GetItemCase();
    const std::string& soundFolder = levelSettings().trialSettings.soundFolder;
    items.clear();
    targets.clear();
    for (const std::string& line : content) {
        if (ContentParser::IsBlankOrComment(line)) continue;
        // Such a line is parsed whole, so a comma in it separates nothing.
        if (line.find("sound=\"") != std::string::npos) {
            const TrialItemPtr item = ContentParser::ParseItem(line, itemCase, soundFolder);
            if (!item) continue;
            item->InitItemSound(true);
            items.push_back(item);
            targets.push_back(item->name);
        } else {
            AddBoardItems(line, itemCase);
        }
    }
    // The order is mixed in either case; without the shuffle option it is the same mix on every
    // run.
    ShuffleWith(targets, shuffle ? RandomSource() : RandomSource(FIXED_SEED));

    auto& settings = level->settings->adaptationSettings;
    // The count is that of the asked names, not of the board: five items with one starred give 4.
    // It is written into the level's own settings and replaces what they held.
    settings.trialCount = settings.minItems = settings.maxItems = static_cast<int>(targets.size());
}

void LetterSoundTestAdaptation::AddBoardItems(const std::string& line, ItemCase itemCase) {
    const std::string& soundFolder = levelSettings().trialSettings.soundFolder;
    for (const std::string& part : Text::Split(line, ',')) {
        std::string text = Text::Trim(part);
        // The star is cut before the brackets are read: "* b(bee)" gives the text "b" and the
        // sound "bee", and puts the item on the board only.
        const bool neverAsked = text.starts_with('*');
        if (neverAsked) text = Text::Trim(text.substr(1));

        std::string soundName;
        if (const size_t open = text.find('('); open != std::string::npos) {
            const size_t close = text.find(')', open);
            // Without a closing bracket the rest of the text is the sound name.
            soundName = Text::Trim(text.substr(open + 1, close == std::string::npos ? close : close - open - 1));
            text = Text::Trim(text.substr(0, open));
        }
        if (text.empty()) {
            Log::Warning(R"(Letter-sound test: skipped the empty item in the line "{}".)", line);
            continue;
        }

        const TrialItemPtr item = TrialItem::FromText(text);
        item->SetSoundFolder(soundFolder);
        std::optional<RandomSound> sound;
        if (!soundName.empty()) sound = TrialItem::FindItemSound(soundName, soundFolder);
        // A named sound that is not found gives way to the sound of the text itself.
        if (!sound) sound = TrialItem::FindItemSound(text, soundFolder);
        if (sound) item->itemSounds = {*sound};
        item->SetItemCase(itemCase);
        items.push_back(item);
        if (!neverAsked) targets.push_back(item->name);
    }
}

TrialPtr LetterSoundTestAdaptation::GetNextTrialInternal() {
    if (targets.empty()) return nullptr;
    const std::string& current = targets.front();

    auto trial = std::make_shared<Trial>();
    for (const TrialItemPtr& item : items) {
        // The copies keep the target mark of one trial off the shared board items.
        TrialItemPtr copy = item->Clone();
        copy->SetTarget(false);
        if (copy->name == current) {
            copy->SetTarget(true);
            trial->AddSoundInstruction(copy->itemSounds);
        }
        trial->AddItem(std::move(copy));
    }
    trial->SetItemCase(GetItemCase());
    previousTrial = trial;
    return trial;
}

void LetterSoundTestAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled || targets.empty()) return;
    targets.erase(targets.begin());

    // The name has already left the list, so the asked item is read from the trial kept for this.
    const TrialItemPtr target = previousTrial ? previousTrial->firstTarget() : nullptr;
    const std::string name = target ? LetterSoundKnowledgeName(target->RichText()) : std::string();
    if (result == TrialResult::CorrectOnFirst) {
        correctOnFirst++;
        if (!storeKnowledge) return;
        PlayerKnowledge::IncreaseItemKnowledge(name, 3);
        PlayerKnowledge::SetDistractorsCount(name, static_cast<int>(previousTrial->items.size()) - 1);
    } else if (storeKnowledge) {
        PlayerKnowledge::ResetItemKnowledge(name);
    }
}

}
