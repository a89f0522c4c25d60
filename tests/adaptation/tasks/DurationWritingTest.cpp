/*
 * Starts the writing level on lines of word pairs and checks the trials that each pair turns into,
 * one for the short word and one for the long. Pictures are looked up in a small resource list
 * that the fixture sets up before the level starts. The place in the content is kept in the
 * learner's progress, not in the level, so a second level started in the same test goes on from
 * where the first one stopped.
 */
#include "../AdaptationTest.h"
#include "adaptation/AuditoryDurationHistory.h"
#include "adaptation/tasks/AuditoryDurationWritingAdaptation.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

class DurationWriting : public AdaptationTest {
protected:
    // Two pictures lie in the folder that Start chooses and one lies outside it, which lets a test
    // tell a picture in the wrong folder from one that is found.
    DurationWriting() { UseFiles({{"resources.txt", "pictures/fire.png\npictures/customs.png\nicons/kuka.png"}}); }

    // The image folder must be set before the level is built. The cast is unchecked and holds
    // because the same call asks for exactly this type of adaptation.
    std::shared_ptr<AuditoryDurationWritingAdaptation> Start(const std::vector<std::string>& content) {
        settings.trialSettings.imageFolder = "pictures";
        return std::static_pointer_cast<AuditoryDurationWritingAdaptation>(
            StartLevel(AdaptationType::AuditoryDurationWritingAdaptation, content));
    }
    static PlayerProgress& Progress() { return *PlayerKnowledge::Learner().progress(); }
    static int Index() { return Progress().GetSetting<int>(ProgressID::AuditoryDurationWritingAdaptationIndex, 0); }

    /// The texts of the trial's items of that type, in the order of the word.
    static std::vector<std::string> OfType(const Trial& trial, ItemType type) {
        std::vector<std::string> texts;
        for (const TrialItemPtr& item : trial.items)
            if (item->itemType == type) texts.push_back(item->RichText());
        // Sorting makes the result alphabetical whatever order the trial has, so "tuli" is
        // compared as i, l, t, u.
        std::ranges::sort(texts);
        return texts;
    }
};

TEST_F(DurationWriting, EachPairGivesTheShortWordAndThenTheLongWordWithTheRightLengthOfLetter) {
    // The letters are compared as lower-case text, so the case is fixed before the level builds
    // its trials.
    Progress().SetSetting(ProgressID::letterCase, ItemCase::LowerCase);
    // The same pair is given in both orders, once with a space and once with a tab between the
    // words. The short word must come first either way.
    for (const std::string& line : {"tulli(customs) tuli(fire)", "tuli(fire)\ttulli(customs)"}) {
        SCOPED_TRACE(line);
        const auto adaptation = Start({"; a comment", "", line});
        const std::vector<TrialPtr>& trials = adaptation->ContentToShow();
        ASSERT_EQ(trials.size(), 2u);
        const Trial& shortTrial = *trials[0];
        const Trial& longTrial = *trials[1];
        EXPECT_EQ(shortTrial.firstTarget()->RichText(), "tuli");
        EXPECT_EQ(shortTrial.firstTarget()->image, "pictures/fire.png");
        EXPECT_EQ(OfType(shortTrial, ItemType::SELECTION), (std::vector<std::string>{"i", "l", "t", "u"}));
        // Only the letter whose length differs gets a wrong partner. A doubled letter is a single
        // item, so "tuli" offers "ll" beside its l, and "tulli" offers "l" beside its ll.
        EXPECT_EQ(OfType(shortTrial, ItemType::DISTRACTOR), (std::vector<std::string>{"ll"}));
        EXPECT_EQ(longTrial.firstTarget()->RichText(), "tulli");
        EXPECT_EQ(longTrial.firstTarget()->image, "pictures/customs.png");
        EXPECT_EQ(OfType(longTrial, ItemType::SELECTION), (std::vector<std::string>{"i", "ll", "t", "u"}));
        EXPECT_EQ(OfType(longTrial, ItemType::DISTRACTOR), (std::vector<std::string>{"l"}));
        // The long word's trial ends by naming the short one, which is no answer.
        EXPECT_EQ(OfType(longTrial, ItemType::INSTRUCTION), (std::vector<std::string>{"tuli"}));
        EXPECT_TRUE(OfType(shortTrial, ItemType::INSTRUCTION).empty());
    }
}

