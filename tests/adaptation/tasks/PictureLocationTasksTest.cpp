/*
 * Plays picture location levels built from two small texts, an objects file and a places file, and
 * checks the hints, the trial count and the player's index. The fixture writes the files, starts
 * the level, then sets the index and trial count by hand and prepares the trials, so that the
 * number of trials is known. Play answers trials by marks: + is right and x cancels. Which object
 * is asked for is not fixed, so the tests branch on the name they got. Complaints about the texts
 * are announced before the level starts, because loading raises them.
 */
#include "../AdaptationTest.h"

#include "adaptation/Trial.h"
#include "adaptation/tasks/PictureLocationGameAdaptation.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

using Location = PictureLocationGameAdaptation;

// A line below an object, such as Pic: or DONT_ALLOW_EASY, belongs to that object, so the mark
// applies to koira and not to hiiri. Koira has no genitive and hiiri has the unknown prefix X; the
// tests rely on both, so keep them when adding objects.
constexpr const char* OBJECTS = R"(# objects
CATEGORY_animal
-kissa,G:kissan
Pic: games/picturelocation/cat
-koira
Pic: games/picturelocation/dog
DONT_ALLOW_EASY
-hiiri,G:hiiren,X:wrong
CATEGORY_toy
-pallo
-nalle
-leija
-pyörä
-kruunu
-kitara
-nukke
-auto
)";

// The START entry holds the intro lines. Each place then gets a genitive hint for animals, a plain
// one for toys and an easy one for any object. Places(6) numbers them 0 to 5.
std::string Places(int count) {
    std::string text = "-START\nFirst intro.\nSecond intro.\n";
    for (int i = 0; i < count; ++i)
        text += fmt::format(
            "-place{0}\nG:CATEGORY_animal paikka on {0}. \nVie CATEGORY_toy {0}.\nEasy: Vie OBJECT {0}.\n", i);
    return text;
}

class PictureLocationTasks : public AdaptationTest {
protected:
    std::shared_ptr<Location> Start(float index, int places = 6) {
        PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::PictureLocationGameIndex, index);
        UseFiles({{"levels/objects.txt", OBJECTS}, {"levels/places.txt", Places(places)}});
        const auto location = StartLevel<Location>(AdaptationType::PictureLocationGame,
                                                   {"items=levels/objects.txt", "backgrounds=levels/places.txt"});
        // Without a chosen player the index is drawn at random; these levels start from the index a player has.
        location->index = index;
        // Two trials at index 0 and one more for every two steps, up to MAX_TRIALS: index 4 gives
        // 4. The cast drops the fraction, so index 1 still gives 2. This must come before
        // PrepareTrials, which works from the count.
        location->trialsLeft = std::min(Location::MAX_TRIALS, static_cast<int>(index * 0.5f) + 2);
        location->PrepareTrials();
        return location;
    }
};

TEST_F(PictureLocationTasks, AtTheFirstIndexTwoTrialsOnFourPlacesHaveEasyHintsAndAPassRaisesTheIndex) {
    harness.ExpectError("Unknown item prefix X in X:wrong!");
    const auto location = Start(0);
    EXPECT_EQ(location->GetTrialsLeft(false), 2);
    EXPECT_EQ(location->GetBackgrounds().size(), 4u);
    EXPECT_EQ(location->GetIntroText(), "First intro.");
    const std::vector<TrialPtr> trials = Play(*location, "++");
    ASSERT_EQ(trials.size(), 2u);
    for (const TrialPtr& trial : trials) {
        ASSERT_EQ(trial->items.size(), 2u);
        // The dog, marked below its picture, never gets easy hints.
        if (trial->items[0]->name == "koira") continue;
        // An easy hint names the object in its base form whatever its category; the ordinary hint
        // for an animal would begin with the animal itself.
        EXPECT_TRUE(trial->textInstruction.starts_with("Vie " + trial->items[0]->name + " ")) << trial->textInstruction;
    }
    location->EndAdaptation(nullptr, LevelResult::Passed);
    // The setting was 0 when the level began and the default is 0 too, so a 1 can only come from
    // the pass.
    EXPECT_EQ(PlayerHandler::CurrentPlayer()->progress()->GetSetting(ProgressID::PictureLocationGameIndex, 0.0f), 1);
}

