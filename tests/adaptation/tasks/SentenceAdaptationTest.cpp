#include "adaptation/tasks/SentenceAdaptation.h"
#include "../AdaptationTest.h"
#include "adaptation/tasks/SentenceFormingAdaptation.h"

namespace WendraGame {
namespace {

/// What the game was given in one trial: its sentence, its try count, and "practice" for a highlighted showing.
std::string Shown(const Trial& trial, const std::string& text) {
    return text + " #" + std::to_string(trial.tryCount) +
           (trial.practiceTrial && trial.highLightCorrect ? " practice" : "");
}

class SentenceTrials : public AdaptationTest {
protected:
    using Params = SentenceAdaptationParams;

    /// Each trial handed out, answered as the marks say ("+", "-" or "x"), and the trials left after each.
    std::vector<std::string> Play(std::string_view marks) {
        const auto adaptation = StartLevel(AdaptationType::SentenceAdaptation,
                                           {"Mark the third* word!", "; a note", "  ", "Mistake* make it right."});
        std::vector<std::string> asked;
        for (const TrialPtr& trial : AdaptationTest::Play(*adaptation, marks)) {
            EXPECT_EQ(trial->items.size(), 1u);
            asked.push_back(Shown(*trial, trial->items[0]->RichText()));
        }
        left = adaptation->GetTrialsLeft(true);
        return asked;
    }

    int left = 0;
};

TEST_F(SentenceTrials, WithoutRepeatsEveryLineIsShownOnceWhateverTheAnswer) {
    SetAdaptationParam(Params::fixedOrder, true);
    EXPECT_THAT(Play("-+"), ElementsAre("Mark the third* word! #1", "Mistake* make it right. #1"));
    EXPECT_EQ(left, 0);
}

TEST_F(SentenceTrials, AMissedLineStaysUntilItsTriesAreSpentAndIsThenShownHighlightedOnce) {
    SetAdaptationParam(Params::fixedOrder, true);
    SetAdaptationParam(Params::repeatWrongTrials, true);
    SetAdaptationParam(Params::tries, 1);
    EXPECT_THAT(Play("--+"), ElementsAre("Mark the third* word! #1", "Mark the third* word! #2 practice",
                                         "Mistake* make it right. #1"));
    EXPECT_THAT(Play("-"), ElementsAre("Mark the third* word! #1"));
    EXPECT_EQ(left, 2) << "a retry does not shorten the count";

    SetAdaptationParam(Params::tries, 3);
    EXPECT_THAT(Play("----+"),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2", "Mark the third* word! #3",
                            "Mark the third* word! #4 practice", "Mistake* make it right. #1"));
    EXPECT_THAT(Play("-x+"),
                ElementsAre("Mark the third* word! #1", "Mark the third* word! #2", "Mark the third* word! #1"))
        << "a cancelled trial brings its line back with fresh tries";
}

TEST_F(SentenceTrials, ASentenceIsSilentUnlessTheLevelPlaysItemSounds) {
    const TrialPtr trial = StartLevel(AdaptationType::SentenceAdaptation, {"One space!"})->GetNextTrial();
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->items[0]->presetSoundName, "");
    EXPECT_FALSE(trial->items[0]->HasItemSound());
}

TEST_F(SentenceTrials, ALevelWithoutSentencesHasNoTrial) {
    EXPECT_EQ(StartLevel(AdaptationType::SentenceAdaptation, {"; only a note"})->GetNextTrial(), nullptr);
}

class SentenceFormingTrials : public AdaptationTest {
protected:
    using Params = SentenceFormingAdaptationParams;

    void SetUp() override {
        SetAdaptationParam(Params::fixedOrder, true);
        SetAdaptationParam(Params::fixedOrderItems, true);
        settings.moduleSettings.gameModule = IngameModule::SentenceForming;
    }

    std::vector<std::string> Play(std::string_view marks) {
        const auto adaptation =
            StartLevel(AdaptationType::SentenceFormingAdaptation, {"le loup joue | jeu", "elle dort*"});
        std::vector<std::string> asked;
        for (const TrialPtr& trial : AdaptationTest::Play(*adaptation, marks))
            asked.push_back(Shown(*trial, Model(*trial)));
        return asked;
    }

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
    EXPECT_THAT(kinds, ElementsAre("le:SELECTION:0", "loup:SELECTION:1", "joue:SELECTION:2", "jeu:DISTRACTOR:-1",
                                   "le|loup|joue:MODEL:-1"));
    EXPECT_TRUE(first->isMultipleChoice);
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    const TrialPtr second = adaptation->GetNextTrial();
    EXPECT_EQ(Model(*second), "elle|dort") << "a word given in advance is part of the sentence";
    EXPECT_EQ(second->items[1]->itemType, ItemType::PREVIEW);
}

TEST_F(SentenceFormingTrials, SpentTriesEndInAHighlightedShowingOrStartOver) {
    EXPECT_THAT(Play("-+"), ElementsAre("le|loup|joue #1", "elle|dort #1")) << "by default a wrong answer moves on";

    SetAdaptationParam(Params::replayWrongTrials, true);
    SetAdaptationParam(Params::tries, 2);
    EXPECT_THAT(Play("---+"),
                ElementsAre("le|loup|joue #1", "le|loup|joue #2", "le|loup|joue #3 practice", "le|loup|joue #1"));
    EXPECT_THAT(Play("x+"), ElementsAre("le|loup|joue #1", "le|loup|joue #1"));

    SetAdaptationParam(Params::showCorrect, false);
    EXPECT_THAT(Play("--++"), ElementsAre("le|loup|joue #1", "le|loup|joue #2", "le|loup|joue #1", "elle|dort #1"));
}

TEST_F(SentenceFormingTrials, AChildWhoBuildsEverySentenceMeetsEachOnceAndTheLevelEnds) {
    SetAdaptationParam(Params::replayWrongTrials, true);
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
