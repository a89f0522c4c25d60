/*
 * Tracks the child's way through the map scenes and moves it to and from the current player's
 * progress record. A map goes by its scene name, or by a save name with the visit number in front,
 * under which the content and quests of each visit are deleted when it leaves the history. The
 * history index marks the current visit unless an override map is set. Starting a level records
 * its node; when that level comes back finished, the node is queued, the paths beyond it open and
 * new levels are requested. Binary fields are read back in the order they were written.
 */
#include "adventuremap/AdventureState.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/spawns/RandomSpawns.h"
#include "content/GameLevels.h"
#include "content/choosers/LevelChooser.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "core/run/ErrorLog.h"
#include "data/WendraSerializer.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "ingame/GameHandler.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(AdventureState, WendraSerializableID::AdventureState);

namespace {

// Null when nobody is logged in, so callers must test it. The pointer is borrowed from the
// player's record and should be fetched anew for each operation rather than kept.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

int CurrentCoins() {
    const PlayerProgress* progress = CurrentProgress();
    return progress ? progress->CoinCount() : 0;
}

}

// Without a player, or with no stored bytes, the result is a fresh state. An exception anywhere in
// the block, including one from the quests, ends in the same fresh state, replacing an instance
// that was already half filled.
void AdventureState::LoadState() {
    PlayerProgress* progress = CurrentProgress();
    const Bytes stored = progress ? progress->GetSetting<Bytes>(ProgressID::AdventureState) : Bytes();
    if (!stored.empty()) {
        try {
            auto loaded = WendraSerializer::Deserialize<std::shared_ptr<IWendraSerializable>>(stored);
            instance = loaded ? std::dynamic_pointer_cast<AdventureState>(*loaded) : nullptr;
            if (!instance) throw FormatException("The stored adventure state holds no adventure state");
            // Bytes can only have come from a record, so progress is not null here. The override
            // has its own setting because the binary form leaves it out and Deserialize clears it;
            // it must therefore be restored after deserializing.
            instance->currentMapOverride =
                progress->FindSetting(ProgressID::AdventureCurrentMapOverride)
                    ? std::optional(progress->GetSetting<std::string>(ProgressID::AdventureCurrentMapOverride))
                    : std::nullopt;
            ErrorLog::LogWithoutConsole("Adventure state loaded.");
            // The coin count is not part of the saved bytes. Counting starts from what the player
            // owns now, so coins won before this load do not show up as new.
            instance->lastCoinCount = CurrentCoins();
            instance->questState->LoadState();
            return;
        } catch (const std::exception& exception) {
            // A damaged record must not bar the map for good: the child starts the adventure anew.
            Log::Error("Failed to read the adventure state, starting a new one: {}", exception.what());
        }
    }
    instance = std::make_shared<AdventureState>();
}

// An existing state is kept, so calling this after LoadState does not discard the loaded
// adventure.
void AdventureState::CreateInstanceForTesting() {
    if (instance) return;
    Log::Info("New adventurestate being created for testing! You should only get this when testing a map directly.");
    instance = std::make_shared<AdventureState>();
}

void AdventureState::FreeInstanceMemory() {
    if (!instance) return;
    Log::Info("Clearing adventure state memory..");
    instance.reset();
}

// Only the first character and the first underscore decide: "12_Dark_Forest" gives "Dark_Forest",
// while "Dark_Forest" is returned whole because it does not start with a digit.
std::string AdventureState::RemoveVisitPrefix(const std::string& map) {
    const size_t underscore = map.find('_');
    if (!map.empty() && map[0] >= '0' && map[0] <= '9' && underscore != std::string::npos && underscore > 0)
        return map.substr(underscore + 1);
    return map;
}

