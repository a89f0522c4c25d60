#include "content/LevelQueue.h"

#include "content/GameLevels.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

std::shared_ptr<GameLevel> LevelQueue::GetQueuedLevel() {
    PlayerProgress& progress = *PlayerHandler::CurrentPlayer()->progress();
    const auto queue = progress.GetSetting<std::vector<std::string>>(ProgressID::levelQueue);
    if (queue.empty()) return nullptr;

    // Marked even when the levels file no longer has it, or it would block the queue for good.
    const std::string& name = queue.front();
    Log::Info("Next level is {} (from queue)", name);
    progress.SetSetting(ProgressID::LevelToBeRemovedFromQueue, name);

    const auto level = GameLevels::Instance().GetLevel(name);
    if (!level) return nullptr;
    auto copy = level->DeepCopy();
    copy->IsFromLevelQueue = true;
    return copy;
}

}
