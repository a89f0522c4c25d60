#pragma once

#include "adaptation/AdaptationBase.h"
#include "engine/base/OrderedMap.h"

namespace WendraGame {

/// Turns one recipe of the cooking content file into a level: one trial for each step, in order. A trial offers the
/// step's ingredients, its alternatives and some that it does not need, and the shelf of tools, which stays the same
/// for the whole level. docs/content.md describes the file.
class CookingGameAdaptation : public AdaptationBase {
public:
    using AdaptationParams = CookingGameAdaptationParams;

    static constexpr const char* DEFAULT_CONTENT_FILE = "levels/CookingGameContent.txt";
    static constexpr int DEFAULT_MAX_TOOLS = 4;
    static constexpr int MAX_INGREDIENT_ITEMS = 9;

    WENDRA_NESTED_ENUM(RecipeItemType, int32_t, Ingredient, Tool, ItemSet);

    struct RecipeItem {
        std::string name;
        RecipeItemType type = RecipeItemType::Ingredient;
        std::optional<std::string> image;
        std::optional<std::string> color;
        std::optional<std::string> toolID;

        /// "[name:Type]", for logs.
        std::string ToString() const;
    };
    using RecipeItemPtr = std::shared_ptr<RecipeItem>;

    struct RecipeStep {
        std::string text;
        std::vector<RecipeItemPtr> targets;
        /// Of these the step takes any.
        std::vector<RecipeItemPtr> optionalTargets;
        std::vector<RecipeItemPtr> distractors;
    };

    struct Recipe {
        /// From a header such as "[Soup/soup|maxtools="3"]".
        explicit Recipe(const std::string& header);

        /// The tools of the steps' targets and then their alternatives, each once, in order of appearance.
        std::vector<RecipeItemPtr> GetToolsNeeded() const;
        std::string ToString() const;

        std::string name;
        /// The name as it reads inside a sentence.
        std::string partitiveName;
        std::vector<RecipeStep> steps;
        int maxTools = DEFAULT_MAX_TOOLS;
    };

    /// The double-quoted value after `parameter` ("targets" or "targets="), none when the line lacks it, empty when
    /// the quotes do not close.
    static std::optional<std::string> GetParameterValue(std::string parameter, std::string_view line);

    /// Reads a content file's text; the adaptation reads its own in SetupAdaptation.
    void Parse(std::string_view text);

    int GetTrialsLeft(bool includePracticeTrials) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;

    const Recipe& CurrentRecipe() const;
    /// Throws once the last step is done.
    const RecipeStep& CurrentRecipeStep() const;
    int CurrentRecipeStepIndex() const { return currentRecipeStep; }
    const std::optional<std::vector<std::string>>& IntroTexts() const { return introTexts; }
    /// Logs and gives none for a name that is no ingredient or tool.
    RecipeItemPtr GetRecipeItem(const std::string& name) const;

    OrderedMap<std::string, RecipeItemPtr> items;
    OrderedMap<std::string, std::vector<RecipeItemPtr>> itemSets;
    std::vector<Recipe> recipes;
    std::string contentFile = DEFAULT_CONTENT_FILE;

protected:
    void SetupAdaptation() override;
    /// Chooses the recipe; the level's own content lines are not used.
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    void ParseItems(const std::vector<std::string>& lines);
    void ParseItemParameterLine(RecipeItem& item, const std::string& line);
    void ParseItemSet(const RecipeItem& set, const std::string& value);
    void ParseRecipes(const std::vector<std::string>& lines);
    std::optional<RecipeStep> ParseRecipeStepLine(const std::string& line) const;
    void AddItemsThatExist(std::vector<RecipeItemPtr>& list, const std::vector<std::string>& names) const;
    TrialItemPtr RecipeItemToTrialItem(const RecipeItem& item, bool target) const;

    std::optional<Recipe> currentRecipe;
    int currentRecipeStep = 0;
    int trialsLeft = 0;
    std::vector<RecipeItemPtr> recipeTools;
    std::vector<RecipeItemPtr> distractorTools;
    int32_t constantSeed = 0;
    std::optional<std::vector<std::string>> introTexts;
};

}