void AdventureState::RequestNextPlayLevels(LevelList& list, int preferredCount) {
    const Ref<BaseLevelSelector> selector = GameModule::FindModule<BaseLevelSelector>();
    // A missing selector counts as an empty result, so below the empty check the selector is known
    // to exist.
    LevelList found = selector ? selector->FindNextPlayLevels(preferredCount) : LevelList();
    PlayerProgress* progress = CurrentProgress();
    if (found.empty()) {
        if (GameSettings::levelSelection->levelChooser &&
            GameSettings::levelSelection->levelChooser->NeedToAlwaysHaveLevels())
            Log::Error("Couldn't request next play levels!");
        else
            Log::Warning("Couldn't request next play levels!");
        // The old levels are dropped even though nothing replaces them. GetNextPlayLevels then
        // finds an empty list and asks again at its next call.
        list.clear();
        return;
    }
    // A queued level comes alone. It is taken off the queue as soon as it is offered, so the
    // setting is what remembers that the map still holds it; the next ordinary request removes
    // that mark again.
    if (found.size() == 1 && found.front()->IsFromLevelQueue) {
        if (progress) progress->SetSetting(ProgressID::MapHasQueuedLevel, true);
        if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
            module->ConsumeLevelQueue();
        else
            selector->HandleLevelQueue();
    } else if (progress) {
        progress->RemoveSetting(ProgressID::MapHasQueuedLevel);
    }
    Random::Shuffle(found);
    list = std::move(found);
}

// Resets the existing object instead of replacing it, so pointers from Instance stay valid. The
// quest state, however, is a new object: a reference taken earlier from GetQuestState no longer
// leads to the current quests.
void AdventureState::Init() {
    questState = std::make_shared<QuestState>();
    mapHistoryIndex = 0;
    mapHistory.clear();
    mapVisits.clear();
    mapPortalPairs.clear();
    nextPlayLevels.clear();
    currentMapOverride.reset();
    queuedLevelCreationNodeID = queuedPathNodeID = 0;
    lastStartedLevel.reset();
    lastStartedLevelNode = 0;
    lastCoinCount = CurrentCoins();
    // Visit numbers start again at 1, so an old visit's content would come back under a new visit's name.
    if (PlayerProgress* progress = CurrentProgress())
        progress->RemoveSetting(ProgressID::AdventureMapSaves, DataChangeImportance::DoesNotTriggerSaveToServer);
    ErrorLog::LogWithoutConsole("Adventure initialized. Starting from the beginning.");
}

// Gives the bare scene name. There is no current map when the history is empty or the index stands
// one past its end, as TravelMapHistory leaves it after a step beyond the newest map.
std::optional<std::string> AdventureState::CurrentMap() const {
    if (currentMapOverride && !currentMapOverride->empty()) return currentMapOverride;
    if (mapHistoryIndex < 0 || mapHistoryIndex >= static_cast<int>(mapHistory.size())) return std::nullopt;
    return RemoveVisitPrefix(mapHistory[mapHistoryIndex]);
}

// Follows the same choice as CurrentMap but keeps the visit number, such as "2_Forest". An
// override is returned exactly as it was set, with no visit number added.
std::optional<std::string> AdventureState::CurrentMapInstance() const {
    if (currentMapOverride && !currentMapOverride->empty()) return currentMapOverride;
    if (mapHistoryIndex < 0 || mapHistoryIndex >= static_cast<int>(mapHistory.size())) return std::nullopt;
    return mapHistory[mapHistoryIndex];
}

// Returns whether the history has a map to show at the new position. False after a forward step
// means a new map has to be added; false after a backward step means the child was already on the
// oldest one.
bool AdventureState::TravelMapHistory(int direction) {
    // Leaving an override map uses up the step: whatever the direction, the index stays put and
    // the child is back at the history entry it marks.
    if (currentMapOverride && !currentMapOverride->empty()) {
        currentMapOverride.reset();
        return true;
    }
    mapHistoryIndex += direction;
    if (mapHistoryIndex < 0) {
        mapHistoryIndex = 0;
        return false;
    }
    if (mapHistoryIndex < static_cast<int>(mapHistory.size())) return true;
    // Parked exactly one past the end, however large the step was, so that the next entry appended
    // by AddMapToHistory becomes the current one.
    mapHistoryIndex = static_cast<int>(mapHistory.size());
    return false;
}

// Does not itself move on to the new map; the index must already stand one past the end for that.
// With an empty history and index 0, the first map added is at once the current one.
void AdventureState::AddMapToHistory(const std::string& mapName) {
    // The visit has to be counted before the save name is built: a first visit to "Forest" is
    // stored as "1_Forest". In the other order it would be "0_Forest", and a second visit would
    // take the name "1_Forest".
    IncreaseVisits(mapName);
    const std::string saveName = GetMapSaveName(mapName);
    mapHistory.push_back(saveName);
    // The index shifts along with the entries. With five maps and the index at 5, adding one makes
    // six; dropping the oldest leaves five and the index at 4, which is the new map. The dropped
    // visit's content and quests go with it, since no history entry leads back to them.
    while (mapHistory.size() > MAX_MAP_HISTORY) {
        const std::string oldest = mapHistory.front();
        mapHistory.erase(mapHistory.begin());
        --mapHistoryIndex;
        AdventureMap::DeleteSavedData(oldest);
        questState->DeleteQuestDataForMap(oldest);
    }
    Log::Info(" - Added map {} to history. History index: {}", saveName, mapHistoryIndex);
}

