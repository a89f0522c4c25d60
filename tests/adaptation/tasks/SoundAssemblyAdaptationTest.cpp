/*
 * Checks how a learner's progress in putting words together from sounds is stored, read and moved
 * on. The record holds a phase, two counts of right answers and a pause; a level takes it from the
 * learner's settings at its start and changes it as trials finish. Runs of right answers lengthen
 * the pause or move on from whole words to syllables and then to single sounds. The phase decides
 * how SoundParts cuts a word's sound. A record must be stored before Start, or the level does not
 * see it.
 */
#include "adaptation/tasks/SoundAssemblyAdaptation.h"
#include "../AdaptationTest.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {
namespace {

using Phase = SoundAssemblyPhase;

TEST(SoundAssemblyRecord, IsTenBytesAndDropsTheRunOfRightAnswersWhenRead) {
    const Bytes stored{0x00, 0x01, 0x05, 0x00, 0x03, 0x00, 0x2C, 0x01, 0x00, 0x00};
    SoundAssemblyProgress progress;
    progress.DeserializeFromBytes(stored);
    EXPECT_EQ(progress.currentPhase, Phase::Syllables);
    EXPECT_EQ(progress.correctAnswersInPhase, 5);
    EXPECT_EQ(progress.correctAnswersInRow, 0);
    EXPECT_EQ(progress.pauseMilliseconds, 300);
    // What is written back differs from what was read only in the run of right answers, which
    // reading has dropped.
    EXPECT_EQ(progress.SerializeToBytes(), (Bytes{0x00, 0x01, 0x05, 0x00, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(SoundAssemblyProgress{}.SerializeToBytes(), (Bytes{0, 0, 0, 0, 0, 0, 100, 0, 0, 0}));
}

/// A record cut short is not read half way, which would mix two states: the child starts a new one.
TEST(SoundAssemblyRecord, AShortRecordGivesANewOneAndNoBytesChangeNothing) {
    SoundAssemblyProgress progress;
    // Both values differ from those of a new record, so a reset can be told from a record left
    // alone.
    progress.currentPhase = Phase::Phonemes;
    progress.pauseMilliseconds = 700;
    progress.DeserializeFromBytes(Bytes{});
    EXPECT_EQ(progress.currentPhase, Phase::Phonemes);
    // The longer cut is a single byte short of a full record and is still refused as a whole.
    for (const Bytes& cut : {Bytes{0x00, 0x02}, Bytes{0x00, 0x02, 0x05, 0x00, 0x03, 0x00, 0x2C, 0x01, 0x00}}) {
        // Set again for each cut, because the one before has already put the phase back to the
        // first.
        progress.currentPhase = Phase::Phonemes;
        progress.DeserializeFromBytes(cut);
        EXPECT_EQ(progress.currentPhase, Phase::WholeWords);
        EXPECT_EQ(progress.correctAnswersInPhase, 0);
        EXPECT_EQ(progress.pauseMilliseconds, 100);
    }
}

class SoundAssemblyTrials : public AdaptationTest {
protected:
    using Params = SoundAssemblyAdaptationParams;

    // Without content the level gets twenty groups of the same two words. The longest test run on
    // them takes eleven answers, so the level cannot end too soon. The list is taken by value
    // because it is filled here.
    std::shared_ptr<SoundAssemblyAdaptation> Start(std::vector<std::string> content = {}) {
        if (content.empty())
            for (int group = 0; group < 20; ++group)
                content.insert(content.end(), {"group:", R"(kala sound="kala|ka-la")", R"(talo sound="ta-lo")"});
        return StartLevel<SoundAssemblyAdaptation>(AdaptationType::SoundAssemblyAdaptation, content);
    }

    // Plays whole trials: fetch, answer, finish. An empty answer is enough, as progress follows
    // the result given to TrialFinished. If the level runs out, the assertion leaves this helper
    // but not the test that called it.
    static void Finish(SoundAssemblyAdaptation& adaptation, TrialResult result, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(adaptation.GetNextTrial());
            adaptation.PlayerSelectedAnswer({});
            adaptation.TrialFinished(result, 1);
        }
    }

    Bytes Stored() {
        return PlayerKnowledge::Learner().progress()->GetSetting(ProgressID::SoundAssemblyProgress, Bytes{});
    }
    // Puts a record in place as if an earlier level had left it, without asking for a save to the
    // server.
    void Store(const SoundAssemblyProgress& progress) {
        PlayerKnowledge::Learner().progress()->SetSetting(ProgressID::SoundAssemblyProgress,
                                                          progress.SerializeToBytes(),
                                                          DataChangeImportance::DoesNotTriggerSaveToServer);
    }
};

TEST_F(SoundAssemblyTrials, AWordIsPlayedWholeThenBySyllablesThenBySounds) {
    const auto adaptation = Start();
    struct Case {
        const char* sound;
        Phase phase;
        std::vector<std::string> parts;
    };
    // Before the bar stands the whole word, after it the syllables, split at hyphens. Without a
    // bar the whole word is the syllables joined: ta-lo gives talo. Single sounds are cut letter
    // by letter, and ö must stay one piece although it takes two bytes in UTF-8. A bar with
    // nothing before it does not separate and stays in the text.
    const Case cases[] = {
        {"kala|ka-la", Phase::WholeWords, {"kala"}},
        {"kala|ka-la", Phase::Syllables, {"ka", "la"}},
        {"kala|ka-la", Phase::Phonemes, {"k", "a", "l", "a"}},
        {"ta-lo", Phase::WholeWords, {"talo"}},
        {"ta-lo", Phase::Syllables, {"ta", "lo"}},
        {"pöl-lö", Phase::Phonemes, {"p", "ö", "l", "l", "ö"}},
        {"|a-b", Phase::WholeWords, {"|ab"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adaptation->SoundParts(c.sound, c.phase), c.parts) << c.sound;
}

TEST_F(SoundAssemblyTrials, RightAnswersInARowLengthenThePauseAndMoveToTheNextPhase) {
    auto adaptation = Start();
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::WholeWords);
    EXPECT_EQ(adaptation->Progress().pauseMilliseconds, 100);
    Finish(*adaptation, TrialResult::CorrectOnFirst, 4);
    Finish(*adaptation, TrialResult::Wrong);
    Finish(*adaptation, TrialResult::Skipped);
    // That makes eight right answers in all, but the run was broken after the first four, so the
    // phase stands. The next answer is the fifth in a row and changes it.
    Finish(*adaptation, TrialResult::CorrectOnFirst, 4);
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::WholeWords);
    Finish(*adaptation, TrialResult::CorrectOnFirst);
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::Syllables);
    EXPECT_EQ(adaptation->Progress().pauseMilliseconds, 100);
    EXPECT_EQ(adaptation->Progress().correctAnswersInRow, 0);

    SoundAssemblyProgress late;
    late.currentPhase = Phase::Syllables;
    late.pauseMilliseconds = 900;
    Store(late);
    adaptation = Start();
    // Three in a row add 100 to the pause and start the run again.
    Finish(*adaptation, TrialResult::CorrectOnFirst, 3);
    EXPECT_EQ(adaptation->Progress().pauseMilliseconds, 1000);
    EXPECT_EQ(adaptation->Progress().correctAnswersInRow, 0);
    // At 1000 three in a row no longer restart the run. Four leave the phase alone; the fifth
    // moves on to single sounds, which begin with a pause of 50.
    Finish(*adaptation, TrialResult::CorrectOnFirst, 4);
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::Syllables);
    Finish(*adaptation, TrialResult::CorrectOnFirst);
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::Phonemes);
    EXPECT_EQ(adaptation->Progress().pauseMilliseconds, 50);
}

