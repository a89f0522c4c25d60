/*
 * Plays levels of the syllable fluency and the sound duration adaptations and checks what they
 * draw, store and report. A test prepares the learner's knowledge, settings or mini-logs first and
 * then starts a level through its fixture. From there control alternates between GetNextTrial,
 * which fills the practised set and draws a trial, and TrialFinished, which takes the answer and
 * drops a learned item. Loops that wait for a certain target rely on the draws reaching it.
 */
#include "../AdaptationTest.h"
#include "adaptation/AuditoryDurationHistory.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "adaptation/tasks/AuditoryDurationAdaptation.h"
#include "adaptation/tasks/PimoraFluencyAdaptation.h"
#include "content/GameLevels.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

#include <set>

namespace WendraGame {
namespace {

using testing::SizeIs;

/// Different syllables of a consonant and a vowel.
std::vector<std::string> Syllables(int count) {
    std::vector<std::string> syllables;
    // The vowel runs fastest: sa, se, si, so, su, sy, na and so on, so index 12 is "la" and index
    // 20 is "mi". 11 consonants and 6 vowels give at most 66 syllables; a larger count gets just
    // those.
    for (const char consonant : std::string_view("snlmtkrpvhj"))
        for (const char vowel : std::string_view("aeiouy"))
            if (std::ssize(syllables) < count) syllables.push_back({consonant, vowel});
    return syllables;
}

// An item that is not in the list gives the list's size, one past the last index.
int PositionOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::ranges::find(list, item) - list.begin());
}

class SyllableFluency : public AdaptationTest {
protected:
    std::shared_ptr<PimoraFluencyAdaptation> Start(std::vector<std::string> content) {
        return StartLevel<PimoraFluencyAdaptation>(AdaptationType::PimoraFluencyAdaptation, std::move(content));
    }

    /// A played level of the mini-logs, with one trial for each time, in seconds; each answered right or not.
    static std::shared_ptr<ProtoMiniLog> Log(const std::string& level, const std::vector<float>& times,
                                             float correctShare = 1) {
        // Shared by all calls, so a log starts later than any log made before it. The order of the
        // Log calls is therefore the order of play, which decides what counts as the last level.
        static int64_t started = 0;
        auto log = std::make_shared<ProtoMiniLog>();
        log->levelName = level;
        log->startDate = ++started * 60'000;
        for (size_t i = 0; i < times.size(); ++i) {
            ProtoMiniLogTrial& trial = log->trials.emplace_back();
            trial.trialSelectableTime = times[i];
            trial.trialTime = times[i];
            // The share is rounded up to whole trials, with the right answers first: 0.8 of five
            // trials marks indices 0 to 3 right and the last wrong; 0.95 of two marks both right,
            // because 1 is below 1.9.
            trial.answerWasCorrect = static_cast<float>(i) < correctShare * static_cast<float>(times.size());
        }
        return log;
    }
    static void Keep(const std::shared_ptr<ProtoMiniLog>& log) {
        PlayerKnowledge::Learner().MiniLogs()->SaveMiniLog(log);
    }

    /// The kinds of message that the level's end leaves for the summary.
    std::vector<LevelFeedbackID> EndWith(const ProtoMiniLog& log) {
        const auto adaptation = Start({"sa"});
        adaptation->EndAdaptation(&log, LevelResult::Passed);
        std::vector<LevelFeedbackID> ids;
        for (const LevelFeedback& feedback : adaptation->TakeLevelFeedback())
            ids.push_back(feedback.id);
        return ids;
    }
};