std::string AdventureState::GetMapSaveName(const std::string& mapName) const {
    return fmt::format("{}_{}", GetMapVisits(mapName), mapName);
}

// A scene never entered counts 0 and gets no entry from being asked about.
int AdventureState::GetMapVisits(const std::string& mapName) const {
    const int32_t* visits = mapVisits.TryGet(mapName);
    return visits ? *visits : 0;
}

void AdventureState::IncreaseVisits(const std::string& mapName) {
    mapVisits.insert_or_assign(mapName, GetMapVisits(mapName) + 1);
}

// Pairs pile up in the order of use, so the last element is the most recent. The scene's list is
// created with its first pair.
void AdventureState::AddPortalPair(const std::string& mapSceneName, int32_t startPortal, int32_t endPortal) {
    mapPortalPairs.try_emplace(mapSceneName).first->second.emplace_back(startPortal, endPortal);
}

// The pair 0, 0 stands for no portal used yet on this scene.
AdventureState::PortalPair AdventureState::GetLastUsedPortalPair(const std::string& mapSceneName) const {
    const std::vector<PortalPair>* pairs = mapPortalPairs.TryGet(mapSceneName);
    return pairs && !pairs->empty() ? pairs->back() : PortalPair{0, 0};
}

// The reference lets callers change the stored list. For an unknown scene they share one static
// list, emptied at each such call so that nothing written into it by one caller reaches the next;
// changes made to it are not saved.
std::vector<AdventureState::PortalPair>& AdventureState::GetLastUsedPortalPairHistory(const std::string& mapSceneName) {
    if (std::vector<PortalPair>* pairs = mapPortalPairs.TryGet(mapSceneName)) return *pairs;
    static std::vector<PortalPair> none;
    none.clear();
    return none;
}

// Must run before the level starts: HandleLevelPlayed later recognises the level by this name and
// finds its node by this ID. The coin count taken here is the base for working out what the level
// earned.
void AdventureState::WillStartLevel(const GameLevel& level, const IdentifiableMapObject& levelNode) {
    lastStartedLevel = level.FullName();
    lastStartedLevelNode = levelNode.mapObjectID;
    lastCoinCount = CurrentCoins();
}

// The count matters only when the list is empty; levels already waiting are returned as they are.
// The reference is to the member itself, so its contents change with the next refill.
const LevelList& AdventureState::GetNextPlayLevels(int preferredCount) {
    if (nextPlayLevels.empty()) RequestNextPlayLevels(nextPlayLevels, preferredCount);
    return nextPlayLevels;
}

// Only empties the list. The request itself happens at the next GetNextPlayLevels.
void AdventureState::RecreateNextPlayLevels() {
    nextPlayLevels.clear();
    Log::Info("Forcing new levels to be requested..");
}

// Does nothing without a player. The override goes first and quietly, then the state with the
// default importance, and the quests last, the order in which LoadState also takes state and
// quests.
void AdventureState::SaveState() {
    PlayerProgress* progress = CurrentProgress();
    if (!progress) return;
    // The serializer wants a shared pointer. For the current instance it shares ownership; for any
    // other object the owner part is empty, so the pointer merely refers to this and will not
    // delete it.
    const Bytes bytes = WendraSerializer::Serialize(TaggedValue(std::shared_ptr<IWendraSerializable>(
        std::shared_ptr<AdventureState>(instance.get() == this ? instance : nullptr), this)));
    progress->SetSetting(ProgressID::AdventureCurrentMapOverride,
                         currentMapOverride ? TaggedValue(*currentMapOverride) : TaggedValue(),
                         DataChangeImportance::DoesNotTriggerSaveToServer);
    progress->SetSetting(ProgressID::AdventureState, bytes);
    ErrorLog::LogWithoutConsole(fmt::format("Adventure state saved. ({} bytes)", bytes.size()));
    questState->SaveState();
}

