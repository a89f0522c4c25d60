/*
 * Chooses a level in three steps, each used only if the one before gave none: a pretest still to
 * be played, the walk through the streams, and the level after the end. Placement turns the stored
 * pretest results into a stream number, which HandleCustomPretests changes into the index where
 * the walk begins. FindInStream then picks within a stream and holds failed levels back for its
 * end. Last, IsStoryDue decides whether a story goes with the level.
 */
#include "content/choosers/VisperaLevelChooser.h"

#include "content/GameLevels.h"
#include "content/choosers/ChooserTools.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

using namespace ChooserTools;

namespace {

/// From this stream on the child reads well enough for stories, and random levels are drawn from here on.
constexpr int READING_STREAM = 5;
constexpr int TRIES_PER_STORY = 4;

struct PretestResult {
    bool passed = false;
    int score = 0;

    // A pretest that was not passed reaches no minimum, however high its score: 10 correct without
    // a pass does not reach 6.
    bool Reaches(int minimum) const { return passed && score >= minimum; }
};

/// Decides, from the pretests played so far, the number of the stream that a player starts at.
class Placement {
public:
    /// Nothing while a pretest is still to be played; that is then `nextLevel`.
    std::optional<int> Decide() {
        // The pretests form a tree, and each request runs through it again from the top until it
        // meets one that was never tried. An empty result therefore has to be handed up at once,
        // as nextLevel is already set by then.
        const auto letters = PlayLevelAndGetResult("LetterSound 1");
        if (!letters) return std::nullopt;
        if (!letters->Reaches(6)) return DecideByPhonology();
        // Only has to have been tried; its score plays no part in the placement.
        if (!PlayLevelAndGetResult("LetterSound 2")) return std::nullopt;

        const auto words = PlayLevelAndGetResult("WordRecognition");
        if (!words) return std::nullopt;
        if (!words->Reaches(8)) return DecideByPhonology();
        // Word scores below 8 were sent to the phonology test above, 8 to 11 give stream 1, and
        // from 12 on the writing test decides.
        return words->Reaches(12) ? DecideByWritingAndReading(*words) : 1;
    }

    std::shared_ptr<GameLevel> nextLevel;

private:
    std::optional<int> DecideByPhonology() {
        const auto phonology = PlayLevelAndGetResult("PhonologyTest");
        if (!phonology) return std::nullopt;
        return phonology->Reaches(8) ? 1 : 0;
    }

    std::optional<int> DecideByWritingAndReading(PretestResult words) {
        const auto writing = PlayLevelAndGetResult("WritingTest");
        if (!writing) return std::nullopt;
        if (!writing->Reaches(9)) return 1;
        // A writing score of 9 to 15 settles on stream 5 without the reading test. From 16 on,
        // reading can raise that to 10 but never lower it.
        if (!writing->Reaches(16)) return 5;

        const auto reading = PlayLevelAndGetResult("ReadingTest");
        if (!reading) return std::nullopt;
        Log::Info("<color=orange>FINAL SCORES, reading: {}, word tests: {}, writing: {}</color>", reading->score,
                  words.score, writing->score);
        return reading->Reaches(49) ? 10 : 5;
    }

    /// Nothing for a pretest that was never tried, which becomes the next level.
    std::optional<PretestResult> PlayLevelAndGetResult(std::string_view test) {
        const std::string name = fmt::format("{}{}", VisperaLevelChooser::PRETEST, test);
        if (Played().GetTimesTried(name) == 0) {
            Log::Info(" --> will play {} next..", name);
            // If this ends up null, the caller gets neither a pretest nor a stream number, and the
            // walk starts at index 0.
            nextLevel = CopyOf(GameLevels::Instance().GetLevel(name));
            if (!nextLevel) Log::Error("Did not find pretest level {}", name);
            return std::nullopt;
        }

        const auto best = Played().GetBestResult(name, true);
        if (!best || Played().GetTimesPassed(name) == 0) {
            Log::Info("<color=cyan>Pretest {} passed: FALSE\nResult: -</color>", name);
            // The score of a failed pretest decides nothing, since Reaches asks for the pass
            // first; for the reading test it still shows in the log.
            return PretestResult{.passed = false, .score = best ? best->correct : 0};
        }
        Log::Info("<color=cyan>Pretest {} passed: TRUE\nResult: correct: {}, wrong: {}, p: {}</color>", name,
                  best->correct, best->wrong, best->Percentage());
        return PretestResult{.passed = true, .score = best->correct};
    }
};

std::string JoinNames(const LevelList& levels) {
    std::vector<std::string> names;
    for (const auto& level : levels)
        names.push_back(level->FullName());
    return Text::Join(",", names);
}

}