TEST_F(DurationWriting, AWordWhosePictureTheFolderLacksIsWrittenWithoutOne) {
    // "kuka" has a picture, but in another folder; "kukka" has none at all.
    const auto adaptation = Start({"kuka kukka", "tuli(Fire) tulli"});
    const std::vector<TrialPtr>& trials = adaptation->ContentToShow();
    ASSERT_EQ(trials.size(), 4u);
    EXPECT_EQ(trials[0]->firstTarget()->image, "");
    EXPECT_EQ(trials[1]->firstTarget()->image, "");
    // The picture name matches whatever its case, as "Fire" finds fire.png. The word "tulli" has
    // no name in parentheses here and gets no picture, although customs.png is in the folder.
    EXPECT_EQ(trials[2]->firstTarget()->image, "pictures/fire.png");
    EXPECT_EQ(trials[3]->firstTarget()->image, "");
}

TEST_F(DurationWriting, AMalformedLineIsLoggedAndLeftOut) {
    // The first four lines fail in turn for a single word, an unclosed parenthesis, a picture
    // without a word, and a closing parenthesis without an opening one. Empty parentheses are
    // accepted, so the last two lines give four trials.
    const auto adaptation =
        Start({"tuli", "tuli(fire tulli(customs)", "(fire) tulli", "tuli) tulli", "uni uuni", "kuka() kukka"});
    ASSERT_EQ(adaptation->ContentToShow().size(), 4u);
    EXPECT_EQ(adaptation->ContentToShow()[0]->firstTarget()->name, "uni");
    EXPECT_EQ(adaptation->ContentToShow()[2]->firstTarget()->name, "kuka");
}

TEST_F(DurationWriting, TheChildGoesOnInOrderFromLevelToLevelAndThenAtRandomWithoutTheEndSound) {
    SetAdaptationParam(AuditoryDurationWritingAdaptationParams::endInstructionSound, "length");
    const std::vector<std::string> content{"uni uuni", "mato matto"};
    const auto first = Start(content);
    const std::vector<TrialPtr> played = Play(*first, "+-+");
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0]->firstTarget()->name, "uni");
    EXPECT_EQ(played[1]->firstTarget()->name, "uuni");
    EXPECT_EQ(played[2]->firstTarget()->name, "uuni"); // a wrong answer keeps the child where it was
    // Two pairs make four trials: uni, uuni, mato, matto. The index goes from 0 to 1, stays there
    // on the wrong answer, and reaches 2, which is where the next level begins.
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(AuditoryDurationHistory::GetAnswerHistory(), (std::vector<bool>{true, false, true}));

    const auto next = Start(content);
    const std::vector<TrialPtr> more = Play(*next, "++++++");
    EXPECT_EQ(more[0]->firstTarget()->name, "mato");
    EXPECT_EQ(more[1]->firstTarget()->name, "matto");
    // The trial for "matto" is a long word's, so it has an instruction item that can carry the end
    // sound.
    const auto instruction = std::ranges::find(more[1]->items, ItemType::INSTRUCTION, &TrialItem::itemType);
    ASSERT_NE(instruction, more[1]->items.end());
    EXPECT_EQ((*instruction)->presetSoundName, "length");
    // Index 4 is past the last of the four trials, so everything from the third trial of this
    // level on is drawn at random and must have no sound on its instruction.
    for (size_t trial = 2; trial < more.size(); ++trial)
        for (const TrialItemPtr& item : more[trial]->items)
            if (item->itemType == ItemType::INSTRUCTION) EXPECT_FALSE(item->presetSoundName);
    // The index is not held at the content's length: it started at 2 and six right answers bring
    // it to 8. The history also counts the wrong answer, hence nine entries.
    EXPECT_EQ(Index(), 8);
    EXPECT_EQ(AuditoryDurationHistory::GetAnswerHistory().size(), 9u);
}

}
}
