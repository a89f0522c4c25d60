/*
 * Checks how the flashing words level chooses a word length, sets the time a word stays visible,
 * and keeps both in a small byte record for each content. A new child first gets four measuring
 * trials, whose reaction times give the starting time; after that, pairs of answers shorten or
 * lengthen it. Ending the level writes the record, and the next level reads it back when it
 * starts. The tests therefore store a record or set parameters first, start the level, play
 * answers, and then look at the time or the stored bytes.
 */
#include "../AdaptationTest.h"

#include "adaptation/tasks/FlashingWordsAdaptation.h"
#include "data/LearningRecords.h"
#include "player/Player.h"
#include "player/records/PlayerProgress.h"

#include <bit>
#include <cmath>

namespace WendraGame {

namespace {

using Params = FlashingWordsAdaptationParams;

/// Words of three to six letters in two categories, and a third category without words.
constexpr const char* CONTENT = R"(; animals and food
animal | caption="Animals, all", icon=emoji/dog-face
food | caption=Food, icon=emoji/red-apple
none | caption=Nothing, icon=WRONG
[animal]
cat
dog
bear
goat
horse
rabbit
[food]
pie
jam
cake
pear
bread
# a comment among the words
carrot
)";

/// The trial time a counted level needs.
ProtoMiniLog LevelOf(float seconds) {
    ProtoMiniLog log;
    // A single trial carries all the seconds, which is enough to put a level above or below the
    // least time at which its result is saved.
    log.trials.push_back({.trialTime = seconds});
    return log;
}

}

