#pragma once

#include "engine/base/Format.h"

#include <string>
#include <vector>

namespace WendraGame {

/// One member of a logged event. The value is kept as text: an enumerator by name, a flag as "True" or "False".
struct LogEventParameter {
    LogEventParameter(std::string key, const FormatArgument& value) : key(std::move(key)), value(value.ToString()) {}

    std::string key;
    std::string value;

    bool operator==(const LogEventParameter&) const = default;
};

/// In the order they are written; a key may repeat.
using LogEventParameters = std::vector<LogEventParameter>;

WENDRA_ENUM(GameLogType, int32_t, Session, Level);

WENDRA_ENUM(GameLogEventType, int32_t, None, SceneStart, SceneEnd, PauseStart, PauseEnd, Quit, AutoAbort, LevelStart,
            LevelEnd, LevelTimeOut, Trial, TrialStart, TrialEnd, TrialFinished, TrialSoundStart, TrialSoundEnd,
            TrialSelection, TrialTimeOut, TrialItemsSelectable, TrialItemsUnselectable, TrialAnimationStart,
            TrialAnimationEnd, AdaptationParams, LevelInstructionStart, LevelInstructionEnd, ClickThrough);

}
