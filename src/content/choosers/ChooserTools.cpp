/*
 * Helpers shared by the level choosers: shortcuts to the current player's records, letter
 * knowledge turned into a chance for word levels, and draws from a pool. ShuffledStream makes the
 * pool, and the Take functions move levels from it into an offer, so a level in the pool is
 * offered at most once.
 */
#include "content/choosers/ChooserTools.h"

#include "adaptation/PlayerKnowledge.h"
#include "content/GameLevels.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame::ChooserTools {

namespace {

constexpr float KNOWN_LETTER = 4.0f;

bool IsLetterKnown(const std::string& letter) {
    return PlayerKnowledge::GetItemKnowledge(Text::ToLower(letter)) >= KNOWN_LETTER ||
           PlayerKnowledge::GetItemKnowledge(Text::ToUpper(letter)) >= KNOWN_LETTER;
}

// The level is copied to the offer first, because erasing it makes the iterator invalid.
void Take(LevelList& pool, LevelList::iterator level, LevelList& offer) {
    offer.push_back(*level);
    pool.erase(level);
}

}

Player& CurrentPlayer() {
    return *PlayerHandler::CurrentPlayer();
}

PlayerProgress& Progress() {
    return *CurrentPlayer().progress();
}

PlayedLevels& Played() {
    return *CurrentPlayer().playedLevels();
}

bool IsPassed(const GameLevel& level) {
    return Played().IsPassed(level);
}

int TimesTried(const GameLevel& level) {
    return Played().GetTimesTried(level.FullName());
}

float GetLetterPercentage() {
    const auto& letters = GameSettings::generalSettings.letterScreenLetters;
    if (letters.empty()) return 0;
    return static_cast<float>(std::ranges::count_if(letters, IsLetterKnown)) / static_cast<float>(letters.size());
}

float WordShare() {
    // With 75% of the letters known the share is (0.75 - 0.5) * 2 = 0.5. Below half the product is
    // negative and is raised to 0.
    return std::max(0.0f, (GetLetterPercentage() - 0.5f) * 2);
}

std::shared_ptr<GameLevel> CopyOf(const std::shared_ptr<GameLevel>& level) {
    return level ? level->DeepCopy() : nullptr;
}

void HandleRestriction(LevelList& levels, const LevelChooser::LevelNames& restrictToLevels) {
    if (restrictToLevels.empty()) return;
    std::erase_if(levels,
                  [&](const auto& level) { return std::ranges::count(restrictToLevels, level->FullName()) == 0; });
}

LevelList ShuffledStream(std::string_view streamName, const LevelChooser::LevelNames& restrictToLevels) {
    LevelList levels = GameLevels::Instance().CopyStream(streamName)->streamLevels;
    HandleRestriction(levels, restrictToLevels);
    Random::Shuffle(levels);
    return levels;
}

void TakeFirst(LevelList& pool, LevelList& offer) {
    if (!pool.empty()) Take(pool, pool.begin(), offer);
}

// With weights 1 and 3 the total is 4. A draw of 2.5 passes the first level, whose running sum is
// 1, and takes the second, whose sum is 4. The strict comparison means that a weight of 0 is never
// taken. An empty pool moves nothing.
void TakeWeighted(LevelList& pool, LevelList& offer) {
    float totalWeight = 0;
    for (const auto& level : pool)
        totalWeight += level->levelProbabilityMultiplier;

    const float drawn = Random::Range(0.0f, totalWeight);
    float runningWeight = 0;
    for (auto level = pool.begin(); level != pool.end(); ++level) {
        runningWeight += (*level)->levelProbabilityMultiplier;
        if (drawn < runningWeight) return Take(pool, level, offer);
    }
}

}