TEST_F(SyllableFluency, TheSetOfSyllablesPractisedStartsAfterThoseKnownAndIsRefilledWhenOneIsLearned) {
    const std::vector<std::string> content = Syllables(30);
    // A knowledge of 30 counts as known and 29 is one right answer short of it, so the set has to
    // begin at index 12.
    Know({content.begin(), content.begin() + 12}, 30);
    Know({content[12]}, 29);
    const auto adaptation = Start(content);
    ASSERT_TRUE(adaptation->GetNextTrial());
    // The set holds eight syllables, here indices 12 to 19. The 20 below is the first index after
    // it: 12 known plus 8 in practice.
    EXPECT_EQ(adaptation->CurrentlyLearning().entries,
              std::vector<std::string>(content.begin() + 12, content.begin() + 20));
    EXPECT_EQ(adaptation->minimumSyllableNumber(), 20);

    // Every default trial asks a syllable of the set among one lookalike; a right answer to the 13th makes it known.
    while (adaptation->activeTrial->firstTarget()->name != content[12]) {
        EXPECT_THAT(adaptation->activeTrial->items, SizeIs(2));
        adaptation->TrialFinished(TrialResult::Wrong, 1);
        ASSERT_TRUE(adaptation->GetNextTrial());
    }
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    EXPECT_EQ(KnowledgeOf(content[12]), 30);
    // The learned syllable leaves in TrialFinished, but its place is filled only by the next
    // GetNextTrial, so the size of seven has to be checked between the two calls. The newcomer
    // goes to the back.
    EXPECT_THAT(adaptation->CurrentlyLearning().entries, SizeIs(7));
    ASSERT_TRUE(adaptation->GetNextTrial());
    EXPECT_EQ(adaptation->CurrentlyLearning().entries.back(), content[20]);
}

TEST_F(SyllableFluency, WhenEverySyllableIsKnownTheSetFillsWithRandomOnes) {
    Know({"sa", "si", "su"}, 30);
    const auto adaptation = Start({"sa", "si", "su"});
    ASSERT_TRUE(adaptation->GetNextTrial());
    // Three syllables cannot fill eight places without repeats, so here the set holds some of them
    // more than once.
    EXPECT_THAT(adaptation->CurrentlyLearning().entries, SizeIs(8));
    EXPECT_THAT(adaptation->CurrentlyLearning().entries, Each(testing::AnyOf("sa", "si", "su")));
}

TEST_F(SyllableFluency, EasyTrialsComeFromTheStartOfTheListAndHardOnesFromWhereTheChildIsWithTwoLookalikes) {
    const std::vector<std::string> content = Syllables(50);
    Know({content.begin(), content.begin() + 12}, 30);
    const auto adaptation = Start(content);
    ASSERT_TRUE(adaptation->GetNextTrial());
    ASSERT_EQ(adaptation->minimumSyllableNumber(), 20);
    adaptation->TrialFinished(TrialResult::Wrong, 1);

    std::set<int> easy, hard;
    for (int i = 0; i < 200; ++i) {
        adaptation->preferredTrialDifficulty = i % 2 ? TrialDifficulty::HARD : TrialDifficulty::EASY;
        ASSERT_TRUE(adaptation->GetNextTrial());
        const Trial& trial = *adaptation->activeTrial;
        (i % 2 ? hard : easy).insert(PositionOf(content, trial.firstTarget()->name));
        EXPECT_THAT(trial.items, SizeIs(i % 2 ? 3 : 2));
        adaptation->TrialFinished(TrialResult::Wrong, 1);
    }
    // The set is sorted, so its ends are the lowest and highest index drawn. Hard trials have at
    // most the 30 indices from 20 to 49; more than 20 different ones show that they are not tied
    // to the eight in practice.
    EXPECT_EQ(*easy.begin(), 0);
    EXPECT_EQ(*easy.rbegin(), 4);
    EXPECT_GE(*hard.begin(), 20);
    EXPECT_GT(hard.size(), 20u);
}

TEST_F(SyllableFluency, TheLevelCountsItsTrialsAndAnEmptyListGivesNone) {
    settings.adaptationSettings.trialCount = 3;
    settings.adaptationSettings.CountOnlyCorrectTrialsForLevelEnding = true;
    const auto adaptation = Start({"ka, ke", "ko"});
    // Only right answers count towards the three: the third "+" is the sixth mark, so six trials
    // are played.
    EXPECT_EQ(Play(*adaptation, "x-+-++").size(), 6u);
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
    // The line "ka, ke" is one entry whose knowledge is kept under its first syllable, so the
    // three right answers add up over "ka" and "ko" alone.
    EXPECT_EQ(KnowledgeOf("ka") + KnowledgeOf("ko"), 3);

    // A list with nothing to read is reported and gives no trial, in place of a draw from nothing.
    const auto empty = Start({"", " , ka"});
    // The second line has "ka" after its comma, yet it is left out as well, since the place before
    // the comma is blank.
    EXPECT_EQ(harness.CountLogged("The syllable line \"\" has no syllable; it is left out"), 1);
    EXPECT_EQ(harness.CountLogged("The syllable line \" , ka\" has no syllable; it is left out"), 1);
    EXPECT_FALSE(empty->GetNextTrial());
    EXPECT_EQ(harness.CountLogged("The level has no syllables to read"), 1);
}

