/*
 * Feeds short recipe texts to the cooking level as its content file, then checks what is read from
 * them and which trials come out. The fixture puts the text in place and starts the level, after
 * which items, sets and recipes can be read straight from the level object. Playing marks through
 * the level then shows how each step becomes a trial of ingredients followed by a shelf of tools.
 * Two parsing helpers are also called directly, without a level.
 */
#include "../AdaptationTest.h"

#include "adaptation/Trial.h"
#include "adaptation/tasks/CookingGameAdaptation.h"

namespace WendraGame {
namespace {

using Cooking = CookingGameAdaptation;

/// A shelf of six ingredients, a set of two and five tools, and one recipe of four steps that needs three tools.
constexpr const char* SHELF = R"(; a comment
I:carrot
pic=emoji/carrot
color=orange

I:onion
color=light brown
size=big

I:pea
I:bean
I:corn
I:egg

S:greens
set=pea,bean,beetroot

T:knife
tool=knife

T:grater
tool=grater

T:spoon
tool=spoon

T:whisk
tool=whisk

T:ladle
tool=ladle

INTRO: Today we cook RECIPE.

[Soup/some soup]
- Chop the onion. targets="onion" dist="egg,corn" tool="knife"
- Add the greens. targets="greens" dist="carrot" tool="spoon"
- Add corn or egg and a carrot. targets="carrot,corn|egg" dist="onion"
- Grate it. targets="carrot" dist="pea" tool="grater"
- Stir. dist="pea"
)";

class CookingTasks : public AdaptationTest {
protected:
    // The text has to be in place before StartLevel, because the level has already read its items
    // and recipes when that call returns.
    std::shared_ptr<Cooking> Start(const std::string& text) {
        UseFiles({{"levels/CookingGameContent.txt", text}});
        return StartLevel<Cooking>(AdaptationType::CookingGameAdaptation);
    }

    static std::vector<std::string> Names(const std::vector<Cooking::RecipeItemPtr>& items) {
        std::vector<std::string> names;
        for (const Cooking::RecipeItemPtr& item : items)
            names.push_back(item->name);
        return names;
    }

