/*
 * Parses a text of items, item sets and recipes, then plays one randomly picked recipe step by
 * step. Setup loads and parses the text, SetContent picks the recipe and sorts the tools into
 * needed and unneeded ones, and each trial is built from the current step until TrialFinished
 * moves on. Recipes, sets and tool lists share the same item objects, and tools are matched by
 * pointer, not by name. Setup must come before SetContent, which throws when there are no recipes.
 */
#include "adaptation/tasks/CookingGameAdaptation.h"

#include "adaptation/Trial.h"
#include "core/ResourceList.h"
#include "core/text/StringParser.h"
#include "core/util/CollectionExtensions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"

#include <charconv>
#include <limits>

namespace WendraGame {
namespace {

using RecipeItem = CookingGameAdaptation::RecipeItem;
using RecipeItemPtr = CookingGameAdaptation::RecipeItemPtr;
using RecipeItemType = CookingGameAdaptation::RecipeItemType;

constexpr std::string_view INTRO = "INTRO:";

bool IsComment(std::string_view line) {
    return line.starts_with(';') || line.starts_with('#');
}

// Trimming lets a line of blanks count as empty, which ends a block, and lets indented lines match
// their prefixes.
std::vector<std::string> TrimmedLines(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string& line : Text::SplitLines(text))
        lines.push_back(Text::Trim(line));
    return lines;
}

std::optional<RecipeItemType> ItemTypeOf(std::string_view line) {
    if (line.starts_with("I:")) return RecipeItemType::Ingredient;
    if (line.starts_with("T:")) return RecipeItemType::Tool;
    if (line.starts_with("S:")) return RecipeItemType::ItemSet;
    return std::nullopt;
}

/// Whether `character` stands in `text` after its first character.
bool HasAfterFirst(std::string_view text, char character) {
    const std::size_t found = text.find(character);
    return found != std::string_view::npos && found >= 1;
}

// Compares pointers, so two separate items with equal names are different here.
bool Holds(const std::vector<RecipeItemPtr>& list, const RecipeItemPtr& item) {
    return std::ranges::find(list, item) != list.end();
}

// The whole text must be a number: "3" gives 3, while "3x", an empty text or a value too large for
// int gives 0.
int ReadInteger(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}

std::string CookingGameAdaptation::RecipeItem::ToString() const {
    return fmt::format("[{}:{}]", name, type);
}

// For `[Soup/soup|maxtools="3"]` the bar is at 10, so the name part is the 9 characters
// "Soup/soup", split at the slash into both names. Without a bar only the first and last
// characters are dropped: "[Soup]" gives "Soup", which then serves as both names.
CookingGameAdaptation::Recipe::Recipe(const std::string& header) {
    std::string namePart;
    const std::size_t bar = header.find('|');
    if (bar != std::string::npos) {
        namePart = header.substr(1, bar - 1);
        const std::optional<std::string> tools = GetParameterValue("maxtools=", header);
        // A value that is not a number becomes 0, which leaves no room for unneeded tools; the
        // tools the recipe needs are still shown.
        if (tools && !tools->empty()) maxTools = ReadInteger(*tools);
    } else {
        namePart = header.size() >= 2 ? header.substr(1, header.size() - 2) : std::string();
    }
    const std::size_t slash = namePart.find('/');
    name = Text::Trim(namePart.substr(0, slash));
    partitiveName = slash == std::string::npos ? name : Text::Trim(namePart.substr(slash + 1));
    Log::Info("NAME IS: '{}'\n PARTITIVE NAME IS: '{}'", name, partitiveName);
}

std::vector<RecipeItemPtr> CookingGameAdaptation::Recipe::GetToolsNeeded() const {
    std::vector<RecipeItemPtr> tools;
    for (const RecipeStep& step : steps) {
        for (const auto* list : {&step.targets, &step.optionalTargets})
            for (const RecipeItemPtr& item : *list)
                if (item->type == RecipeItemType::Tool && !Holds(tools, item)) tools.push_back(item);
    }
    return tools;
}

std::string CookingGameAdaptation::Recipe::ToString() const {
    return fmt::format("Recipe '{}' with {} steps", name, steps.size());
}

std::optional<std::string> CookingGameAdaptation::GetParameterValue(std::string parameter, std::string_view line) {
    if (!parameter.ends_with('=')) parameter += '=';
    const std::size_t found = line.find(parameter);
    if (found == std::string_view::npos) return std::nullopt;
    // This is the position of the opening quote. In `tool="pan"` it is 5 and the closing quote is
    // at 9, so the value is the 9 - 5 - 1 = 3 characters from 6 on, "pan".
    const std::size_t opening = found + parameter.size();
    if (opening + 2 > line.size()) return std::string();
    const std::size_t closing = line.find('"', opening + 2);
    if (closing == std::string_view::npos) return std::string();
    return std::string(line.substr(opening + 1, closing - opening - 1));
}

void CookingGameAdaptation::SetupAdaptation() {
    contentFile = ReadParam(AdaptationParams::contentFile, DEFAULT_CONTENT_FILE);
    const std::optional<std::string> text = ResourceList::Instance().GetText(contentFile);
    if (!text || text->empty()) {
        Log::Error("Failed to load CookingGame text content from {}!", contentFile);
        // Setup ends here without an exception; the empty recipe list makes SetContent throw
        // later.
        return;
    }
    // Drawn once for the level, so that every trial can shuffle its tools into the same order.
    constantSeed = Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Parse(*text);
}

// Both passes go over all lines and pick out their own. Items come first because recipe steps look
// them up by name, so a recipe may stand above its items in the text.
void CookingGameAdaptation::Parse(std::string_view text) {
    const std::vector<std::string> lines = TrimmedLines(text);
    ParseItems(lines);
    ParseRecipes(lines);
    Log::Info("Parsed {} items.", items.size());
    Log::Info("Parsed {} recipes.", recipes.size());
}

void CookingGameAdaptation::ParseItems(const std::vector<std::string>& lines) {
    RecipeItemPtr current;
    for (const std::string& line : lines) {
        // A comment line is skipped before the test for empty lines, so unlike an empty line it
        // does not end the item.
        if (IsComment(line)) continue;
        if (line.empty()) {
            // The empty line after an item matters: without it, the lines of a recipe that follows
            // and contain "=" would be read as parameters of that item.
            current = nullptr;
        } else if (const std::optional<RecipeItemType> type = ItemTypeOf(line)) {
            current = std::make_shared<RecipeItem>(RecipeItem{.name = Text::Trim(line.substr(2)), .type = *type});
            // A set is kept out of the items, so it never counts as an ingredient or tool; its
            // members are stored in itemSets when its "set" line is read.
            if (*type != RecipeItemType::ItemSet) items[current->name] = current;
        } else if (current) {
            ParseItemParameterLine(*current, line);
        }
    }
}

void CookingGameAdaptation::ParseItemParameterLine(RecipeItem& item, const std::string& line) {
    // A line without "=", or with nothing before it, is ignored silently.
    if (!HasAfterFirst(line, '=')) return;
    // Only the first "=" separates, so "pic=a=b" gives the key "pic" and the value "a=b".
    const std::size_t equals = line.find('=');
    const std::string key = Text::Trim(line.substr(0, equals));
    const std::string value = Text::Trim(line.substr(equals + 1));
    const std::string lower = Text::ToLower(key);
    if (lower == "pic") {
        item.image = value;
    } else if (lower == "tool") {
        item.toolID = value;
    } else if (lower == "color") {
        item.color = value;
    } else if (lower == "set") {
        ParseItemSet(item, value);
    } else {
        Log::Warning("Unknown item parameter: {}={}, in item: {}", key, value, item.name);
    }
}

// Members are looked up while the items are still being read, so they must stand above the set. A
// set cannot contain another set, because sets are not among the items.
void CookingGameAdaptation::ParseItemSet(const RecipeItem& set, const std::string& value) {
    std::vector<RecipeItemPtr> members;
    for (const std::string& piece : StringParser::SplitString(value)) {
        if (piece.empty()) continue;
        const auto found = items.find(piece);
        if (found != items.end())
            members.push_back(found->second);
        else
            Log::Error("Didn't find item named '{}', can't add to item set '{}'", piece, set.name);
    }
    // A set with no known member is not stored, so a step that names it logs the name as not
    // found.
    if (!members.empty()) itemSets[set.name] = std::move(members);
}

void CookingGameAdaptation::ParseRecipes(const std::vector<std::string>& lines) {
    std::optional<Recipe> recipe;
    // Stores the open recipe, if there is one. The reset is needed because a moved-from optional
    // still has a value, and the next call would store an emptied recipe again.
    const auto finish = [&] {
        if (recipe) recipes.push_back(std::move(*recipe));
        recipe.reset();
    };
    for (const std::string& line : lines) {
        if (IsComment(line)) continue;
        if (line.empty()) {
            finish();
        } else if (line.starts_with(INTRO)) {
            // The list stays unset when the text has no intro line, which callers can tell apart
            // from an empty list.
            if (!introTexts) introTexts.emplace();
            // The first closing bracket must be the line's last character, so "[Soup] extra" is no
            // header. A new header also ends the recipe before it, even without an empty line
            // between them.
            introTexts->push_back(Text::Trim(line.substr(INTRO.size())));
        } else if (line.find('[') != std::string::npos && line.find(']') == line.size() - 1) {
            finish();
            recipe.emplace(line);
        } else if (line.starts_with('-') && recipe) {
            // A step that cannot be parsed is left out and the recipe goes on with the others.
            // Step lines after an empty line belong to no recipe and are skipped.
            if (std::optional<RecipeStep> step = ParseRecipeStepLine(Text::Trim(line.substr(1))))
                recipe->steps.push_back(std::move(*step));
        }
    }
    // The last recipe may end with the text, with no empty line to close it.
    finish();
}

std::optional<CookingGameAdaptation::RecipeStep>
CookingGameAdaptation::ParseRecipeStepLine(const std::string& line) const {
    const std::size_t targetsAt = line.find("targets=");
    // A step must say what it needs and what it offers besides; without that it cannot be judged.
    if (targetsAt == std::string::npos || line.find("dist=") == std::string::npos) {
        Log::Error("A cooking step needs targets= and dist=, and is left out: '{}'", line);
        return std::nullopt;
    }
    RecipeStep step;
    // Everything before "targets=" is shown to the player, so another parameter written ahead of
    // it would become part of the instruction.
    step.text = Text::Trim(line.substr(0, targetsAt));
    Log::Info(" - '{}'", step.text);

    const std::string targets = GetParameterValue("targets=", line).value_or("");
    // Without a comma the whole value is looked up as a single item or set name.
    if (!HasAfterFirst(targets, ',')) {
        AddItemsThatExist(step.targets, {targets});
    } else {
        for (const std::string& piece : StringParser::SplitString(targets)) {
            // In "flour, milk|water" the flour becomes a required target, and milk and water
            // become alternatives.
            if (HasAfterFirst(piece, '|')) {
                // Sets are tried before items, so a set hides an item of the same name.
                AddItemsThatExist(step.optionalTargets, Text::Split(piece, '|'));
            } else if (const auto set = itemSets.find(piece); set != itemSets.end()) {
                step.targets.insert(step.targets.end(), set->second.begin(), set->second.end());
            } else if (const auto item = items.find(piece); item != items.end()) {
                step.targets.push_back(item->second);
            } else {
                Log::Error("Didn't find item named '{}'!", piece);
            }
        }
    }
    AddItemsThatExist(step.distractors, StringParser::SplitString(GetParameterValue("dist=", line).value_or("")));
    const std::string tool = GetParameterValue("tool=", line).value_or("");
    // Putting the tool among the targets is what lets GetToolsNeeded place it on the shelf and the
    // trial mark it as right.
    if (!tool.empty()) AddItemsThatExist(step.targets, {tool});
    return step;
}

// Replaces a set's name by its members and logs unknown names without adding them. Duplicates are
// kept: an item named both alone and through a set is added twice.
void CookingGameAdaptation::AddItemsThatExist(std::vector<RecipeItemPtr>& list,
                                              const std::vector<std::string>& names) const {
    for (const std::string& untrimmed : names) {
        const std::string name = Text::Trim(untrimmed);
        if (const auto set = itemSets.find(name); set != itemSets.end()) {
            list.insert(list.end(), set->second.begin(), set->second.end());
        } else if (const auto item = items.find(name); item != items.end()) {
            list.push_back(item->second);
        } else {
            Log::Error("Didn't find item named '{}'!", name);
        }
    }
}

void CookingGameAdaptation::SetContent(const std::vector<std::string>&) {
    if (recipes.empty()) throw InvalidOperationException("No recipes available!");
    currentRecipe = Random::Pick(recipes);
    currentRecipeStep = 0;
    trialsLeft = static_cast<int>(currentRecipe->steps.size());
    recipeTools = currentRecipe->GetToolsNeeded();
    distractorTools.clear();
    // A tool that any step of this recipe needs is excluded, so these tools are wrong throughout
    // the level.
    for (const auto& [name, item] : items)
        if (item->type == RecipeItemType::Tool && !Holds(recipeTools, item)) distractorTools.push_back(item);
    // Both lists are shuffled once here and not again for each trial, so each trial takes the same
    // unneeded tools from the front.
    Random::Shuffle(recipeTools);
    Random::Shuffle(distractorTools);
}

const CookingGameAdaptation::Recipe& CookingGameAdaptation::CurrentRecipe() const {
    if (!currentRecipe) throw InvalidOperationException("The cooking level has no recipe yet.");
    return *currentRecipe;
}

const CookingGameAdaptation::RecipeStep& CookingGameAdaptation::CurrentRecipeStep() const {
    const Recipe& recipe = CurrentRecipe();
    // After the last step the index equals the number of steps, which is out of range here, while
    // GetNextTrialInternal answers the same state with null.
    if (currentRecipeStep < 0 || currentRecipeStep >= static_cast<int>(recipe.steps.size()))
        throw OutOfRangeException(fmt::format("The recipe has no step {}.", currentRecipeStep));
    return recipe.steps[currentRecipeStep];
}

CookingGameAdaptation::RecipeItemPtr CookingGameAdaptation::GetRecipeItem(const std::string& name) const {
    const auto found = items.find(name);
    if (found != items.end()) return found->second;
    Log::Error("Didn't find item '{}'!", name);
    return nullptr;
}

// Does not move the step on, so calling it again before TrialFinished builds a trial for the same
// step.
TrialPtr CookingGameAdaptation::GetNextTrialInternal() {
    if (!currentRecipe || currentRecipeStep >= static_cast<int>(currentRecipe->steps.size())) return nullptr;
    const RecipeStep& step = currentRecipe->steps[currentRecipeStep];
    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    trial->textInstruction = step.text;

    // The wrong ingredients must come last, because the trimming below removes from the back.
    // Tools in these lists are skipped, as the shelf below supplies them.
    for (const auto& [list, target] : {std::pair{&step.targets, true}, std::pair{&step.optionalTargets, true},
                                       std::pair{&step.distractors, false}}) {
        for (const RecipeItemPtr& item : *list)
            if (item->type == RecipeItemType::Ingredient) trial->AddItem(RecipeItemToTrialItem(*item, target));
    }
    // With 4 targets, 2 alternatives and 5 wrong ingredients, two of the wrong ones go and 9 items
    // remain. Right answers are never removed, so a step with more than 9 of them exceeds the
    // limit. This has to happen before the shuffle.
    while (static_cast<int>(trial->items.size()) > MAX_INGREDIENT_ITEMS && !trial->items.back()->IsTarget())
        trial->items.pop_back();
    Random::Shuffle(trial->items);

    TrialItems tools;
    // The shelf holds the tools of the whole recipe, but only those this step uses are marked as
    // right.
    for (const RecipeItemPtr& tool : recipeTools)
        tools.push_back(RecipeItemToTrialItem(*tool, Holds(step.targets, tool) || Holds(step.optionalTargets, tool)));
    // With maxTools 3 and 2 needed tools there is room for min(4, 3) - 2 = 1 unneeded tool. A
    // header value above 4 has no further effect, and zero or negative room adds none while the
    // needed tools all stay.
    const int room = std::min(DEFAULT_MAX_TOOLS, currentRecipe->maxTools) - static_cast<int>(recipeTools.size());
    for (int i = 0; i < room && i < static_cast<int>(distractorTools.size()); ++i)
        if (!Holds(recipeTools, distractorTools[i])) tools.push_back(RecipeItemToTrialItem(*distractorTools[i], false));
    // The list has the same tools in the same order for every trial, so the fixed seed puts each
    // tool in the same place at every step.
    CollectionExtensions::Shuffle(tools, constantSeed);
    // Added after the ingredients were shuffled, so the tools stay together behind them.
    trial->AddItems(tools);
    return trial;
}

// Makes a new trial item each time, so the target flag of one step does not carry over to the
// next. Ingredients become selection items and everything else model items.
TrialItemPtr CookingGameAdaptation::RecipeItemToTrialItem(const RecipeItem& item, bool target) const {
    auto trialItem = std::make_shared<TrialItem>(item.name, std::string(), item.image.value_or(""));
    trialItem->FindImage(levelSettings().trialSettings.imageFolder);
    trialItem->SetTarget(target);
    trialItem->itemType = item.type == RecipeItemType::Ingredient ? ItemType::SELECTION : ItemType::MODEL;
    return trialItem;
}

// Any result but a cancel moves on, even a wrong answer. The two counters change together, so the
// steps done and the trials left add up to the recipe's length; a canceled step is offered again.
void CookingGameAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) return;
    --trialsLeft;
    ++currentRecipeStep;
}

}
