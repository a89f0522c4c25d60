/*
 * Tests the parts a trial is made of: the markup and case of item texts, the search for their
 * sounds, copying, and the choice of targets. The sprite switch and globalOrder are static and so
 * apply to all items at once.
 */
#include "AdaptationTest.h"
#include "adaptation/TargetSelector.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

using Trials = AdaptationTest;

TEST_F(Trials, BracesHighlightAPartOfTheTextInAnyCase) {
    Trial trial;
    trial.AddItem(TrialItem::FromText("k{ä}si"));
    // A brace without its partner stays as plain text.
    trial.AddItem(TrialItem::FromText("a{b"));
    EXPECT_THAT(Texts(trial.items), ElementsAre("k<color=#850000>ä</color>si", "a{b"));

    trial.SetItemCase(ItemCase::UpperCase);
    EXPECT_EQ(trial.items[0]->PlainText(), "KÄSI");
    // The name keeps its braces and case, so changing the display does not alter it.
    EXPECT_EQ(trial.items[0]->name, "k{ä}si");
}

TEST_F(Trials, OnlyTheFirstWellFormedSpriteTagBecomesAPicture) {
    EXPECT_EQ(TrialItem("", "<SPRITE=icons:star>").RichText(), "<SPRITE=icons:star>");

    // Sprites are off until this switch is set, which is why the same kind of tag stayed text
    // above.
    GameSettings::textSettings.allowTextSprites = true;
    EXPECT_EQ(TrialItem("", "a<SPRITE=icons:star>b<SPRITE=x:y>").RichText(), R"(a<sprite="icons/star">b<SPRITE=x:y>)");
    // An empty or missing part, a lower-case tag or a missing end bracket leaves the text as it
    // was.
    for (const char* text : {"<SPRITE=>", "<SPRITE=:star>", "<SPRITE=star>", "<sprite=icons:star>", "<SPRITE=a:b"})
        EXPECT_EQ(TrialItem("", text).RichText(), text);
}

TEST_F(Trials, SoundsAreFoundUnderOtherSpellingsAndPresetNames) {
    UseFiles({{"resources.txt", "sound/words/ice_cream.wav\nsound/words/kala.wav\n"}});
    // Returns the number of sounds, or -1 when the setup fails, so an item that is meant to be
    // silent (0) differs from one whose sound is missing.
    const auto soundsOf = [](const std::string& text, std::optional<std::string> preset = {}) {
        TrialItem item("name", text);
        item.presetSoundName = preset;
        return item.InitItemSound(false) ? static_cast<int>(item.itemSounds.size()) : -1;
    };
    EXPECT_EQ(soundsOf("ice cream"), 1);
    EXPECT_EQ(soundsOf("KA-LA"), 1);
    EXPECT_EQ(soundsOf("ka·la"), 1);
    EXPECT_EQ(soundsOf("talo"), -1);
    // The preset names replace the text: "missing" is passed over and the other two are found. An
    // empty preset means no sound, although one for "kala" exists.
    EXPECT_EQ(soundsOf("talo", "missing kala ice_cream"), 2);
    EXPECT_EQ(soundsOf("kala", ""), 0);
    EXPECT_FALSE(TrialItem::FindItemSound("kala", "sound/letters/"));
}

TEST_F(Trials, AReservedDeviceNameIsLookedUpWithADollarSign) {
    // The log shows the path that was tried. The dot in the folder "v1.2" must not be taken for an
    // extension, and "console" merely begins with a reserved name.
    for (const char* path : {"sound/v1.2/con.wav", "sound/AUX", "sound/console"})
        TrialItem::FindItemSound(path);
    EXPECT_EQ(harness.CountLogged("sound/v1.2/con$"), 1);
    EXPECT_EQ(harness.CountLogged("sound/AUX$"), 1);
    EXPECT_EQ(harness.CountLogged("console$"), 0);
}

TEST_F(Trials, ACopyHasItemsOfItsOwnWithTheTargetsOfTheMoment) {
    Trial trial;
    for (const char* text : {"a", "b", "c"}) {
        const auto item = std::make_shared<TrialItemWithOrder>(*TrialItem::FromText(text));
        item->correctOrder = static_cast<int>(trial.items.size());
        trial.AddItem(item);
    }
    trial.practiceTrial = true;
    // An item is the target when its order equals this value, so the copy made now has b as
    // target. Raising it to 2 moves the original on to c but not the copy.
    TrialItemWithOrder::globalOrder = 1;
    const TrialPtr copy = trial.Clone();
    TrialItemWithOrder::globalOrder = 2;
    trial.items[0]->name = "changed";

    EXPECT_EQ(trial.ToString(), "c* changed b [practice]");
    EXPECT_EQ(copy->ToString(), "b* a c [practice]");
}

TEST(TargetSelector, AllowsATargetTwiceInARowButNeverThrice) {
    TargetSelector selector;
    RandomSource random(1);
    std::string sequence;
    // "a" and "A" count as one target, hence the lower case. They fill three of the four places,
    // so runs of three would be frequent without the rule.
    for (int draw = 0; draw < 500; draw++)
        sequence += Text::ToLower(selector.GetTarget(std::vector<std::string>{"a", "A", "a", "b"}, random));

    EXPECT_TRUE(Text::Contains(sequence, "aa"));
    EXPECT_FALSE(Text::Contains(sequence, "aaa") || Text::Contains(sequence, "bbb"));
    EXPECT_EQ(selector.GetTarget(TrialItems{}, random), nullptr);
}

}