    // Keeps the trial's order and marks a target with a star, so a needed knife reads "knife*".
    // Comparing with a bare "knife" therefore also checks that the tool is not an answer in this
    // trial.
    static std::vector<std::string> ToolsOf(const Trial& trial) {
        std::vector<std::string> tools;
        for (const TrialItemPtr& item : trial.items)
            if (item->itemType == ItemType::MODEL) tools.push_back(item->name + (item->IsTarget() ? "*" : ""));
        return tools;
    }
};

TEST_F(CookingTasks, TheFileGivesItemsSetsRecipesAndStepsAndLeavesOutWhatItCannotRead) {
    harness.ExpectError("Didn't find item named 'beetroot'");
    harness.ExpectError("needs targets= and dist=");
    const auto cooking = Start(SHELF);
    // Six ingredients and five tools make eleven. The set is kept apart in itemSets and does not
    // count.
    EXPECT_EQ(cooking->items.size(), 11u);
    EXPECT_EQ(cooking->items.at("carrot")->image, "emoji/carrot");
    EXPECT_EQ(cooking->items.at("onion")->color, "light brown");
    EXPECT_EQ(cooking->items.at("knife")->type, Cooking::RecipeItemType::Tool);
    EXPECT_THAT(Names(cooking->itemSets.at("greens")), ElementsAre("pea", "bean"));
    EXPECT_THAT(*cooking->IntroTexts(), ElementsAre("Today we cook RECIPE."));

    ASSERT_EQ(cooking->recipes.size(), 1u);
    const Cooking::Recipe& recipe = cooking->CurrentRecipe();
    EXPECT_EQ(recipe.name, "Soup");
    EXPECT_EQ(recipe.partitiveName, "some soup");
    ASSERT_EQ(recipe.steps.size(), 4u) << "the step without targets is left out";
    EXPECT_EQ(recipe.steps[0].text, "Chop the onion.");
    // The step's tool joins the targets after the ingredients, so one list holds everything the
    // player must pick.
    EXPECT_THAT(Names(recipe.steps[0].targets), ElementsAre("onion", "knife"));
    // A set named as a target is replaced by its members in their order, here without beetroot,
    // which no item line declares.
    EXPECT_THAT(Names(recipe.steps[1].targets), ElementsAre("pea", "bean", "spoon"));
    EXPECT_THAT(Names(recipe.steps[2].targets), ElementsAre("carrot"));
    // Names joined by a bar are alternatives and go to optionalTargets, which leaves carrot as the
    // one required target.
    EXPECT_THAT(Names(recipe.steps[2].optionalTargets), ElementsAre("corn", "egg"));
    // The order is that of first use over the steps. The third step names no tool and adds
    // nothing.
    EXPECT_THAT(Names(recipe.GetToolsNeeded()), ElementsAre("knife", "spoon", "grater"));
    // An unknown parameter is logged, but the onion stays and keeps the colour it was given.
    EXPECT_EQ(harness.CountLogged("Unknown item parameter: size=big, in item: onion"), 1);
}

TEST_F(CookingTasks, HeadersAndQuotedValuesReadAsTheFileWritesThem) {
    struct Case {
        std::string header;
        std::string name, partitive;
        int maxTools;
    };
    // Without a slash the partitive is the name itself, and without maxtools the limit is 4. A
    // value that is no number gives 0, not the default of 4.
    for (const Case& c : {Case{"[Stew]", "Stew", "Stew", 4}, Case{"[Stew / stew|maxtools=\"2\"]", "Stew", "stew", 2},
                          Case{"[Stew|maxtools=\"lots\"]", "Stew", "Stew", 0}}) {
        const Cooking::Recipe recipe(c.header);
        EXPECT_EQ(recipe.name, c.name) << c.header;
        EXPECT_EQ(recipe.partitiveName, c.partitive) << c.header;
        EXPECT_EQ(recipe.maxTools, c.maxTools) << c.header;
    }
    EXPECT_EQ(Cooking::GetParameterValue("dist", "a dist=\"x,y\" tool=\"k\""), "x,y");
    EXPECT_EQ(Cooking::GetParameterValue("dist=", "a dist=\"\" tool=\"k\""), "\" tool=") << "an empty pair reads on";
    // A quote that is never closed gives an empty string, while a missing parameter gives nullopt,
    // so a caller can tell the two apart.
    EXPECT_EQ(Cooking::GetParameterValue("dist", "a dist=\"x"), "");
    EXPECT_EQ(Cooking::GetParameterValue("tool", "a dist=\"x\""), std::nullopt);
}

TEST_F(CookingTasks, EveryStepOffersItsIngredientsThenTheSameShelfOfToolsAndAWrongAnswerMovesOn) {
    harness.AllowError("Didn't find item named");
    harness.AllowError("needs targets= and dist=");
    const auto cooking = Start(SHELF);
    EXPECT_EQ(cooking->GetTrialsLeft(true), 4);
    std::vector<std::string> shelves;
    // The marks answer step one right, step two wrong, cancel step three, then answer steps three
    // and four right. That makes five trials for four steps.
    const std::vector<TrialPtr> trials = Play(*cooking, "+-x++");
    ASSERT_EQ(trials.size(), 5u) << "a canceled step is asked again";
    for (const TrialPtr& trial : trials) {
        std::vector<std::string> tools;
        for (const TrialItemPtr& item : trial->items)
            if (item->itemType == ItemType::MODEL) tools.push_back(item->name);
        shelves.push_back(Text::Join(",", tools));
        EXPECT_EQ(trial->items.front()->itemType, ItemType::SELECTION) << "ingredients come first";
    }
    EXPECT_EQ(std::ranges::count(shelves, shelves.front()), 5) << "the shelf of tools stays the same";
    // Knife, spoon and grater take three of the four default places. Either spare tool may fill
    // the last one, so the two counts are added and must come to exactly one.
    EXPECT_EQ(std::ranges::count(Text::Split(shelves.front(), ','), "ladle") +
                  std::ranges::count(Text::Split(shelves.front(), ','), "whisk"),
              1)
        << "three needed tools leave room for one more";
    EXPECT_EQ(trials[0]->textInstruction, "Chop the onion.");
    EXPECT_EQ(trials[2]->textInstruction, trials[3]->textInstruction);
    EXPECT_EQ(trials[4]->textInstruction, "Grate it.");
    EXPECT_THAT(ToolsOf(*trials[4]), testing::Contains("grater*"));
    EXPECT_EQ(cooking->GetTrialsLeft(true), 0);
    EXPECT_FALSE(cooking->GetNextTrial()) << "no step is asked after the last";
}

TEST_F(CookingTasks, ALongStepKeepsNineIngredientsAndANarrowShelfOnlyTheNeededTools) {
    // The first step names twelve ingredients, seven as targets and five as distractors, of which
    // nine may stay. Knife and spoon are needed only by the later steps, yet they fill both places
    // of the shelf from the first trial on, without a star there.
    const auto cooking = Start(R"(I:a
I:b
I:c
I:d
I:e
I:f
I:g
I:h
I:i
I:j
I:k
I:l

T:knife
T:spoon
T:whisk
T:ladle

[Big|maxtools="2"]
- Everything. targets="a,b,c,d,e,f,g" dist="h,i,j,k,l,whisk"
- More. targets="a" dist="b" tool="knife"
- Stir. targets="b" dist="c" tool="spoon"
)");
    const std::vector<TrialPtr> trials = Play(*cooking, "+");
    ASSERT_EQ(trials.size(), 1u);
    EXPECT_EQ(std::ranges::count_if(trials[0]->items,
                                    [](const TrialItemPtr& item) { return item->itemType == ItemType::SELECTION; }),
              9);
    EXPECT_THAT(ToolsOf(*trials[0]), testing::UnorderedElementsAre("knife", "spoon"))
        << "a tool named only among the distractors is no ingredient, and maxtools 2 leaves no room for it";
}

// The exception leaves StartLevel itself, so the caller gets no level object to play.
TEST_F(CookingTasks, WithoutAFileTheLevelCannotStart) {
    harness.ExpectError("Failed to load CookingGame text content");
    SetAdaptationParam(Cooking::AdaptationParams::contentFile, std::string("levels/none.txt"));
    EXPECT_THROW(StartLevel(AdaptationType::CookingGameAdaptation), InvalidOperationException);
}

}
}
