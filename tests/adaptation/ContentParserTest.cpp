/*
 * Checks how ContentParser turns the lines of a level into items and sets. Item reads a single
 * item in upper case, Sets reads whole lines as written with the level's settings, and the two
 * differ in how they treat malformed input. Sets also accepts group blocks and the name of a file
 * in place of the lines.
 */
#include "AdaptationTest.h"

namespace WendraGame {

class ContentParsing : public AdaptationTest {
protected:
    static TrialItemPtr Item(const std::string& line) {
        return ContentParser::ParseItem(line, ItemCase::UpperCase, "sound/words");
    }
    std::vector<TrialItems> Sets(const std::vector<std::string>& lines) {
        return ContentParser::ParseGroupedSets(lines, ItemCase::CaseSensitive, settings);
    }
};

TEST_F(ContentParsing, ReadsAnItemsTagsInAnyOrder) {
    const auto item =
        Item(R"(sound=" miau " target="True" "kissa" itemType="4" hideItemBackground="false" image="cat")");
    EXPECT_EQ(item->name, "KISSA");
    // The spaces inside the quotes are trimmed, and unlike the name the sound keeps its small
    // letters.
    EXPECT_EQ(item->presetSoundName, "miau");
    EXPECT_EQ(item->image, "cat");
    EXPECT_EQ(item->itemType, ItemType::TEXT);
    EXPECT_EQ(item->SoundFolder(), "sound/words/");
    EXPECT_TRUE(item->IsTarget());
    EXPECT_FALSE(item->showBackground);

    // The braces vanish from the name, and without a sound tag the sound takes the name too.
    EXPECT_EQ(Item("k{a}la")->name, "KALA");
    EXPECT_EQ(Item("k{a}la")->presetSoundName, "KALA");
    // An empty text replaces the shown name, which stays as written and is not put into upper
    // case.
    EXPECT_EQ(Item(R"(hidden text="")")->name, "hidden");
    for (const char* line : {"  ", "; note", " // note"})
        EXPECT_EQ(Item(line), nullptr);
}

TEST_F(ContentParsing, ReportsMalformedContent) {
    harness.ExpectError("Error while parsing items tags for");
    // An open quote is merely logged here, and the whole line becomes the name. In a set, the same
    // mistake throws.
    EXPECT_EQ(Item(R"(a image="open)")->name, R"(A IMAGE="OPEN)");
    EXPECT_THROW(Item(R"(a itemType="model")"), Exception);
    EXPECT_THROW(Item(R"(a target="yes")"), Exception);
    EXPECT_THROW(Sets({R"(a text="open)"}), ArgumentException);
    EXPECT_THROW(Sets({"levels/missing.txt"}), Exception);
}

TEST_F(ContentParsing, ReadsInstructionsTargetsAndDistractorsOfALine) {
    // An escaped comma belongs to the item. Behind the first bar stand the distractors, here split
    // at white space; of the third part just the text tag is used, as an instruction placed in
    // front.
    const TrialItems set = Sets({R"(yes\, sir,  ka(fish)[kaa], la* | x	 y | ignored text="One\ntwo")"}).at(0);

    ASSERT_THAT(Texts(set), ElementsAre("One\ntwo", "yes, sir", "ka", "la*", "x", "y"));
    EXPECT_EQ(set[0]->itemType, ItemType::INSTRUCTION);
    EXPECT_FALSE(set[1]->presetSoundName);
    EXPECT_EQ(set[2]->image, "fish");
    // The sound in brackets is found on the starred target la, although it is written behind ka.
    EXPECT_EQ(set[3]->presetSoundName, "kaa");
    // Counted from 0 among the written items, without the instruction: yes, ka, la.
    EXPECT_EQ(set[3]->originalIndex, 2);
    EXPECT_TRUE(set[3]->IsTarget());
    EXPECT_EQ(set[4]->itemType, ItemType::DISTRACTOR);
}

TEST_F(ContentParsing, TheTargetOfAWritingLevelIsTheWholeWord) {
    settings.moduleSettings.gameModule = IngameModule::BaseWritingGame;
    Trial trial;
    trial.items = Sets({"ka* l{a} | o"}).at(0);

    // The parts ka and la join into kala, and the star moves from ka to the whole word. The first
    // part turns into a preview that cannot be clicked.
    EXPECT_EQ(trial.ToString(), "kala* ka la o");
    EXPECT_EQ(trial.firstTarget()->itemType, ItemType::MODEL);
    EXPECT_EQ(trial.items[0]->itemType, ItemType::PREVIEW);
    EXPECT_FALSE(trial.items[0]->canClick);
}

TEST_F(ContentParsing, ReadsGroupBlocksAndFiles) {
    const auto sets = Sets({"a b", "group:", "group: ignored", "c d", "; note", "e"});
    ASSERT_EQ(sets.size(), 3u);
    // A group line opens a new set and the text behind it is dropped, so the first group stays
    // empty. Within a group each line is one item, spaces included.
    EXPECT_TRUE(sets[1].empty());
    EXPECT_THAT(Texts(sets[2]), ElementsAre("c d", "e"));

    UseFiles({{"levels/sets.txt", "# note\r\na  b\r\n\r\nc | d\r\n"}});
    // A file name in the first line replaces the lines after it. Notes, blank lines and Windows
    // line ends leave no items behind.
    const auto fromFile = Sets({"levels/sets.txt", "ignored"});
    ASSERT_EQ(fromFile.size(), 2u);
    EXPECT_THAT(Texts(fromFile[0]), ElementsAre("a", "b"));
}

}
