/*
 * Walks the streams in order from a start index, copies the first level it finds and remembers
 * which stream that came from. When the walk finds nothing, a random level can take over if the
 * chooser is set up for it. That random draw takes its index from the remembered stream names, so
 * `RememberStreamNames` has to run before it.
 */
#include "content/choosers/StreamByStreamChooser.h"

#include "content/GameLevels.h"
#include "content/choosers/ChooserTools.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"

namespace WendraGame {

using namespace ChooserTools;

namespace {

constexpr int MAX_STREAM_DRAWS = 101;

bool IsTestStream(std::string_view name) {
    return Text::ContainsIgnoreCase(name, "pretest") || Text::ContainsIgnoreCase(name, "assessment");
}

}

// `currentStreamIndex` changes only when a level is found; after a null result it still points to
// the previous stream.
std::shared_ptr<GameLevel> StreamByStreamChooser::GetNextPlayLevel(const GameLevels& levels) {
    const StreamList& streams = levels.GetStreamsReference();
    for (int index = startStreamIndex; index < std::ssize(streams); ++index) {
        const GameLevelStream& stream = *streams[index];
        const bool isTestStream = IsTestStream(stream.StreamName());
        Log::Info(" - looking in stream {} (is test stream: {}), index: {}", stream.StreamName(),
                  Format::Bool(isTestStream), index);
        if (const auto level = FindInStream(stream, isTestStream)) {
            currentStreamIndex = index;
            return level->DeepCopy();
        }
    }
    return nullptr;
}

std::shared_ptr<GameLevel> StreamByStreamChooser::GetRandomLevel(const GameLevels& levels, int fromStreamIndex) const {
    // If the whole level set has no regular levels, the demand for one is dropped, as otherwise
    // nothing could qualify.
    const bool hasRegularLevels = levels.HasLevelsWithIntention(LevelIntention::LEVEL);
    const auto isSuitable = [&](const GameLevel& level) {
        if (!level.settings) return false;
        const bool isRegular = level.analysisSettings().levelIntention == LevelIntention::LEVEL;
        return (isRegular || !hasRegularLevels) && IsAvailable(level);
    };

    try {
        // A drawn stream may hold nothing suitable, so another is drawn, up to the limit.
        for (int draw = 0; draw < MAX_STREAM_DRAWS; ++draw) {
            const int index = Random::Range(std::max(0, fromStreamIndex), static_cast<int>(streamNames.size()));
            // Shuffles a copy, because the walk in `GetNextPlayLevel` relies on the order of the
            // shared stream.
            const auto stream = levels.CopyStream(*levels.GetStreamsReference().at(index), false);
            Random::Shuffle(stream->streamLevels);
            if (auto level = GameLevels::GetFirstApplicableLevelFromStream(*stream, isSuitable)) return level;
        }
    } catch (const std::exception& error) {
        Log::Warning("Failed to get random level, starting from stream index {}\n{}", fromStreamIndex, error.what());
    }
    return nullptr;
}

// Keeps the first non-empty list; later calls with other levels do not replace it.
void StreamByStreamChooser::RememberStreamNames(const GameLevels& levels) {
    if (streamNames.empty()) streamNames = levels.GetStreamNamesList();
}

std::shared_ptr<GameLevel> StreamByStreamChooser::GetLevelAfterEnd(const GameLevels& levels,
                                                                   int fromStreamIndex) const {
    if (!GiveRandomLevelsAtEnd) return nullptr;
    auto level = GetRandomLevel(levels, fromStreamIndex);
    if (!level) Log::Error("Unable to get level to play!");
    return level;
}

// A test is done after one try, whatever the result, while other levels must be passed.
bool StreamByStreamChooser::IsDone(const GameLevel& level, bool isTestStream) {
    const bool isTest = isTestStream || level.analysisSettings().levelIntention == LevelIntention::ASSESSMENT_LEVEL;
    return isTest ? TimesTried(level) > 0 : IsPassed(level);
}

int StreamByStreamChooser::TryLimit(const GameLevel& level) {
    const int limit = level.settings->passSettings.skipLevelAfterTries;
    // Zero and negative limits mean the default; a limit of 3 stays 3.
    return limit < 1 ? DEFAULT_SKIP_AFTER_TRIES : limit;
}

}
