/*
 * Copies, queries and describes a trial. Whether an item is right is asked of the item itself,
 * through `IsTarget`, so targets and distractors are filtered anew from `items` on each call; only
 * `firstTarget` keeps its answer. The lists returned hold the trial's own items, not copies, and a
 * change made through them shows in the trial.
 */
#include "adaptation/Trial.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace WendraGame {

TrialPtr Trial::Clone() const {
    auto copy = std::make_shared<Trial>();
    copy->instructions = instructions;
    copy->highLightCorrect = highLightCorrect;
    copy->practiceTrial = practiceTrial;
    copy->tryCount = tryCount;
    copy->SetCategory(category);
    copy->overrideFont = overrideFont;
    copy->contentType = contentType;
    // Copies the items one by one, so changing an item in the new trial leaves this one alone.
    copy->AddItems(items);
    return copy;
}

void Trial::AddItems(const TrialItems& source) {
    for (const auto& item : source)
        items.push_back(item->Clone());
}

TrialItemPtr Trial::firstTarget() const {
    // Only a hit is remembered. While there is no target each call searches again, so a target
    // added later is still found.
    if (!cachedFirstTarget) {
        const auto found = std::ranges::find_if(items, &TrialItem::IsTarget);
        if (found != items.end()) cachedFirstTarget = *found;
    }
    return cachedFirstTarget;
}

TrialItems Trial::GetTargets() const {
    TrialItems targets;
    std::ranges::copy_if(items, std::back_inserter(targets), &TrialItem::IsTarget);
    return targets;
}

TrialItems Trial::GetDistractors() const {
    TrialItems distractors;
    std::ranges::remove_copy_if(items, std::back_inserter(distractors), &TrialItem::IsTarget);
    return distractors;
}

bool Trial::IdenticalTargetTexts() const {
    const TrialItems targets = GetTargets();
    // `targets[0]` is reached only from within the loop, so a trial without targets gives true and
    // never reads it.
    return std::ranges::all_of(targets, [&](const auto& item) { return item->RichText() == targets[0]->RichText(); });
}

// Compares the text as displayed, so markup put in for a highlight or a sprite is part of the
// comparison.
bool Trial::Contains(const std::string& text) const {
    return std::ranges::any_of(items, [&](const auto& item) { return Text::EqualsIgnoreCase(item->RichText(), text); });
}

std::string Trial::getTexts() const {
    std::string texts;
    for (const auto& item : items)
        texts += item->RichText();
    return texts;
}

void Trial::AddSoundInstruction(const std::optional<RandomSound>& sound) {
    if (sound) instructions.push_back(*sound);
}

void Trial::AddSoundInstruction(const std::vector<RandomSound>& sounds) {
    instructions.insert(instructions.end(), sounds.begin(), sounds.end());
}

// Items added afterwards keep their own case until this is called again.
void Trial::SetItemCase(ItemCase value) {
    itemCase = value;
    for (const auto& item : items)
        item->SetItemCase(value);
}

void Trial::SetCategory(int value) {
    category = value;
    isCategorySet = true;
}

// Targets come first and carry a star, so the order can differ from the display order. A practice
// trial may read "a* b c [practice] [category 2]".
std::string Trial::ToString() const {
    std::vector<std::string> words;
    for (const auto& target : GetTargets())
        words.push_back(target->name + "*");
    for (const auto& distractor : GetDistractors())
        words.push_back(distractor->name);

    std::string text = Text::Join(" ", words);
    if (practiceTrial) text += " [practice]";
    if (category > 0) text += fmt::format(" [category {}]", category);
    return text;
}

}
