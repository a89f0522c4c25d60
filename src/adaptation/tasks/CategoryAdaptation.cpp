/*
 * Reads content lines into categories and builds multiple-choice trials that mix one category's
 * members with members lent by others. Parsing also fills a pool with one index for each trial to
 * play. A trial is made by choosing a random entry of that pool, and the entry leaves the pool
 * only when the trial finishes, so the pool's size is the number of trials left. The category list
 * must stay unchanged once the pool is filled, because its entries are positions in that list.
 */
#include "adaptation/tasks/CategoryAdaptation.h"

#include "core/ResourceList.h"
#include "core/text/StringParser.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace {

/// The parts of a list of names, at commas or blanks, without empty ones.
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> parts = StringParser::SplitString(text);
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    return parts;
}

// Clones are needed because one member can be right in one trial and wrong in another; setting the
// flag on the stored item would change it for later trials too.
TrialItems Copies(const TrialItems& items, bool target) {
    TrialItems copies;
    for (const TrialItemPtr& item : items) {
        copies.push_back(item->Clone());
        copies.back()->SetTarget(target);
    }
    return copies;
}

}

// SetContent uses itemOccurs to fill the pool, so these values have to be read before the content
// is set.
void CategoryAdaptation::SetupAdaptation() {
    itemOccurs = ReadParam(AdaptationParams::itemOccurs, 1);
    targetCount = ReadParam(AdaptationParams::targetCount, 999);
    distractorCount = ReadParam(AdaptationParams::distractorCount, 6);
}

void CategoryAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& line : content) {
        if (ContentParser::IsBlankOrComment(line)) continue;
        std::optional<Category> category = ParseCategory(line);
        if (!category) continue;
        // The index is taken before the category is appended, so it is the position the category
        // is about to get: with 3 categories stored and itemOccurs 2, the pool gains 3, 3. A
        // negative itemOccurs counts as 0.
        if (category->isTargetCategory)
            targetCategories.insert(targetCategories.end(), std::max(0, itemOccurs), categories.size());
        categories.push_back(std::move(*category));
    }
    // This waits until all lines are read, since a category may name one that stands further down.
    CheckDistractorCategories();
    if (targetCategories.empty()) Log::Warning("The level has no category to ask");
}

std::optional<CategoryAdaptation::Category> CategoryAdaptation::ParseCategory(const std::string& line) const {
    std::vector<std::string> fields = Text::Split(line, '|');
    for (std::string& field : fields)
        field = Text::Trim(field);
    if (fields.size() < 3) {
        Log::Warning("The category line \"{}\" needs at least a target flag, a name and members; it is left out", line);
        return std::nullopt;
    }
    Category category;
    category.isTargetCategory = fields[0] == "1";
    category.categoryName = fields[1];
    const ItemCase itemCase = GetItemCase();
    for (const std::string& member : SplitList(fields[2]))
        category.targets.push_back(std::make_shared<TrialItem>(member, HandleCase(member, itemCase)));
    if (category.targets.empty()) {
        Log::Warning("The category \"{}\" has no members; it is left out", category.categoryName);
        return std::nullopt;
    }
    // For a category that only lends members, the instruction and lender fields are ignored even
    // if present.
    if (!category.isTargetCategory) return category;

    if (fields.size() > 3) {
        const std::string& instruction = fields[3];
        // For "Find! [a]" the bracket is at 6, so the text is "Find!". With no bracket the
        // position is npos and the whole field is text.
        const size_t open = instruction.find('[');
        category.instructionText = Text::Trim(instruction.substr(0, open));
        if (open != std::string::npos) {
            // In "Find! [a]" the closing bracket is at 8, which gives 8 - 7 = 1 character, "a". If
            // the bracket never closes, the count is huge and substr stops at the end of the
            // field, so the rest is the sound list.
            const size_t close = instruction.find(']', open);
            category.instructionSoundName = instruction.substr(open + 1, close - std::min(close, open + 1));
        }
    }
    if (fields.size() > 4) category.distractorCategories = SplitList(fields[4]);
    return category;
}