TEST_F(SyllableFluency, TheSummaryJudgesTheSpeedAgainstTheLastLevelOfTheSameKind) {
    using enum LevelFeedbackID;
    // The first level of its kind is measured against a long time.
    EXPECT_THAT(EndWith(*Log("Fluency:Syllables", {2, 3})), ElementsAre(GoodSpeed));
    EXPECT_THAT(EndWith(*Log("Fluency:Syllables", {})), testing::IsEmpty());

    // Noted before SetInstance, so that the end of the test can clear the instance if there was
    // none before.
    const bool hadLevels = GameLevels::Exists();
    auto levels = std::make_unique<GameLevels>();
    UseFiles({{"games/test.levels.yaml", "templates:\n  Fluent: {adaptation: PimoraFluencyAdaptation}\n"
                                         "  Other: {adaptation: PseudoRandomAdaptation}\n"}});
    levels->Load("#Fluency:Syllables\ntemplate: Fluent\n#Words:Other\ntemplate: Other\n", "test.txt");
    GameLevels::SetInstance(std::move(levels));
    Keep(Log("Fluency:Syllables", {1, 3}));
    // These two later logs of 9 s must not become the reference: one names a level that is not
    // among those loaded, the other a level with a different adaptation. Measured against 9 s, an
    // average of 2.6 s would not be slow.
    Keep(Log("Fluency:Gone", {9, 9}));
    Keep(Log("Words:Other", {9, 9}));
    // The reference is an average of 2 s; a trial of 60 s or more adds no time but counts.
    const struct {
        // Against 2 s, an average of 2.4 s draws no message and 2.6 s is slow: with all answers
        // right it brings MoreSpeed, with four of five right NoRush. In the last case the average
        // is 3.8 / 2 = 1.9 s, as 65 s adds nothing but counts as a trial.
        std::vector<float> times;
        float correct;
        std::vector<LevelFeedbackID> expected;
    } cases[] = {
        {{1.9f, 1.9f}, 1, {GoodSpeed}},
        {{2.6f, 2.6f}, 0.95f, {MoreSpeed}},
        {{2.6f, 2.6f, 2.6f, 2.6f, 2.6f}, 0.8f, {NoRush}},
        {{2.4f, 2.4f}, 1, {}},
        {{3.8f, 65}, 1, {GoodSpeed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times.size());
        // Only the last case is kept, so the reference stays at 2 s for the earlier ones. Without
        // the passing over, the last would be measured against its own 1.9 s.
        const auto log = Log("Fluency:Syllables", c.times, c.correct);
        // The level's own record, once it is kept, is passed over.
        if (&c == &cases[std::size(cases) - 1]) Keep(log);
        EXPECT_EQ(EndWith(*log), c.expected);
    }
    if (!hadLevels) GameLevels::SetInstance(nullptr);
}

class Duration : public AdaptationTest {
protected:
    std::shared_ptr<AuditoryDurationAdaptation> Start(std::vector<std::string> content) {
        return StartLevel<AuditoryDurationAdaptation>(AdaptationType::AuditoryDurationAdaptation, std::move(content));
    }
    static std::vector<bool> StoredHistory() {
        return PlayerKnowledge::Learner().progress()->GetSetting<std::vector<bool>>(
            ProgressID::AuditoryDurationAnswerHistory);
    }
};

TEST_F(Duration, EachTrialIsAWordAndItsTwinWithOneSoundLongOrShort) {
    const auto adaptation = Start({"tu-li", "tuu-li", "ku-ka", "kuk-ka"});
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(adaptation->GetNextTrial());
        const Trial& trial = *adaptation->activeTrial;
        ASSERT_THAT(trial.items, SizeIs(2));
        const TrialItemPtr target = trial.firstTarget();
        const TrialItemPtr twin = trial.GetDistractors().at(0);
        // The dashes go first because a doubled letter moves the syllable border: "ku-ka" and
        // "kuk-ka" become "kuka" and "kukka", which differ in one doubled letter.
        EXPECT_TRUE(FinnishWordDistractorGenerator::isDoubleLetterDistractor(StripDashes(target->name),
                                                                             StripDashes(twin->name)))
            << target->name << " " << twin->name;
        EXPECT_EQ(target->RichText(), Text::Replace(target->name, "-", "·"));
        EXPECT_EQ(twin->RichText(), Text::Replace(twin->name, "-", "·"));
        EXPECT_FALSE(twin->HasItemSound());
        adaptation->TrialFinished(TrialResult::Wrong, 1);
    }

    PlayerKnowledge::Learner().progress()->SetSetting(ProgressID::syllablesEnabledSetting, false);
    const auto unmarked = Start({"tu-li"});
    ASSERT_TRUE(unmarked->GetNextTrial());
    EXPECT_EQ(unmarked->activeTrial->firstTarget()->name, "tuli");
    EXPECT_EQ(unmarked->activeTrial->firstTarget()->RichText(), "tuli");
}

