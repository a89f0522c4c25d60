#include "player/logs/GameLogEvent.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "engine/base/Log.h"

namespace WendraGame {

GameLogEvent::GameLogEvent(GameLogEventType eventType, LogEventParameters parameters)
    : eventType(eventType), timeStamp(DateTime::UtcNow().ToUnixMilliseconds()), parameters(std::move(parameters)) {}

void GameLogEvent::AddParameters(const LogEventParameters& more) {
    parameters.insert(parameters.end(), more.begin(), more.end());
}

GameLogTrial::GameLogTrial(const GameLevel& level)
    : GameLogEvent(GameLogEventType::Trial), needsTarget(LevelNeedsToHaveTarget(level)) {}

bool GameLogTrial::LevelNeedsToHaveTarget(const GameLevel& level) {
    const AdaptationType adaptation = level.adaptationSettings().adaptation;
    return level.analysisSettings().levelIntention != LevelIntention::DEMO &&
           adaptation != AdaptationType::SentenceAdaptation && adaptation != AdaptationType::PimoraSynonymAdaptation &&
           level.moduleSettings().gameModule != IngameModule::MemoryGame;
}

TrialLogItem GameLogTrial::GetLogItem(const TrialItem& item) {
    TrialLogItem logItem;
    logItem.target = item.IsTarget();
    logItem.name = item.name;
    if (item.RichText() != item.name) logItem.text = item.RichText();
    if (!item.image.empty()) logItem.image = item.image;
    if (item.itemType != ItemType::SELECTION) logItem.type = EnumName(item.itemType);
    return logItem;
}

void GameLogTrial::LogTrialValues(const Trial& trial, const TrialItems& trialItems) {
    if (trial.contentType != ContentType::Undefined) AddParameter({"contentType", trial.contentType});
    if (trial.GetItemCase() != ItemCase::Undefined) AddParameter({"itemCase", trial.GetItemCase()});
    if (trial.practiceTrial) AddParameter({"practiceTrial", true});

    trialLogItems.clear();
    for (const auto& item : trialItems)
        trialLogItems.push_back(GetLogItem(*item));
    if (needsTarget && !trial.items.empty() && std::ranges::none_of(trialLogItems, &TrialLogItem::target))
        Log::Error("No target found when logging trial");
}

}