TEST_F(PictureLocationTasks, CategoryHintsTakeTheAskedFormAndACanceledTrialAsksForTheSameObjectAgain) {
    harness.ExpectError("Unknown item prefix X in X:wrong!");
    const auto location = Start(4);
    ASSERT_EQ(location->GetTrialsLeft(false), 4);
    const std::vector<TrialPtr> first = Play(*location, "x");
    ASSERT_EQ(first.size(), 1u);
    const std::string name = first[0]->items[0]->name;
    // An animal is asked for by its genitive, which the dog lacks; a toy by its nominative.
    const bool animal = name == "kissa" || name == "koira" || name == "hiiri";
    // The animal hint opens with the object, so its form gets a capital: kissan becomes Kissan.
    // Koira has no genitive and its base form stands in.
    const std::string expected = !animal           ? "Vie " + name + " place"
                                 : name == "koira" ? "Koira paikka on"
                                 : name == "kissa" ? "Kissan paikka on"
                                                   : "Hiiren paikka on";
    EXPECT_TRUE(first[0]->textInstruction.starts_with(expected)) << first[0]->textInstruction;
    EXPECT_EQ(location->GetTrialsLeft(false), 4);
    // Five marks for four trials: had the cancel added a trial, the fifth mark would have been
    // used as well.
    const std::vector<TrialPtr> again = Play(*location, "+++++");
    ASSERT_EQ(again.size(), 4u) << "the canceled trial does not shorten the level";
    EXPECT_EQ(again[0]->items[0]->name, name);
    const bool dogAsked = std::ranges::any_of(again, [](const TrialPtr& t) { return t->items[0]->name == "koira"; });
    // Whether koira comes up is left to chance, so the test compares the two facts instead of
    // demanding the message. The canceled object is covered too, as it is asked for again in this
    // run.
    EXPECT_EQ(harness.CountLogged("Word form Genitive requested but item koira doesn't have it!") > 0, dogAsked);
}

TEST_F(PictureLocationTasks, ObjectsFollowTheirPlacesAndTheWordFormsFallBack) {
    harness.ExpectError("Unknown item prefix X in X:wrong!");
    const auto location = Start(2);
    Location::LocationBackground one, two;
    Location::LocationItem item;
    item.SetCurrentlyOnBackground(&one);
    EXPECT_EQ(one.itemOnSlot, &item);
    // Moving the item must also empty the slot it leaves, or two places would claim the same
    // object.
    item.SetCurrentlyOnBackground(&two);
    EXPECT_EQ(one.itemOnSlot, nullptr);
    EXPECT_EQ(two.itemOnSlot, &item);

    // Slot 0 holds the base form. A missing plural falls back on the singular of the same case, so
    // ElativePlural gives talosta; Genitive, with nothing stored, gives talo.
    item.wordForms[0] = "talo";
    item.wordForms[static_cast<int>(Location::WordForm::Elative)] = "talosta";
    EXPECT_EQ(item.GetForm(Location::WordForm::ElativePlural), "talosta");
    EXPECT_EQ(item.GetForm(Location::WordForm::Genitive), "talo");
    // A comma within quotes does not split, the quotes themselves are dropped, and the empty field
    // between two commas is left out.
    EXPECT_THAT(Location::SplitWithQuotes(R"(a,"b,c",,d)"), ElementsAre("a", "b,c", "d"));
}

TEST_F(PictureLocationTasks, LinesBeforeTheirHeadersAreLeftOutAndTooFewObjectsGiveAShorterLevel) {
    harness.ExpectError("The object line -stray comes before any category line and is left out");
    harness.ExpectError("The place line Vie stray. comes before any place and is left out");
    harness.ExpectError("The picture location objects file holds 2 objects for 4 trials");
    PlayerHandler::CurrentPlayer()->progress()->SetSetting(ProgressID::PictureLocationGameIndex, 4.0f);
    // Start cannot serve here, since it writes the OBJECTS text. Both files open with a line that
    // has no header above it yet.
    UseFiles({{"levels/objects.txt", "-stray\nCATEGORY_toy\n-pallo\n-nalle\n"},
              {"levels/places.txt", "Vie stray.\n" + Places(6)}});
    const auto location = StartLevel<Location>(AdaptationType::PictureLocationGame,
                                               {"items=levels/objects.txt", "backgrounds=levels/places.txt"});
    location->index = 4;
    location->trialsLeft = 4;
    location->PrepareTrials();
    // Four trials were asked for but only two objects are left to ask about, so PrepareTrials
    // lowers the count to 2.
    EXPECT_EQ(location->GetTrialsLeft(true), 2);
    ASSERT_EQ(location->GetLocationItems().size(), 2u);
    for (const auto& item : location->GetLocationItems())
        EXPECT_NE(item->name, "stray");
    for (const auto& place : location->GetBackgrounds())
        for (const std::string& hint : place->hintLines)
            EXPECT_EQ(hint.find("stray"), std::string::npos) << place->name;
}

}
}
