#include "content/templates/LevelTemplates.h"

#include "content/templates/Recipe.h"

#include <map>

namespace WendraGame {

namespace {

using RecipeTable = std::map<std::string_view, Recipe::Steps>;

/// Further names of templates, with the name under which the recipe is written.
constexpr std::pair<std::string_view, std::string_view> ALIASES[] = {
    {"QuestionnaireGame", "FluencyTest"},
    {"OddOneOut", "SelectOddOneOut"},
    {"Generic-MultiChoise", "Generic-MultiChoice"},
    {"QuizGame-Regular", "QuizGame"},
    {"WordForming_MissingSyllable", "WordForming_MissingLetter"},
};

RecipeTable CollectRecipes() {
    RecipeTable table;
    for (const auto family : {GameTemplates(), AssessmentTemplates()}) {
        for (const NamedRecipe& recipe : family)
            table.emplace(recipe.name, recipe.steps);
    }
    for (const auto& [alias, name] : ALIASES)
        table.emplace(alias, table.at(name));
    return table;
}

const RecipeTable& Recipes() {
    static const RecipeTable table = CollectRecipes();
    return table;
}

}

void LevelTemplates::ApplyTemplateSettings(LevelSettings& settings, std::string_view templateName) {
    const auto found = Recipes().find(templateName);
    if (found == Recipes().end()) throw ArgumentException(fmt::format("Template {} not defined", templateName));
    Recipe recipe{settings};
    found->second(recipe);
}

const LevelSettings& LevelTemplates::AddTemplate(std::string_view templateName) {
    LevelSettings settings{std::string(templateName)};
    ApplyTemplateSettings(settings, templateName);
    return LevelSettings::AddTemplate(std::move(settings));
}

std::vector<std::string_view> LevelTemplates::GetTemplateNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, steps] : Recipes())
        names.push_back(name);
    return names;
}

}