TEST_F(Duration, TheWordsPractisedAreTheFirstUnknownOnesAndALearnedWordMakesRoomForTheNext) {
    Know({"kivi"});
    Know({"tuli"}, 4);
    const auto adaptation = Start({"tuli", "kivi", "uni", "mato", "kisa", "palo"});
    ASSERT_TRUE(adaptation->GetNextTrial());
    EXPECT_EQ(adaptation->PotentialWords().entries, (std::vector<std::string>{"tuli", "uni", "mato", "kisa"}));
    // "kivi" at index 1 is known and passed over, so the four words in practice end at index 4 and
    // "palo" at 5 comes next.
    EXPECT_EQ(adaptation->minimumWordIndex(), 5);
    while (adaptation->activeTrial->firstTarget()->name != "tuli") {
        adaptation->TrialFinished(TrialResult::Wrong, 1);
        ASSERT_TRUE(adaptation->GetNextTrial());
    }
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    EXPECT_EQ(adaptation->PotentialWords().entries, (std::vector<std::string>{"uni", "mato", "kisa"}));
    ASSERT_TRUE(adaptation->GetNextTrial());
    EXPECT_EQ(adaptation->PotentialWords().entries, (std::vector<std::string>{"uni", "mato", "kisa", "palo"}));

    const auto two = Start({"kuka", "kukka"});
    ASSERT_TRUE(two->GetNextTrial());
    EXPECT_THAT(two->PotentialWords().entries, SizeIs(4));
    EXPECT_EQ(
        std::vector<std::string>(two->PotentialWords().entries.begin(), two->PotentialWords().entries.begin() + 2),
        (std::vector<std::string>{"kuka", "kukka"}));
}

TEST_F(Duration, EveryAnswerJoinsTheHistoryOfTheNewestTwentyAndCountsATrial) {
    // One answer more than the history holds: a stored list that is too long is cut to 20 when it
    // is read.
    PlayerKnowledge::Learner().progress()->SetSetting(ProgressID::AuditoryDurationAnswerHistory,
                                                      std::vector<bool>(21, false));
    EXPECT_THAT(AuditoryDurationHistory::GetAnswerHistory(), SizeIs(20));
    settings.adaptationSettings.trialCount = 30;
    const auto adaptation = Start({"mato", "matto"});
    EXPECT_EQ(Play(*adaptation, "+x++-").size(), 5u);
    // The "x" neither counts nor joins the history, so four of the five trials are taken from 30.
    // Their answers push out four old ones and leave 16 of the 20.
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 26);
    std::vector<bool> expected(16, false);
    expected.insert(expected.end(), {true, true, true, false});
    EXPECT_EQ(StoredHistory(), expected);
    Play(*adaptation, std::string(25, '+'));
    EXPECT_EQ(StoredHistory(), std::vector<bool>(20, true));
}

/// Nothing to hear is reported and gives no trial, in place of a draw from nothing.
TEST_F(Duration, ALevelWithoutWordsIsReportedAndGivesNoTrial) {
    const auto adaptation = Start({"", "  "});
    EXPECT_EQ(harness.CountLogged("The level has an empty line where a word should be; it is left out"), 2);
    EXPECT_FALSE(adaptation->GetNextTrial());
    EXPECT_EQ(harness.CountLogged("The level has no words to hear"), 1);
}

}
}