/// Over a restart the phase, the pause and the count in the phase are kept; the run of right answers is not.
TEST_F(SoundAssemblyTrials, TheProgressIsKeptFromLevelToLevelUnlessTheLevelSkipsIt) {
    auto adaptation = Start();
    // Five answers end the first phase, and the other two count in the new one.
    Finish(*adaptation, TrialResult::CorrectOnFirst, 7);
    adaptation->EndAdaptation(nullptr, LevelResult::Passed);
    // The stored record still holds the run of two; it is lost only when the next level reads the
    // record.
    EXPECT_EQ(Stored(), (Bytes{0, 1, 2, 0, 2, 0, 100, 0, 0, 0}));
    adaptation = Start();
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::Syllables);
    EXPECT_EQ(adaptation->Progress().correctAnswersInPhase, 2);
    EXPECT_EQ(adaptation->Progress().correctAnswersInRow, 0);

    SetAdaptationParam(Params::skipAdaptation, true);
    adaptation = Start();
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::WholeWords);
    // Six in a row would change the phase if the level adapted. Skipping begins with the first
    // phase, not the stored one, and leaves the stored record as it was.
    Finish(*adaptation, TrialResult::CorrectOnFirst, 6);
    EXPECT_EQ(adaptation->Progress().currentPhase, Phase::WholeWords);
    adaptation->EndAdaptation(nullptr, LevelResult::Passed);
    EXPECT_EQ(Stored(), (Bytes{0, 1, 2, 0, 2, 0, 100, 0, 0, 0}));
    // Such a level plays the sound as it is written, even when asked for single sounds.
    EXPECT_EQ(adaptation->SoundParts("kala|ka-la", Phase::Phonemes), std::vector<std::string>{"kala|ka-la"});
}

/// Every occurrence of a group asks for the same word, and an empty group is left out rather than asked.
TEST_F(SoundAssemblyTrials, RepeatedGroupsKeepTheirTargetAndEmptyOnesAreLeftOut) {
    SetAdaptationParam(Params::itemOccurs, 3);
    SetAdaptationParam(Params::fixedOrder, true);
    harness.AllowError("no pictures");
    const auto adaptation = Start(
        {"group:", "group:", R"(kala sound="kala|ka-la")", R"(muna sound="muna|mu-na")", R"(sika sound="sika|si-ka")"});
    // The first group has no words and makes no trial; the second occurs three times.
    EXPECT_EQ(adaptation->GetTrialsLeft(true), 3);
    // The miss in the middle shows that a wrong answer does not change the word asked for either.
    const std::vector<TrialPtr> trials = Play(*adaptation, "+-+");
    ASSERT_EQ(trials.size(), 3u);
    const std::vector<std::string> targets = Targets(trials);
    // Which of the three words is chosen is not assumed, so the targets are compared with each
    // other and not with a name.
    EXPECT_EQ(targets[0], targets[1]);
    EXPECT_EQ(targets[1], targets[2]);
    for (const TrialPtr& trial : trials) {
        EXPECT_EQ(trial->items.size(), 3u);
        EXPECT_EQ(std::ranges::count_if(trial->items, [](const TrialItemPtr& item) { return item->IsTarget(); }), 1);
        EXPECT_EQ(trial->items[0]->RichText(), "");
    }
    EXPECT_FALSE(adaptation->GetNextTrial());
}

}
}