LevelList VisperaLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                  const LevelNames&) {
    const GameLevels& levels = GameLevels::Instance();
    RememberStreamNames(levels);
    // Drops the index found by an earlier request, so that IsStoryDue does not judge this one by
    // it.
    currentStreamIndex = 0;
    const int readingStreamIndex = IndexOfStream(READING_STREAM);

    // Has to come before the walk, because it also sets startStreamIndex.
    auto level = HandleCustomPretests();
    if (!level) level = GetNextPlayLevel(levels);
    if (!level) level = GetLevelAfterEnd(levels, readingStreamIndex);
    if (!level) return {};

    if (IsStoryDue(readingStreamIndex))
        return OfferWithStory(level, StoryStreamName, preferredCount, genericModuleChooser);
    return Offer(level, preferredCount, genericModuleChooser);
}

std::shared_ptr<GameLevel> VisperaLevelChooser::FindInStream(const GameLevelStream& stream, bool isTestStream) {
    LevelList failed;
    for (const auto& level : stream.streamLevels) {
        if (!IsAvailable(*level) || IsDone(*level, isTestStream)) continue;

        const int tries = TimesTried(*level);
        const int limit = TryLimit(*level);
        // With a limit of 5, a level tried up to 4 times is played at once, one tried 5 to 9 times
        // waits in the queue, and from 10 tries on it is dropped. Without repeating, the first
        // level not done is returned however often it was tried.
        if (!RepeatFailedLevelsAtEndOfStream || tries < limit) return level;
        if (tries < 2 * limit) {
            failed.push_back(level);
            Log::Info("<color=orange> - level {} not passed after {} tries, skipping for now..\nQueue is: {}</color>",
                      level->FullName(), tries, JoinNames(failed));
        } else {
            Log::Info("<color=orange> - level {} not passed after {} tries, skipping fully.</color>", level->FullName(),
                      tries);
        }
    }

    if (failed.empty()) return nullptr;
    Log::Info("<color=orange> - forcing to practice failed level <color=white>{}</color>, queue is:\n{}</color>",
              failed.front()->FullName(), JoinNames(failed));
    // The earliest failed level stays at the front until it is done or reaches twice its limit;
    // then the next one takes its place.
    return failed.front();
}

std::shared_ptr<GameLevel> VisperaLevelChooser::HandleCustomPretests() {
    // The check for names also protects the lookup in the log line below, which needs at least one
    // stream.
    if (!UseCustomPretests || streamNames.empty()) return nullptr;

    // Decided anew for every request, so that one child's placement never carries over to the next.
    Placement placement;
    const std::optional<int> startStream = placement.Decide();
    startStreamIndex = startStream ? std::max(0, IndexOfStream(*startStream)) : 0;

    if (placement.nextLevel) {
        Log::Info("<color=orange>PLAYING TEST {}</color>", placement.nextLevel->FullName());
    } else {
        Log::Info("<color=lime>TESTS DONE!\nSTART STREAM IS {}</color>", streamNames[startStreamIndex]);
    }
    return placement.nextLevel;
}

bool VisperaLevelChooser::IsStoryDue(int firstStoryStreamIndex) const {
    // With pretests on, a start at index 0 means no stories. That covers the time while pretests
    // are still being played, as the start index is 0 then too.
    if (StoryStreamName.empty() || (UseCustomPretests && startStreamIndex < 1)) return false;
    // Counts of 0, 4 and 8 leave no remainder and bring a story; 5 to 7 do not.
    return currentStreamIndex >= firstStoryStreamIndex &&
           Played().GetTimesTriedAllLevels("demo") % TRIES_PER_STORY == 0;
}

int VisperaLevelChooser::IndexOfStream(int number) const {
    // A stream's number is not its place: with the names "Stream 1" and "Stream 5", the number 5
    // gives index 1.
    const auto found = std::ranges::find(streamNames, fmt::format("{}{}", STREAM, number));
    return found == streamNames.end() ? -1 : static_cast<int>(found - streamNames.begin());
}

}