void CategoryAdaptation::CheckDistractorCategories() {
    for (Category& category : categories) {
        std::erase_if(category.distractorCategories, [&](const std::string& name) {
            if (FindCategory(name)) return false;
            Log::Warning("The category \"{}\" takes wrong answers from \"{}\", which the level does not have",
                         category.categoryName, name);
            return true;
        });
    }
}

// When two categories share a name, the first one is found. The pointer goes into the vector, so
// it holds only until the vector changes.
const CategoryAdaptation::Category* CategoryAdaptation::FindCategory(const std::string& name) const {
    const auto found = std::ranges::find(categories, name, &Category::categoryName);
    return found == categories.end() ? nullptr : &*found;
}

TrialPtr CategoryAdaptation::GetNextTrialInternal() {
    if (targetCategories.empty()) return nullptr;
    // An index that is already set is kept, so asking again before the trial finishes gives the
    // same category.
    if (previousIndex < 0) previousIndex = Random::Range(0, static_cast<int>(targetCategories.size()));
    const Category& category = categories[targetCategories[previousIndex]];

    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    AddInstructionSounds(*trial, category);
    trial->textInstruction = category.instructionText;

    TrialItems items = Copies(category.targets, true);
    Random::Shuffle(items);
    // Shuffling before the cut makes the kept members a random choice: of 8 members with
    // targetCount 3, any 3 may stay. The minimum keeps resize from growing the list with null
    // items.
    items.resize(std::min<size_t>(items.size(), std::max(0, targetCount)));
    const TrialItems distractors = DistractorsFor(category);
    items.insert(items.end(), distractors.begin(), distractors.end());
    // Without this second shuffle all right answers would stand before the wrong ones.
    Random::Shuffle(items);
    for (TrialItemPtr& item : items)
        trial->AddItem(std::move(item));
    return trial;
}

void CategoryAdaptation::AddInstructionSounds(Trial& trial, const Category& category) const {
    const std::string& folder = levelSettings().trialSettings.soundFolder;
    if (!category.instructionSoundName) return;
    for (const std::string& name : SplitList(*category.instructionSoundName)) {
        std::string path = name;
        // With the folder "sounds", the name "animals" becomes "sounds/animals", while a name that
        // already has a slash is used as it is.
        if (!folder.empty() && !Text::Contains(name, "/"))
            path = (folder.ends_with('/') ? folder : folder + "/") + name;
        const std::optional<RandomSound> sound = ResourceList::Instance().GetRandomSound("", path);
        if (!sound) Log::Warning("The instruction of the category \"{}\" has no sound {}", category.categoryName, path);
        trial.AddSoundInstruction(sound);
    }
}

TrialItems CategoryAdaptation::DistractorsFor(const Category& category) const {
    TrialItems distractors;
    for (const std::string& name : category.distractorCategories) {
        // The lookup is not checked for null here; it relies on CheckDistractorCategories having
        // dropped unknown names.
        const TrialItems members = Copies(FindCategory(name)->targets, false);
        distractors.insert(distractors.end(), members.begin(), members.end());
    }
    // All lenders' members form one pool before the cut, so a large category tends to give more
    // wrong answers than a small one.
    Random::Shuffle(distractors);
    distractors.resize(std::min<size_t>(distractors.size(), std::max(0, distractorCount)));
    return distractors;
}

void CategoryAdaptation::TrialFinished(TrialResult result, int) {
    // A canceled trial keeps both its entry and the chosen index, so the same category is asked
    // next. Any other result, right or wrong, uses the entry up.
    if (result == TrialResult::Canceled || previousIndex < 0) return;
    targetCategories.erase(targetCategories.begin() + previousIndex);
    // After the erase the old index would point to a different entry or past the end, so a new one
    // must be chosen.
    previousIndex = -1;
}

}