// The first three removals are marked as not triggering a save to the server; only the last uses
// the default importance. Init then clears the state in memory, so a later SaveState cannot bring
// the old adventure back.
void AdventureState::DeleteState() {
    if (PlayerProgress* progress = CurrentProgress()) {
        constexpr auto quiet = DataChangeImportance::DoesNotTriggerSaveToServer;
        progress->RemoveSetting(ProgressID::AdventureState, quiet);
        progress->RemoveSetting(ProgressID::AdventureMapSaves, quiet);
        progress->RemoveSetting(ProgressID::AdventureCurrentMapOverride, quiet);
        progress->RemoveSetting(ProgressID::AdventureQuestState);
    }
    Init();
}

void AdventureState::PrintState() const {
    std::string text = "<color=white><b>Adventure state:</b></color>\n - Current map + index: \n";
    text += fmt::format("{} / {}\n", CurrentMap().value_or("(null)"), mapHistoryIndex);
    for (size_t i = 0; i < mapHistory.size(); ++i)
        text += fmt::format(" - {}: {} (scene visits: {}){}\n", i, mapHistory[i],
                            GetMapVisits(RemoveVisitPrefix(mapHistory[i])),
                            mapHistory[i] == CurrentMapInstance() ? " <b>*</b>" : "");
    text += currentMapOverride ? fmt::format("(override map: {} <b>*</b>)\n", *currentMapOverride)
                               : "(override map:  ---)\n";
    text += "\nNext play levels:\n";
    for (const auto& level : nextPlayLevels)
        text += fmt::format(" - {}, module: {}\n", level->FullName(), EnumName(level->moduleSettings().gameModule));
    text += "\nLast portal pairs per map:\n";
    for (const auto& [scene, pairs] : mapPortalPairs) {
        text += fmt::format(" - {}:\n", scene);
        for (const auto& [start, end] : pairs)
            text += fmt::format("start={}, end={}\n", start, end);
    }
    // The text is passed as an argument, not as the format string, so a brace in a map or level
    // name is printed as it stands.
    Log::Info("{}", text);
}

// Deserialize has to read these fields in the same order and widths. A change of layout needs a
// higher BIN_VERSION and a branch for the older form, as ReadPortalPairs has.
Bytes AdventureState::Serialize() {
    ByteWriter writer;
    writer.WriteByte(BIN_VERSION);
    writer.WriteUInt16(static_cast<uint16_t>(mapHistory.size()));
    // The index is left out for an empty history; the reader makes the same test and then keeps 0.
    if (!mapHistory.empty()) writer.WriteUInt16(static_cast<uint16_t>(mapHistoryIndex));
    for (const std::string& entry : mapHistory)
        writer.WriteString(entry);
    writer.WriteUInt16(static_cast<uint16_t>(mapVisits.size()));
    for (const auto& [scene, visits] : mapVisits) {
        writer.WriteString(scene);
        writer.WriteInt32(visits);
    }
    // An opening that could not be carried out yet is saved too, so HandleQueuedLevelCreation can
    // complete it after a reload.
    writer.WriteInt32(queuedLevelCreationNodeID);
    writer.WriteInt32(queuedPathNodeID);
    writer.WriteInt32(lastStartedLevelNode);
    // The name is present only with a nonzero node ID. A node without a name is written with an
    // empty string, which the reader turns into an empty name rather than none.
    if (lastStartedLevelNode != 0) writer.WriteString(lastStartedLevel.value_or(""));
    writer.WriteUInt16(static_cast<uint16_t>(nextPlayLevels.size()));
    for (const auto& level : nextPlayLevels) {
        writer.WriteString(level->FullName());
        // The game is stored beside the name because a generic level is given its game only when
        // it is chosen; the name alone would not bring the same game back.
        writer.WriteInt32(static_cast<int32_t>(level->moduleSettings().gameModule));
    }
    writer.WriteUInt16(static_cast<uint16_t>(mapPortalPairs.size()));
    for (const auto& [scene, pairs] : mapPortalPairs) {
        writer.WriteString(scene);
        writer.WriteInt32(static_cast<int32_t>(pairs.size()));
        for (const auto& [start, end] : pairs) {
            writer.WriteInt32(start);
            writer.WriteInt32(end);
        }
    }
    // A member of a local object is not moved by a plain return, so without the explicit move the
    // whole buffer would be copied.
    return std::move(writer.bytes);
}

