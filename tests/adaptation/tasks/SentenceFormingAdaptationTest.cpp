/*
 * Checks how a line of words becomes a trial for building a sentence, and how sentences return
 * after mistakes. A content line is split at the bar into the sentence's words and its
 * distractors, and a model item joins the words. The fixture plays levels by marks, + right, -
 * wrong and x canceled, and names each showing by its model. The last cases check how a sentence
 * is turned into the name of its sound.
 */
#include "adaptation/tasks/SentenceFormingAdaptation.h"
#include "../AdaptationTest.h"

namespace WendraGame {
namespace {

/// What the game was given in one trial: its sentence, its try count, and "practice" for a highlighted showing.
std::string Shown(const Trial& trial, const std::string& text) {
    return text + " #" + std::to_string(trial.tryCount) +
           (trial.practiceTrial && trial.highLightCorrect ? " practice" : "");
}

class SentenceFormingTrials : public AdaptationTest {
protected:
    using Params = SentenceFormingAdaptationParams;

    void SetUp() override {
        // Without the two fixed orders the sentences and their blocks could come shuffled, and the
        // exact lists in the tests would not hold.
        SetAdaptationParam(Params::fixedOrder, true);
        SetAdaptationParam(Params::fixedOrderItems, true);
        settings.moduleSettings.gameModule = IngameModule::SentenceForming;
    }

    // Hides the inherited Play, hence the qualified call inside. The trials are described only
    // after the whole run, which works because each showing is a trial object with its own try
    // count.
    std::vector<std::string> Play(std::string_view marks) {
        const auto adaptation =
            StartLevel(AdaptationType::SentenceFormingAdaptation, {"le loup joue | jeu", "elle dort*"});
        std::vector<std::string> asked;
        for (const TrialPtr& trial : AdaptationTest::Play(*adaptation, marks))
            asked.push_back(Shown(*trial, Model(*trial)));
        return asked;
    }

    // The model joins the words with bars, as in le|loup|joue. It is looked for by type, so its
    // place among the items does not matter.
    static std::string Model(const Trial& trial) {
        for (const TrialItemPtr& item : trial.items)
            if (item->itemType == ItemType::MODEL) return item->PlainText();
        return "";
    }
};

TEST_F(SentenceFormingTrials, EachGroupIsASentenceWithAModelOfItsWordsAndItsDistractorsApart) {
    const auto adaptation = StartLevel(AdaptationType::SentenceFormingAdaptation, {"le loup joue | jeu", "elle dort*"});
    const TrialPtr first = adaptation->GetNextTrial();
    ASSERT_TRUE(first);
    std::vector<std::string> kinds;
    for (const TrialItemPtr& item : first->items)
        kinds.push_back(item->PlainText() + ":" + EnumName(item->itemType) + ":" + std::to_string(item->originalIndex));
    // The original index is the word's place in the sentence, counted from 0. The distractor and
    // the model have no place in it and carry -1.
    EXPECT_THAT(kinds, ElementsAre("le:SELECTION:0", "loup:SELECTION:1", "joue:SELECTION:2", "jeu:DISTRACTOR:-1",
                                   "le|loup|joue:MODEL:-1"));
    EXPECT_TRUE(first->isMultipleChoice);
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    const TrialPtr second = adaptation->GetNextTrial();
    EXPECT_EQ(Model(*second), "elle|dort") << "a word given in advance is part of the sentence";
    // The star on dort makes it a preview instead of a block to choose.
    EXPECT_EQ(second->items[1]->itemType, ItemType::PREVIEW);
}

TEST_F(SentenceFormingTrials, SpentTriesEndInAHighlightedShowingOrStartOver) {
    EXPECT_THAT(Play("-+"), ElementsAre("le|loup|joue #1", "elle|dort #1")) << "by default a wrong answer moves on";

    SetAdaptationParam(Params::replayWrongTrials, true);
    SetAdaptationParam(Params::tries, 2);
    // Two tries, then the highlighted showing. A miss there does not move on to the next sentence:
    // the same one starts over at try 1.
    EXPECT_THAT(Play("---+"),
                ElementsAre("le|loup|joue #1", "le|loup|joue #2", "le|loup|joue #3 practice", "le|loup|joue #1"));
    // A cancel uses up no try, so the sentence is shown as try 1 again.
    EXPECT_THAT(Play("x+"), ElementsAre("le|loup|joue #1", "le|loup|joue #1"));

    SetAdaptationParam(Params::showCorrect, false);
    // Replay and the two tries are still set. Without the highlighted showing two misses lead
    // straight back to try 1, and it takes a right answer to reach the second sentence.
    EXPECT_THAT(Play("--++"), ElementsAre("le|loup|joue #1", "le|loup|joue #2", "le|loup|joue #1", "elle|dort #1"));
}

TEST_F(SentenceFormingTrials, AChildWhoBuildsEverySentenceMeetsEachOnceAndTheLevelEnds) {
    SetAdaptationParam(Params::replayWrongTrials, true);
    // The empty line and the note make no sentence, so only two trials are counted.
    const auto adaptation = StartLevel(AdaptationType::SentenceFormingAdaptation,
                                       {"le loup joue | jeu", "", "elle dort*", "; not a sentence"});
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 2);
    EXPECT_EQ(ableChild.Play(*adaptation).size(), 2u);
    EXPECT_EQ(adaptation->GetNextTrial(), nullptr);
}

TEST(SentenceSoundNames, PunctuationGoesAndSpacesBecomeOneJoint) {
    struct Case {
        std::string text;
        std::string joint;
        bool removePunctuation;
        std::string name;
    };
    // Blanks at the ends are dropped, and a run of them, tabs included, becomes one joint. With
    // removePunctuation off the comma and the full stop stay in the name.
    const Case cases[] = {
        {"le loup joue", "_", true, "le_loup_joue"},
        {" Where  is\tthe cat?! ", "_", true, "Where_is_the_cat"},
        {"Yes, it is.", "_", false, "Yes,_it_is."},
        {"Yes, it is.", "", true, "Yesitis"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SentenceFormingAdaptation::GetNormalizedSoundName(c.text, c.joint, c.removePunctuation), c.name)
            << c.text;
}

}
}