TEST(FlashingWordsRecord, IsTwentyOneLittleEndianBytesAndReadsBackBitForBit) {
    FlashingWordsProgress fresh;
    EXPECT_EQ(fresh.SerializeToBytes(), Bytes(21, 0));

    FlashingWordsProgress written;
    written.currentPresentationTime = 0.1f;
    // The assignment goes through the returned reference and replaces the whole struct, so the
    // word length has to be given again inside it.
    written.GetContentProgress(4) = {
        .wordLength = 4, .levelsPlayed = 7, .bestResult = 0.035f, .levelsWithoutNewRecord = 2};
    Bytes bytes = written.SerializeToBytes();
    // One version byte and five fields of four bytes make 1 + 5 x 4 = 21.
    ASSERT_EQ(bytes.size(), 21u);
    EXPECT_EQ(ToHex(bytes), "00cdcccc3d0400000007000000295c0f3d02000000");

    bytes[0] = 9; // any version reads as the first
    FlashingWordsProgress read;
    read.DeserializeFromBytes(bytes);
    // Comparing the bits shows that the float passes through the bytes without any rounding, which
    // a comparison with a tolerance would not.
    EXPECT_EQ(std::bit_cast<uint32_t>(read.currentPresentationTime), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(read.CurrentProgress().wordLength, 4);
    EXPECT_EQ(read.CurrentProgress().levelsPlayed, 7);
    EXPECT_EQ(std::bit_cast<uint32_t>(read.CurrentProgress().bestResult), std::bit_cast<uint32_t>(0.035f));
    EXPECT_EQ(read.CurrentProgress().levelsWithoutNewRecord, 2);

    // The same length keeps its counts; another drops them from the record and from the bytes.
    EXPECT_EQ(&read.GetContentProgress(4), &read.CurrentProgress());
    EXPECT_EQ(read.GetContentProgress(4).levelsPlayed, 7);
    EXPECT_EQ(read.GetContentProgress(5).levelsPlayed, 0);
    // Ten hex digits are five bytes, the version and the time, which are skipped here. What
    // follows is the new length 5 and three fields back at zero.
    EXPECT_EQ(ToHex(read.SerializeToBytes()).substr(10), "05000000000000000000000000000000");
}

TEST(FlashingWordsRecord, ATooShortRecordIsReplacedByANewOneNotHalfRead) {
    FlashingWordsProgress record;
    record.currentPresentationTime = 2;
    record.GetContentProgress(3).levelsPlayed = 4;
    const Bytes whole = FlashingWordsProgress().SerializeToBytes();
    // Nine bytes would be enough for the version, the time and the length. The record must still
    // fall back to its defaults as a whole, instead of keeping the old level count beside newly
    // read fields.
    record.DeserializeFromBytes(ByteSpan(whole).first(9));
    EXPECT_EQ(record.currentPresentationTime, 0);
    EXPECT_EQ(record.CurrentProgress().wordLength, 0);
    EXPECT_EQ(record.CurrentProgress().levelsPlayed, 0);

    record.currentPresentationTime = 2;
    record.DeserializeFromBytes({});
    EXPECT_EQ(record.currentPresentationTime, 2) << "no bytes change nothing";
}

class FlashingWords : public AdaptationTest {
protected:
    FlashingWords() {
        UseFiles({{"levels/FlashingWordsContent.txt", CONTENT}});
        // Twenty trials are more than the eight that the longest test here plays.
        settings.adaptationSettings.trialCount = 20;
    }

    std::shared_ptr<FlashingWordsAdaptation> Start() {
        return StartLevel<FlashingWordsAdaptation>(AdaptationType::FlashingWordsAdaptation);
    }

    /// Plays trials for the marks ("+" right at once, "-" wrong, "x" canceled), each answered in that many seconds.
    static void Answer(FlashingWordsAdaptation& adaptation, std::string_view marks, float seconds = 2) {
        // Each round keeps the order that the level relies on: ask for the trial, report the
        // answer, finish the trial. A failed ASSERT leaves only this function, so the calling test
        // goes on after it.
        for (const char mark : marks) {
            ASSERT_TRUE(adaptation.GetNextTrial());
            adaptation.PlayerSelectedAnswer({.correct = mark == '+', .reactionTime = seconds});
            adaptation.TrialFinished(mark == '+'   ? TrialResult::CorrectOnFirst
                                     : mark == '-' ? TrialResult::Wrong
                                                   : TrialResult::Canceled,
                                     1);
        }
    }

    // The key is the content file's name without folder and extension. The result is empty when
    // nothing has been saved, which is how the tests see that a level left no record.
    static Bytes Stored(const std::string& name = "FlashingWordsContent") {
        return PlayerKnowledge::Learner().progress()->GetFromDictionary<std::string, Bytes>(
            ProgressID::FlashingWordsProgress, name);
    }

    // Writes the record that an earlier level would have left. It must be called before Start,
    // since the level takes its word length and time from the record when it starts.
    static void Store(int length, float best, int levels, int withoutRecord, float time = 0.5f) {
        FlashingWordsProgress record;
        record.currentPresentationTime = time;
        record.GetContentProgress(length) = {length, levels, best, withoutRecord};
        PlayerKnowledge::Learner().progress()->PutToDictionary<std::string, Bytes>(
            ProgressID::FlashingWordsProgress, "FlashingWordsContent", record.SerializeToBytes());
    }

    static void End(FlashingWordsAdaptation& adaptation, float trialSeconds = 30) {
        // The level gets the address of this local log, which lives only until End returns.
        const ProtoMiniLog log = LevelOf(trialSeconds);
        adaptation.EndAdaptation(&log, LevelResult::Passed);
    }
};

TEST_F(FlashingWords, ANewChildIsMeasuredOnTheShortestWordsAndThenTheTimeAdapts) {
    const auto adaptation = Start();
    EXPECT_EQ(adaptation->WordLengthToTrain(), 3);
    EXPECT_TRUE(adaptation->MeasuresResponseTime());
    for (const auto& word : adaptation->Words())
        EXPECT_EQ(word.word.size(), 3u) << word.ToString();

    // The first trials leave the word up: the time is below 0 in them.
    std::vector<float> shown;
    // Answer is not used here because the time has to be read while the trial is open, between
    // GetNextTrial and the answer.
    for (int trial = 0; trial < 4; ++trial) {
        const TrialPtr next = adaptation->GetNextTrial();
        ASSERT_TRUE(next);
        shown.push_back(adaptation->WordPresentationTimeSeconds());
        adaptation->PlayerSelectedAnswer({.correct = true, .reactionTime = 2});
        adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
    }
    EXPECT_THAT(shown, ElementsAre(-1, -1, -1, 0));
    // The four reaction times of 2 s add up to the 8 s, a quarter of that is their mean of 2 s,
    // and 0.7 of the mean is 1.4 s.
    EXPECT_FLOAT_EQ(adaptation->WordPresentationTimeSeconds(), 1.4f) << "8 s x 0.25 x 0.7";

    Answer(*adaptation, "++");
    // Two right answers in a row multiply the time by 0.9, so 1.4 becomes 1.26. This is also what
    // the record gets as its best result.
    EXPECT_FLOAT_EQ(adaptation->WordPresentationTimeSeconds(), 1.26f);

    End(*adaptation);
    EXPECT_TRUE(adaptation->MadeNewRecord);
    const Bytes stored = Stored();
    ASSERT_EQ(stored.size(), 21u);
    EXPECT_EQ(stored[0], 0);
    FlashingWordsProgress record;
    record.DeserializeFromBytes(stored);
    EXPECT_FLOAT_EQ(record.currentPresentationTime, 1.26f);
    EXPECT_EQ(record.CurrentProgress().wordLength, 3);
    EXPECT_EQ(record.CurrentProgress().levelsPlayed, 1);
    EXPECT_FLOAT_EQ(record.CurrentProgress().bestResult, 1.26f);

    // The next level starts where this one ended, without measuring.
    const auto next = Start();
    EXPECT_FALSE(next->MeasuresResponseTime());
    EXPECT_FLOAT_EQ(next->WordPresentationTimeSeconds(), 1.26f);
}

TEST_F(FlashingWords, TheMeasurementPenalisesMissesAndRapidTapping) {
    struct Case {
        std::string marks;
        bool rapid;
        float time;
    };
    // Each miss adds 0.4 s to the 1.4 s that four answers of 2 s give, so four misses come to 1.4
    // + 1.6 = 3.0. In the third case the rapid clicks bring 1.4 down to 1.25.
    const Case cases[] = {
        {"++++", false, 1.4f},
        {"+-+-", false, 2.2f}, // two misses add 0.4 s each
        {"++++", true, 1.25f},
        {"----", false, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        NewPlayer();
        const auto adaptation = Start();
        Answer(*adaptation, c.marks.substr(0, 3));
        // The last measuring trial is played by hand, because the rapid clicks must be reported
        // after the trial has begun and before its answer.
        ASSERT_TRUE(adaptation->GetNextTrial());
        if (c.rapid) adaptation->RapidClickingDetected(3);
        adaptation->PlayerSelectedAnswer({.reactionTime = 2});
        adaptation->TrialFinished(c.marks[3] == '+' ? TrialResult::CorrectOnFirst : TrialResult::Wrong, 1);
        EXPECT_FLOAT_EQ(adaptation->WordPresentationTimeSeconds(), c.time);
    }
}

TEST_F(FlashingWords, PairsOfAnswersShortenOrLengthenTheTimeWithinItsBounds) {
    struct Case {
        FlashingWordsTrialType type;
        float start;
        std::string marks;
        float time;
    };
    // A right pair multiplies the time by 0.9 for words and 0.95 for letters, a wrong pair by
    // 1.025, and a mixed pair leaves it alone. The last two cases meet the bounds: 0.036 x 0.9 =
    // 0.0324 is raised to 0.035, and 4.99 x 1.025 = 5.11 is cut to 5.
    const Case cases[] = {
        {FlashingWordsTrialType::FlashWords, 1.0f, "++", 0.9f},
        {FlashingWordsTrialType::FlashLetters, 1.0f, "++", 0.95f},
        {FlashingWordsTrialType::FlashWords, 1.0f, "--", 1.025f},
        {FlashingWordsTrialType::FlashWords, 1.0f, "+-", 1.0f},
        {FlashingWordsTrialType::FlashWords, 1.0f, "+x-", 1.0f}, // a cancelled trial is not counted
        {FlashingWordsTrialType::FlashWords, 1.0f, "+x", 1.0f},
        {FlashingWordsTrialType::FlashWords, 0.036f, "++", 0.035f},
        {FlashingWordsTrialType::FlashWords, 4.99f, "----", 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} from {} after {}", c.type, c.start, c.marks));
        NewPlayer();
        // A record at length 3 with a slow best result keeps the level at that length, so it skips
        // measuring and begins with the time of the case.
        Store(3, 0.5f, 1, 0, c.start);
        settings.moduleSettings.AddModuleParam(FlashingWordsGameParams::trialType, c.type);
        const auto adaptation = Start();
        ASSERT_FALSE(adaptation->MeasuresResponseTime());
        Answer(*adaptation, c.marks);
        EXPECT_NEAR(adaptation->WordPresentationTimeSeconds(), c.time, 1e-6);
    }
}

TEST_F(FlashingWords, AFastRecordOrFiveLevelsWithoutOneMoveOnToLongerWords) {
    struct Case {
        float best;
        int levels;
        int withoutRecord;
        int length;
        int trained;
    };
    // A best result of 0.04 s or less moves on and 0.041 does not; five levels without a record
    // move on and four do not. Six letters is the longest length in the content, so a fast record
    // stays there. A stored length of 9 has no words and falls back to the shortest, 3.
    const Case cases[] = {
        {0.035f, 1, 0, 3, 4}, {0.04f, 1, 0, 3, 4},  {0.041f, 1, 0, 3, 3}, {0.5f, 6, 5, 3, 4},
        {0.5f, 6, 4, 3, 3},   {0.035f, 1, 0, 6, 6}, {0.5f, 1, 0, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("best {} after {} levels, {} without a record, at {}", c.best, c.levels,
                                 c.withoutRecord, c.length));
        NewPlayer();
        Store(c.length, c.best, c.levels, c.withoutRecord);
        const auto adaptation = Start();
        EXPECT_EQ(adaptation->WordLengthToTrain(), c.trained);
        for (const auto& word : adaptation->Words())
            EXPECT_EQ(static_cast<int>(word.word.size()), c.trained);
        // A stored time counts only for the length it was reached with, so a change of length
        // brings the measuring trials back.
        EXPECT_EQ(adaptation->MeasuresResponseTime(), c.trained != c.length);
    }
}

TEST_F(FlashingWords, ContentWithoutWordsOfTheNextLengthMovesOnToTheNextLengthThatHasThem) {
    UseFiles({{"levels/FlashingWordsContent.txt", "a | caption=A\n[a]\ncat\ndog\nhorse\n"}});
    // The record is fast enough to leave length 3. The content has no words of four letters, so
    // the search goes on to five.
    Store(3, 0.035f, 2, 0);
    const auto adaptation = Start();
    EXPECT_EQ(adaptation->WordLengthToTrain(), 5);
    Answer(*adaptation, "++++");
    // "horse" is the one word of that length, so the level must be able to repeat a word to fill
    // its four trials.
    EXPECT_EQ(adaptation->CurrentTarget().word, "horse");
}

TEST_F(FlashingWords, ALevelThatSaysNothingOfTheChildLeavesTheRecordAlone) {
    struct Case {
        std::string name;
        std::function<void(FlashingWords&)> prepare;
        std::string marks;
        float trialSeconds;
    };
    const Case cases[] = {
        {"fewer than four trials", [](FlashingWords&) {}, "++", 30},
        {"under four seconds of trials", [](FlashingWords&) {}, "++++++", 3.9f},
        {"ended in the fourth measuring trial", [](FlashingWords&) {}, "+++", 30},
        {"a fixed time", [](FlashingWords& t) { t.SetAdaptationParam(Params::fixedPresentationTime, 250.0f); },
         "++++++", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewPlayer();
        // Clearing the settings removes the fixed time that a case may have set. It also clears
        // the trial count, which is why that is set again before the case prepares its own
        // settings.
        settings = {};
        settings.adaptationSettings.trialCount = 20;
        c.prepare(*this);
        const auto adaptation = Start();
        Answer(*adaptation, c.marks);
        // The fourth trial is opened and left unanswered. Four trials have then begun, but the
        // measurement has no result that could be saved.
        if (c.name == "ended in the fourth measuring trial") ASSERT_TRUE(adaptation->GetNextTrial());
        End(*adaptation, c.trialSeconds);
        EXPECT_FALSE(adaptation->MadeNewRecord);
        EXPECT_TRUE(Stored().empty());
    }
}

TEST_F(FlashingWords, AFixedTimeShowsEveryWordForItAndNeverChanges) {
    // The parameter is in milliseconds and the level reports seconds, so 250 is read back as 0.25.
    SetAdaptationParam(Params::fixedPresentationTime, 250.0f);
    const auto adaptation = Start();
    EXPECT_TRUE(adaptation->FixedPresentationTime);
    EXPECT_FALSE(adaptation->MeasuresResponseTime());
    for (const char* marks : {"++", "--", "++++"}) {
        Answer(*adaptation, marks);
        EXPECT_FLOAT_EQ(adaptation->WordPresentationTimeSeconds(), 0.25f);
    }
}

TEST_F(FlashingWords, AForcedLengthOrStartTimeIsHeldToWhatTheContentHas) {
    // Both values lie outside what is possible. Length 9 comes down to 6, the longest in the
    // content, and 10 ms, which is 0.01 s, is raised to the lower bound of 0.035 s. A forced start
    // time also replaces measuring, even for a new child.
    SetAdaptationParam(Params::forceWordLength, 9);
    SetAdaptationParam(Params::forceInitialPresentationTime, 10.0f);
    const auto adaptation = Start();
    EXPECT_EQ(adaptation->WordLengthToTrain(), 6);
    EXPECT_FALSE(adaptation->MeasuresResponseTime());
    EXPECT_FLOAT_EQ(adaptation->WordPresentationTimeSeconds(), 0.035f);
}

TEST_F(FlashingWords, ATrialIsTheWordAndOneAnswerForEachCategory) {
    // The content ends inside the food section, so the added line puts "cat" under food as well as
    // under animal.
    UseFiles({{"levels/FlashingWordsContent.txt", std::string(CONTENT) + "cat\n"}});
    harness.ExpectError("Word cat appears in several categories!");
    const auto adaptation = Start();
    ASSERT_TRUE(adaptation->GetNextTrial());
    const Trial& trial = *adaptation->activeTrial;
    const std::string word = adaptation->CurrentTarget().word;
    EXPECT_EQ(trial.trialName, word);
    // The word itself and three categories make four items. A category without words still gets
    // its answer, so the player always has the full choice.
    ASSERT_EQ(trial.items.size(), 4u);
    EXPECT_EQ(trial.items[0]->itemType, ItemType::MODEL);
    EXPECT_EQ(trial.items[0]->PlainText(), word);
    EXPECT_THAT(Texts({trial.items.begin() + 1, trial.items.end()}), ElementsAre("Animals, all", "Food", "Nothing"));
    EXPECT_EQ(trial.items[3]->image, "WRONG");
    // A new child gets words of three letters, so the target is cat, dog, pie or jam. The expected
    // answer is worked out from the word because any of them may be drawn.
    const bool animal = word == "cat" || word == "dog";
    EXPECT_EQ(trial.items[1]->IsTarget(), animal) << word << ": a word of two categories stays with its first";
    EXPECT_EQ(trial.items[2]->IsTarget(), !animal);
    EXPECT_FALSE(trial.items[3]->IsTarget());
}

TEST_F(FlashingWords, MissingOrEmptyContentGivesNoTrialsAndSavesNothing) {
    for (const char* content : {"", "a | caption=A\nb | caption=B\n[c]\nword\n"}) {
        SCOPED_TRACE(content);
        NewPlayer();
        // The empty text stands for no file at all, not for an empty file. In the other text both
        // declared categories lack words, and the one word sits under a category that was never
        // declared.
        UseFiles(std::string(content).empty()
                     ? std::map<std::string, std::string>{}
                     : std::map<std::string, std::string>{{"levels/FlashingWordsContent.txt", content}});
        // These errors are allowed, not expected, because the two cases do not log the same ones:
        // without a file there is no category c to miss.
        harness.AllowError("Failed to load FlashingWords text content");
        harness.AllowError("Didn't find category named 'c'!");
        harness.AllowError("has no words: the level gives no trials");
        const auto adaptation = Start();
        EXPECT_EQ(adaptation->GetTrialsLeft(true), 0);
        EXPECT_FALSE(adaptation->GetNextTrial());
        End(*adaptation);
        EXPECT_TRUE(Stored().empty());
    }
}

TEST(FlashingWordsContent, ParametersSplitAtCommasOutsideQuotesAndTheNameIsTheFileAlone) {
    using A = FlashingWordsAdaptation;
    EXPECT_EQ(A::DefaultProgressName("levels/FlashingWordsContent.txt"), "FlashingWordsContent");
    // A dot at the very start does not begin an extension, and only the last extension is cut, so
    // "b.c.txt" keeps "b.c".
    EXPECT_EQ(A::DefaultProgressName(".hidden"), ".hidden");
    EXPECT_EQ(A::DefaultProgressName("a/b.c.txt"), "b.c");
    // The commas outside quotes make five pieces. The blank one, the one without an equals sign
    // and the one without a name are dropped. Spaces and quotes around a value go, and only the
    // first equals sign splits, so icon keeps "x=y".
    const auto parameters = A::ParseLineParameters(R"( caption = "Red, blue" ,, icon=x=y, broken, =no)");
    ASSERT_EQ(parameters.size(), 2u);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(parameters[0], Pair("caption", "Red, blue"));
    EXPECT_EQ(parameters[1], Pair("icon", "x=y"));
}

}