// Clears everything that the bytes or the separate override setting supply, so an object already
// in use can be read into. Quests and coin count are left alone; LoadState sets them afterwards.
void AdventureState::Deserialize(ByteSpan data) {
    mapHistory.clear();
    mapVisits.clear();
    mapPortalPairs.clear();
    nextPlayLevels.clear();
    mapHistoryIndex = queuedLevelCreationNodeID = queuedPathNodeID = lastStartedLevelNode = 0;
    lastStartedLevel.reset();
    currentMapOverride.reset();

    ByteReader reader(data);
    const int version = reader.ReadByte();
    // A newer version is only logged, and reading goes on as if the layout were the current one.
    if (version > BIN_VERSION)
        Log::Warning("AdventureState version is too new, probably causes problems! {} vs {}", version, BIN_VERSION);
    const int historyCount = reader.ReadUInt16();
    if (historyCount > 0) mapHistoryIndex = reader.ReadUInt16();
    for (int i = 0; i < historyCount; ++i)
        mapHistory.push_back(reader.ReadString());
    const int visitCount = reader.ReadUInt16();
    for (int i = 0; i < visitCount; ++i) {
        // Read in its own statement because the order in which function arguments are evaluated is
        // not fixed; two reads in one call could swap name and number.
        std::string scene = reader.ReadString();
        mapVisits.insert_or_assign(scene, reader.ReadInt32());
    }
    queuedLevelCreationNodeID = reader.ReadInt32();
    queuedPathNodeID = reader.ReadInt32();
    lastStartedLevelNode = reader.ReadInt32();
    if (lastStartedLevelNode != 0) lastStartedLevel = reader.ReadString();
    ReadLevels(reader);
    ReadPortalPairs(reader, version);
    // Comes last, since it corrects the history, the index and the visit counts together and needs
    // all three read.
    DropScenesNoLongerListed();
}

void AdventureState::ReadLevels(ByteReader& reader) {
    const int count = reader.ReadInt16();
    for (int i = 0; i < count; ++i) {
        // Name and game are read before anything can skip the entry, so the reader stands at the
        // next level even when this one is unknown or fails.
        const std::string name = reader.ReadString();
        const auto module = static_cast<IngameModule>(reader.ReadInt32());
        try {
            const std::shared_ptr<GameLevel> stored = GameLevels::Instance().GetLevel(name, true);
            if (!stored) {
                Log::Warning("Couldn't find level {}, skipping..", name);
                continue;
            }
            // The settings are changed below, so the work is done on a copy and the level held by
            // GameLevels keeps its own.
            std::shared_ptr<GameLevel> level = stored->DeepCopy();
            if (level->IsGeneric()) {
                IngameModule chosen = module;
                // The saved game may itself be the generic one. Then one of the level's possible
                // games is drawn at random; with none listed it stays generic.
                if (chosen == IngameModule::Generic) {
                    Log::Warning(" - Generic module for {}, trying to fix..", name);
                    const auto& possible = level->moduleSettings().possibleGameModules;
                    if (!possible.empty()) chosen = Random::Pick(possible);
                }
                LevelSettingsExtensions::SetBaseSettings(*level->settings, chosen);
            }
            nextPlayLevels.push_back(std::move(level));
        } catch (const std::exception& exception) {
            // Caught for each level, so one that cannot be prepared costs only itself and not the
            // whole adventure.
            Log::Error("Error while reading levels: {}", exception.what());
        }
    }
}

// Version 1 has no portal pairs, version 2 one pair per scene without a count, and later versions
// a count followed by that many pairs.
void AdventureState::ReadPortalPairs(ByteReader& reader, int version) {
    if (version < 2) return;
    const int scenes = reader.ReadUInt16();
    for (int i = 0; i < scenes; ++i) {
        std::string scene = reader.ReadString();
        if (version == 2) {
            const int32_t start = reader.ReadInt32();
            mapPortalPairs.insert_or_assign(scene, std::vector<PortalPair>{{start, reader.ReadInt32()}});
            continue;
        }
        const int32_t count = reader.ReadInt32();
        // Each pair takes eight bytes: a count beyond what is left is damage, not a reason to allocate.
        if (count < 0 || static_cast<uint64_t>(count) * 8 > reader.Remaining())
            throw FormatException(fmt::format("The adventure state names {} portal pairs for {}", count, scene));
        std::vector<PortalPair> pairs(count);
        for (PortalPair& pair : pairs) {
            pair.first = reader.ReadInt32();
            pair.second = reader.ReadInt32();
        }
        mapPortalPairs.insert_or_assign(scene, std::move(pairs));
    }
}

