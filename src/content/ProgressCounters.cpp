/*
 * Reads the current player's progress counters and compares them with fixed or configured maxima.
 * A level is tied to a counter only through the type number in its module settings, and that
 * number also selects the stored value and the icon.
 */
#include "content/ProgressCounters.h"

#include "content/GameLevel.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame::ProgressCounters {

int GetMaxValue(int progressType) {
    switch (progressType) {
    case LETTERS: return static_cast<int>(GameSettings::generalSettings.letterScreenLetters.size());
    case WORDS: return 50;
    case FLUENCY: return 20;
    default: return 0;
    }
}

int GetCurrentValue(int progressType) {
    // Without a player or a progress record the bar counts as empty instead of failing.
    if (!PlayerHandler::CurrentPlayer() || !PlayerHandler::CurrentPlayer()->progress()) return 0;
    return PlayerHandler::CurrentPlayer()->progress()->GetFromDictionary(ProgressID::ProgressFeedback, progressType, 0);
}

// 10 of 50 words give 0.2. A type without a bar has the maximum 0 and returns early, which avoids
// a division by zero.
float ProgressPercent(int progressType) {
    const int maximum = GetMaxValue(progressType);
    return maximum < 1 ? 0 : static_cast<float>(GetCurrentValue(progressType)) / static_cast<float>(maximum);
}

int GetProgressType(const GameLevel& level) {
    return level.settings ? level.moduleSettings().progressType : -1;
}

std::shared_ptr<Sprite> GetProgressIcon(const GameLevel& level) {
    return Resources::Load<Sprite>(fmt::format("ProgressFeedbackIcons/ProgressFeedbackIcon{}", GetProgressType(level)));
}

bool CanGetProgress(const GameLevel& level) {
    const int type = GetProgressType(level);
    return GameSettings::adventureMapSettings.collectProgress && type >= 0 && GetCurrentValue(type) < GetMaxValue(type);
}

}
