/*
 * Holds the single levels database, fills it from parsed text, looks up streams and levels, and
 * prepares copies for callers. CreateInstance loads through LoadDefaultLevelsFile and Load, then
 * stores the result in the instance that Instance hands out; until one is set, Instance throws.
 * Level lookups go through GetStream, using either the stream part of the name or the stream named
 * in GameSettings. Stream copies are deep-copied, optionally filtered for inactive levels, and
 * then have their placeholders resolved against this database.
 */
#include "content/GameLevels.h"

#include "content/parser/LevelsFileParser.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/menus/ErrorLogView.h"

namespace WendraGame {

namespace {

std::unique_ptr<GameLevels> instance;

void LogWithCause(const std::exception& error) {
    ErrorLogView::LogException(error);
    try {
        // Does nothing when the exception carries no nested one. Otherwise the cause is thrown
        // here and logged after the outer error, one level deep.
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        ErrorLogView::LogException(cause);
    }
}

/// The earliest of them on a tie. Null when the stream has no playable level.
std::shared_ptr<GameLevel> LeastTriedLevel(const GameLevelStream& stream) {
    const auto& player = PlayerHandler::CurrentPlayer();
    std::shared_ptr<GameLevel> chosen;
    int fewestTries = 0;
    for (const auto& level : stream.streamLevels) {
        if (!level->settings) continue;
        // Without a current player every count is 0, so the first level with settings is chosen.
        const int tries = player ? player->playedLevels()->GetTimesTried(level->FullName()) : 0;
        // The strict comparison keeps the earlier level on a tie: tries of 2, 1 and 1 choose the
        // second level. Testing `chosen` first lets the first candidate in whatever its count, as
        // `fewestTries` means nothing until then.
        if (!chosen || tries < fewestTries) {
            chosen = level;
            fewestTries = tries;
        }
    }
    return chosen;
}

}

GameLevels& GameLevels::Instance() {
    if (!instance) throw NullReferenceException("The levels have not been loaded.");
    return *instance;
}

bool GameLevels::Exists() {
    return instance != nullptr;
}

void GameLevels::CreateInstance() {
    // Loading finishes before the swap, so the previous database stays reachable through Instance
    // while the new one is parsed.
    SetInstance(LoadDefaultLevelsFile());
}

void GameLevels::SetInstance(std::unique_ptr<GameLevels> levels) {
    instance = std::move(levels);
}

std::unique_ptr<GameLevels> GameLevels::LoadDefaultLevelsFile() {
    auto levels = std::make_unique<GameLevels>();
    // A missing resource and an empty one are treated alike: both are logged as not found and give
    // an empty database.
    const std::string text = ResourceList::Instance().GetText(LevelsResourcePath).value_or("");
    if (text.empty()) {
        Log::Error("Levels file not found: {}", LevelsResourcePath);
        return levels;
    }

    // A failed Load leaves `levels` without streams, so the return below still hands the caller a
    // usable, empty database.
    try {
        levels->Load(text, LevelsResourcePath);
    } catch (const std::exception& error) {
        ErrorLogView::LogError("Error loading default levels file!");
        LogWithCause(error);
    }
    return levels;
}

void GameLevels::Load(std::string_view text, std::string_view levelsFileName) {
    // The assignment runs only once the parser has returned, which is what keeps the old streams
    // when it throws.
    streams = LevelsFileParser::LoadFileInternal(text, levelsFileName);
}

std::shared_ptr<GameLevel> GameLevels::GetLevel(std::string_view levelName, bool shouldExist) const {
    const size_t colon = levelName.find(':');
    if (colon == std::string_view::npos) return GetLevelOfMainStream(levelName, shouldExist);

    // For "Main:Intro" the colon is at 4, so the stream is "Main". FindLevel still gets the whole
    // name, because its colon makes it compare full names.
    const auto stream = GetStream(levelName.substr(0, colon));
    auto level = stream ? stream->FindLevel(levelName) : nullptr;
    if (!level && shouldExist) Log::Warning("Could not find level {}", levelName);
    return level;
}

std::shared_ptr<GameLevel> GameLevels::GetLevelOfMainStream(std::string_view levelName, bool shouldExist) const {
    const auto& selection = GameSettings::levelSelection;
    // Both a missing selection and an empty stream name mean that there is no main stream to
    // search.
    if (!selection || selection->levelStreamName.empty()) {
        if (shouldExist) Log::Error("No stream part in level name {} and no game default stream", levelName);
        return nullptr;
    }

    const auto stream = GetStream(selection->levelStreamName);
    // The name has no colon here, so FindLevel compares it with level names alone.
    auto level = stream ? stream->FindLevel(levelName) : nullptr;
    if (!level && shouldExist) {
        Log::Error("Could not find level {} in default stream {}", levelName, selection->levelStreamName);
    }
    return level;
}

std::shared_ptr<GameLevelStream> GameLevels::GetStream(std::string_view streamName) const {
    // When two streams have names that differ only in letter case, the earlier one is found and
    // the later one can't be reached by name.
    for (const auto& stream : streams) {
        if (Text::EqualsIgnoreCase(stream->StreamName(), streamName)) return stream;
    }
    return nullptr;
}

std::vector<std::string> GameLevels::GetStreamNamesList() const {
    std::vector<std::string> names;
    for (const auto& stream : streams)
        names.push_back(stream->StreamName());
    return names;
}

LevelList GameLevels::GetLevelList() const {
    LevelList levels;
    for (const auto& stream : streams)
        std::ranges::copy(stream->streamLevels, std::back_inserter(levels));
    return levels;
}

StreamList GameLevels::GetStreamsCopy(bool includeInactive) const {
    StreamList copies;
    for (const auto& stream : streams) {
        auto copy = CopyStream(*stream, includeInactive);
        // Tested after copying, so a stream also drops out when all its levels were inactive or
        // were placeholders that found no level.
        if (!copy->streamLevels.empty()) copies.push_back(std::move(copy));
    }
    return copies;
}

std::shared_ptr<GameLevelStream> GameLevels::CopyStream(std::string_view streamName, bool includeInactive) const {
    if (const auto stream = GetStream(streamName)) return CopyStream(*stream, includeInactive);
    Log::Warning("Could not find stream {}", streamName);
    // Callers get an empty stream under the requested name, never null.
    return std::make_shared<GameLevelStream>(std::string(streamName));
}

std::shared_ptr<GameLevelStream> GameLevels::CopyStream(const GameLevelStream& stream, bool includeInactive) const {
    auto copy = stream.DeepCopy();
    if (!includeInactive) {
        // A level without settings has no inactive flag and is kept. The check must come first,
        // since following empty settings throws.
        std::erase_if(copy->streamLevels,
                      [](const auto& level) { return level->settings && level->settings->inactive; });
    }
    HandleDynamicReferences(copy->streamLevels);
    return copy;
}

void GameLevels::HandleDynamicReferences(LevelList& levels) const {
    for (auto& level : levels)
        level = HandleDynamicReferences(level);
    // Unresolved placeholders are null by now. They are removed after the loop because erasing
    // inside it would invalidate its iterators.
    std::erase(levels, nullptr);
}

std::shared_ptr<GameLevel> GameLevels::HandleDynamicReferences(std::shared_ptr<GameLevel> level) const {
    // An ordinary level comes back as the same object, not a copy, so a caller that wants its own
    // must pass in a copy, as CopyStream does.
    if (level->referenceNextFromStream.empty()) return level;
    const auto stream = GetStream(level->referenceNextFromStream);
    const auto chosen = stream ? LeastTriedLevel(*stream) : nullptr;
    // The chosen level belongs to the database, so it is copied before being handed out. An
    // unknown stream, or one where no level has settings, gives null.
    return chosen ? chosen->DeepCopy() : nullptr;
}

std::shared_ptr<GameLevel> GameLevels::GetFirstApplicableLevel(const LevelCheckDelegate& levelChecker) const {
    for (const auto& stream : streams) {
        if (auto level = GetFirstApplicableLevelFromStream(*stream, levelChecker)) return level;
    }
    return nullptr;
}

std::shared_ptr<GameLevel> GameLevels::GetFirstApplicableLevelFromStream(const GameLevelStream& stream,
                                                                         const LevelCheckDelegate& levelChecker) {
    for (const auto& level : stream.streamLevels) {
        if (levelChecker(*level)) return level;
    }
    return nullptr;
}

std::shared_ptr<GameLevel> GameLevels::GetLastApplicableLevel(const LevelCheckDelegate& levelChecker) const {
    // The iterators below point into this local list, so it must outlive the search. The return
    // copies the shared pointer before the list goes away.
    const LevelList levels = GetLevelList();
    // Searching from the back stops at the last match: if levels 2 and 5 both fit, 5 is returned.
    const auto found =
        std::find_if(levels.rbegin(), levels.rend(), [&](const auto& level) { return levelChecker(*level); });
    return found == levels.rend() ? nullptr : *found;
}

bool GameLevels::HasLevelsWithIntention(LevelIntention intention) const {
    const auto hasIntention = [&](const GameLevel& level) {
        // Levels without settings never match, whatever intention is asked for.
        return level.settings && level.analysisSettings().levelIntention == intention;
    };
    return GetFirstApplicableLevel(hasIntention) != nullptr;
}

}