// Without a selector or its scene list nothing can be checked, and the history is kept whole.
void AdventureState::DropScenesNoLongerListed() {
    const AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module || !module->mapScenes) return;
    // Runs from the end so that erasing an entry does not shift those still to be checked.
    for (int i = static_cast<int>(mapHistory.size()) - 1; i >= 0; --i) {
        const std::string scene = RemoveVisitPrefix(mapHistory[i]);
        if (module->mapScenes->HasScene(scene)) continue;
        Log::Warning(" - Scene {} in map history doesn't exist, removing..", scene);
        mapHistory.erase(mapHistory.begin() + i);
        mapVisits.erase(scene);
        // Keeps the index on the same map when an earlier entry goes: with three maps and index 2,
        // removing entry 1 gives index 1, still the last map. If the current entry itself goes,
        // the one before it becomes current; index 0 stays 0.
        if (mapHistoryIndex >= i && mapHistoryIndex >= 1) --mapHistoryIndex;
    }
}

// An ID of 0 means nothing is queued. A second node replaces one still waiting, with a warning.
// The opening is tried at once and stays queued if no map is there to receive it.
void AdventureState::QueueLevelCreation(const IdentifiableMapObject& node) {
    if (AdventureMapLevelSelector::MapSceneIsChanging) {
        Log::Warning("Map scene is currently changing, skipping queuing level creation..");
        return;
    }
    if (queuedLevelCreationNodeID != 0 && queuedLevelCreationNodeID != node.mapObjectID)
        Log::Warning("There is already level creation queued! Previously queued node: {}, new node: {}",
                     queuedLevelCreationNodeID, node.mapObjectID);
    queuedLevelCreationNodeID = node.mapObjectID;
    // An object spawned by a random node opens the way from that random node.
    const Ref<SpawnableNode> spawned = node.GetComponent<SpawnableNode>();
    queuedPathNodeID = spawned && spawned->SpawnerObjectID != 0 ? spawned->SpawnerObjectID : node.mapObjectID;
    HandleQueuedLevelCreation();
}

// Two IDs are at work: the creation node is the object whose barrier falls, the path node the
// place from which the paths grow. They differ only for an object spawned by a random node. While
// the map changes or is absent, both stay queued for a later call.
void AdventureState::HandleQueuedLevelCreation() {
    if (queuedLevelCreationNodeID == 0) return;
    ErrorLog::LogWithoutConsole("Open paths");
    if (AdventureMapLevelSelector::MapSceneIsChanging) {
        Log::Warning("Map scene is currently changing, skipping queued level creation/node activation..");
        return;
    }
    AdventureMap* map = AdventureMap::Instance();
    if (!map) return;
    std::vector<int32_t> additionalNodesToOpen;
    const Ref<MapPathManager> pathManager = map->GetComponent<MapPathManager>();
    if (const Ref<IdentifiableMapObject> pathNode = map->FindMapObjectByID(queuedPathNodeID); pathNode && pathManager) {
        std::optional<std::vector<MapPath*>> paths;
        if (const Ref<MapLevelNode> level = pathNode->GetComponent<MapLevelNode>()) {
            // A level node lies on a path rather than at its end, so its owner path is used.
            // Without an owner the paths stay unset, and the random nodes are then chosen by
            // distance alone.
            if (MapPath* owner = level->OwnerPath()) paths = std::vector<MapPath*>{owner};
        } else {
            paths = pathManager->GetAllPathsForNode(queuedPathNodeID);
        }
        AutoActivateRandomNodes(paths ? &*paths : nullptr, pathNode->transform->Position(), *map,
                                additionalNodesToOpen);
    }
    if (const Ref<IdentifiableMapObject> node = map->FindMapObjectByID(queuedLevelCreationNodeID)) {
        for (const Ref<Component>& component : node->sceneObject->GetComponents<Component>())
            if (auto* blocking = dynamic_cast<IPathBlockingObject*>(component.Get())) {
                blocking->UnblockPath();
                // Only the first blocking component found on the object is released.
                break;
            }
    } else {
        Log::Warning("Didn't find queued level creation node to unblock: {}", queuedLevelCreationNodeID);
    }
    if (pathManager) {
        for (const int32_t id : additionalNodesToOpen) {
            ErrorLog::LogWithoutConsole(fmt::format("Opening additional paths for node {}", id));
            pathManager->CreateLevelNodes(id, LEVEL_NODES_PER_UNIT, MAX_LEVEL_NODES_PER_PATH);
        }
        pathManager->CreateLevelNodes(queuedPathNodeID, LEVEL_NODES_PER_UNIT, MAX_LEVEL_NODES_PER_PATH);
        // Baked once, after the barrier is gone and all level nodes of this opening have been
        // created, so that the walkable area reflects them all.
        pathManager->BakeNavMesh(1.1f);
    }
    // Cleared even when the node was not found, so a node that has vanished is not looked for
    // again at every call.
    queuedLevelCreationNodeID = queuedPathNodeID = 0;
}

