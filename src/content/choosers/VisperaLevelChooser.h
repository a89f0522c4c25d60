#pragma once

#include "content/choosers/StreamByStreamChooser.h"

namespace WendraGame {

/// The study editions' chooser. It can place a child by pretests, comes back to often-failed levels at the end of
/// their stream, and rewards every fourth try with a story.
class VisperaLevelChooser : public StreamByStreamChooser {
public:
    static constexpr std::string_view STREAM = "Stream ";
    static constexpr std::string_view PRETEST = "Pretest:";

    /// Ignores a restriction.
    LevelList FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                 const LevelNames& restrictToLevels = {}) override;
    bool CanSkipLevelsAfterTries() override { return !RepeatFailedLevelsAtEndOfStream; }

    /// Empty for no stories.
    std::string StoryStreamName;
    bool UseCustomPretests = false;
    bool RepeatFailedLevelsAtEndOfStream = true;

private:
    std::shared_ptr<GameLevel> FindInStream(const GameLevelStream& stream, bool isTestStream) override;
    /// The pretest to play next. Once none is needed, sets the stream to start at and gives null.
    std::shared_ptr<GameLevel> HandleCustomPretests();
    bool IsStoryDue(int firstStoryStreamIndex) const;
    /// The place of "Stream <number>" in the file, or -1.
    int IndexOfStream(int number) const;
};

}
