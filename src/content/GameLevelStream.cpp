/*
 * Renames, searches and deep-copies a stream, keeping the stream name that its levels also carry
 * in step with its own.
 */
#include "content/GameLevelStream.h"

#include "engine/base/Text.h"

namespace WendraGame {

void GameLevelStream::SetStreamName(std::string streamName) {
    if (streamName == name) return;
    name = std::move(streamName);
    for (const auto& level : streamLevels)
        level->SetStreamName(name);
}

std::shared_ptr<GameLevel> GameLevelStream::FindLevel(std::string_view levelName) const {
    // "Main:Intro" is compared with full names, "Intro" with level names alone; the first match in
    // list order wins.
    const bool isFullName = Text::Contains(levelName, ":");
    for (const auto& level : streamLevels) {
        if (Text::EqualsIgnoreCase(isFullName ? level->FullName() : level->LevelName(), levelName)) return level;
    }
    return nullptr;
}

std::shared_ptr<GameLevelStream> GameLevelStream::DeepCopy() const {
    auto copy = std::make_shared<GameLevelStream>(name);
    DeepCopy(*copy);
    return copy;
}

void GameLevelStream::DeepCopy(GameLevelStream& copiedStream) const {
    // The copies are finished before the target is touched, so a level that fails to copy leaves
    // it unchanged.
    LevelList copies;
    for (const auto& level : streamLevels)
        copies.push_back(level->DeepCopy());

    copiedStream.description = description;
    if (streamDefaultSettings) copiedStream.streamDefaultSettings = streamDefaultSettings;
    copiedStream.streamLevels = std::move(copies);
}

}