void AdventureState::AutoActivateRandomNodes(const std::vector<MapPath*>* paths, Vec3 position, AdventureMap& map,
                                             std::vector<int32_t>& additionalNodesToOpen) {
    const Ref<MapNodeManager> nodes = map.GetComponent<MapNodeManager>();
    if (!nodes) return;
    for (const Ref<MapRandomNode>& random : nodes->FindRandomNodes(true)) {
        const Ref<MapNode> node = random->GetComponent<MapNode>();
        if (!node) continue;
        // With paths given, a random node counts only if one of them touches it; a near node on an
        // unrelated path stays asleep.
        if (paths && !paths->empty() &&
            std::ranges::none_of(*paths, [&](const MapPath* path) { return path->Touches(node->mapObjectID); }))
            continue;
        // Squared distances are compared, which saves a root. The map's multiplier acts on the
        // square: a distance of 10 with a multiplier of 4 gives 400, a reach of 20 units, not 40.
        // A node exactly at the limit is not woken.
        const float reach = random->autoActivationDistance * random->autoActivationDistance * map.autoActivationDistMul;
        if (Math::SqrMagnitude(node->transform->Position() - position) >= reach) continue;
        random->delayToActivate = 1;
        // A node that bars the way is left out here, so its paths do not open together with this
        // opening.
        if (!random->BlocksPathUntilActivated()) additionalNodesToOpen.push_back(node->mapObjectID);
    }
}

// The return value says only that some level was finished, not that it was the one started from
// this map. The transform stays empty unless the starting node was found.
bool AdventureState::HandleLevelPlayed(const LastFinishedLevelInfo* lastFinishedLevel, AdventureMap& map,
                                       Ref<Transform>& levelNodeTransform) {
    levelNodeTransform = {};
    if (!lastFinishedLevel) return false;
    if (lastStartedLevel && lastFinishedLevel->levelName == *lastStartedLevel) {
        const Ref<IdentifiableMapObject> node = map.FindMapObjectByID(lastStartedLevelNode);
        if (!node) {
            Log::Warning("Didn't find level node that started the level {}, ID: {}", lastFinishedLevel->levelName,
                         lastStartedLevelNode);
        } else {
            QueueLevelCreation(*node);
            levelNodeTransform = node->transform;
            if (const Ref<MapLevelNode> level = node->GetComponent<MapLevelNode>()) level->OnLevelComplete();
        }
        // Refills the list directly, replacing levels still in it, so the next node does not offer
        // the choice from before this level. This happens even when the starting node has
        // disappeared.
        RequestNextPlayLevels(nextPlayLevels, 3);
        // Forgotten once handled, so handing in the same result again does not open the way a
        // second time.
        lastStartedLevel.reset();
        // Zero also keeps the level name out of the next saved state.
        lastStartedLevelNode = 0;
    } else if (lastStartedLevel && !lastStartedLevel->empty()) {
        // Another level was finished than the one started here. The record is kept, so the started
        // level can still be matched later.
        Log::Warning("Last finished level is not the same as the last started level: {} vs {}",
                     lastFinishedLevel->levelName, *lastStartedLevel);
    }
    return true;
}

}
