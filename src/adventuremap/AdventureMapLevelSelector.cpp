/*
 * Runs the adventure map, whose map scenes are loaded additively beside this module's own scene.
 * Load picks the map, LoadMapScene brings in its scene and saved content, and Arrive handles the
 * level just played, unlocks input and opens the iris. Going to another map or into a level starts
 * in ZoomAndInvoke, which locks input and closes the iris; its callback then saves and switches.
 * These paths share currentMap, currentSceneName, the pending zoom callback and the input lock.
 * Saving has to come before a scene change, because map content is read from the living objects.
 */
#include "adventuremap/AdventureMapLevelSelector.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/nodes/PetNode.h"
#include "adventuremap/quests/QuestAssets.h"
#include "adventuremap/rewards/Collectibles.h"
#include "avatar/TimedAvatarScaler.h"
#include "avatar/motion/AvatarAnimationAudio.h"
#include "avatar/pets/PlayerPets.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "economy/cards/Card.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/inventory/InventoryCard.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/Raycaster.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/MapCard.h"
#include "levelselector/map/MapScreen.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/controls/ClickHelpers.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/input/GInput.h"
#include "ui/layout/ZoomFill.h"
#include "ui/menus/MenuManager.h"
#include "ui/menus/PauseMenu.h"

namespace WendraGame {

WENDRA_COMPONENT(AdventureMapLevelSelector);

// Binds strings to members. Operations can be called by such a string, as ToggleFPS does with
// "ToggleFPSMeter" on other objects, so a renamed string can break callers that no search for the
// C++ name will find.
void AdventureMapLevelSelector::Describe(Description<AdventureMapLevelSelector>& d) {
    d.Base<BaseLevelSelector>();
    d.Field("mapScenes", &AdventureMapLevelSelector::mapScenes);
    d.Field("questAssets", &AdventureMapLevelSelector::questAssets);
    d.Field("collectibleRewards", &AdventureMapLevelSelector::collectibleRewards);
    d.Field("inventory", &AdventureMapLevelSelector::inventory);
    d.Field("inventoryActivator", &AdventureMapLevelSelector::inventoryActivator);
    d.Field("spinningMapCard", &AdventureMapLevelSelector::spinningMapCard);
    d.Field("revertAvatarScaleButton", &AdventureMapLevelSelector::revertAvatarScaleButton);
    d.Field("cardUseAudio", &AdventureMapLevelSelector::cardUseAudio);
    d.Field("shopkeeperCallerTemplate", &AdventureMapLevelSelector::shopkeeperCallerTemplate);
    d.Field("zoomCameraDistance", &AdventureMapLevelSelector::zoomCameraDistance);
    d.Field("radialLevelMenu", &AdventureMapLevelSelector::radialLevelMenu);
    d.Field("zoomFill", &AdventureMapLevelSelector::zoomFill);
    d.Field("guiCamera", &AdventureMapLevelSelector::guiCamera);
    d.Field("zoomSound", &AdventureMapLevelSelector::zoomSound);
    d.Field("loadingCamera", &AdventureMapLevelSelector::loadingCamera);
    d.Field("loadingIcon", &AdventureMapLevelSelector::loadingIcon);
    d.Field("audioListener", &AdventureMapLevelSelector::audioListener);
    d.Field("coinCounter", &AdventureMapLevelSelector::coinCounter);
    d.Field("buttonsHolder", &AdventureMapLevelSelector::buttonsHolder);
    d.Field("chooseShopDialog", &AdventureMapLevelSelector::chooseShopDialog);
    d.Field("singleShopInventory", &AdventureMapLevelSelector::singleShopInventory);
    d.Field("clickEffectEmitter", &AdventureMapLevelSelector::clickEffectEmitter);
    d.Field("unpassableClickEffectEmitter", &AdventureMapLevelSelector::unpassableClickEffectEmitter);
    d.Field("walkableEffectColor", &AdventureMapLevelSelector::walkableEffectColor);
    d.Field("partiallyWalkableEffectColor", &AdventureMapLevelSelector::partiallyWalkableEffectColor);
    d.Field("nonWalkableEffectColor", &AdventureMapLevelSelector::nonWalkableEffectColor);
    d.Operation("SetAvatarWarping", &AdventureMapLevelSelector::SetAvatarWarping);
    d.Field("debugButtons", &AdventureMapLevelSelector::debugButtons);
    d.Field("menuButton", &AdventureMapLevelSelector::menuButton);
    d.Operation("ResetMap", &AdventureMapLevelSelector::ResetMap);
    d.Operation("ToggleFPS", &AdventureMapLevelSelector::ToggleFPS);
}

// Listeners and hooks are set before Load starts the first map. What is registered here on objects
// and events that outlive this module has its counterpart in OnDestroy, so an addition here needs
// a removal there.
void AdventureMapLevelSelector::OnCreate() {
    instance = Ref<AdventureMapLevelSelector>(this);
    // The hook looks the module up through Instance() at the time of the call instead of capturing
    // this, so a shop card used while no adventure map is running does nothing.
    InstantLevelCardBehaviour::adventureMapShop = [](Card& shopCard) {
        if (AdventureMapLevelSelector* module = Instance()) module->UseShopCard(shopCard);
    };
    // "[@INTRO]" lines of conversations are spoken by the active quest's giver.
    ConversationSystem::findIntroObject = [] {
        const AdventureMap* map = AdventureMap::Instance();
        QuestState::Quest* quest =
            AdventureState::HasInstance() ? AdventureState::Instance()->GetQuestState().ActiveQuest() : nullptr;
        // An introObjectID of 0 means the quest names no object. A missing map, state, quest or
        // object also ends in an empty Ref.
        const Ref<IdentifiableMapObject> intro =
            map && quest && quest->introObjectID != 0 ? map->FindMapObjectByID(quest->introObjectID) : nullptr;
        return intro ? intro->sceneObject : Ref<SceneObject>();
    };
    AvatarWarping = false;
    MapSceneIsChanging = false;
    if (const Ref<Game> game = Game::Instance()) {
        game->PauseEvent.Add(this, &AdventureMapLevelSelector::OnPause);
        // Whatever leaves this scene, the map is saved while its objects still exist.
        game->SceneEndedEvent.Add(this, &AdventureMapLevelSelector::Save);
    }
    if (mapScenes && !mapScenes->AllSceneAssets().empty()) {
        std::string names;
        for (const std::string& scene : mapScenes->AllSceneAssets())
            names += scene + ", ";
        Log::Info("<color=cyan>Available map scenes:</color> {}", names);
    }
    if (zoomFill) {
        // Zoom 0 is the closed iris. The screen starts covered and stays so until Arrive calls
        // ZoomOutFrom.
        zoomFill->zoom = 0;
        zoomFill->sceneObject->SetActive(true);
    }
    if (inventory) {
        inventory->CardChangedListeners.Add(this, &AdventureMapLevelSelector::HandleCardChanged);
        inventory->CardActivatedListeners.Add(this, &AdventureMapLevelSelector::HandleCardActivated);
    }
    if (inventoryActivator) {
        // The lambdas are registered with this as owner, so RemoveAll(this) in OnDestroy can find
        // them although they have no name to be removed by.
        inventoryActivator->InventoryOpenedListeners.Add(this, [this] { InventoryOpenedOrClosed(true); });
        inventoryActivator->InventoryClosedListeners.Add(this, [this] { InventoryOpenedOrClosed(false); });
    }
    if (coinCounter) coinCounter->CanAnimate = false;
    if (loadingIcon) loadingIcon->SetActive(true);
    Load();
    if (debugButtons) {
        // The listener reports later changes of the cheat setting, so its present value is applied
        // by hand once.
        ShowDebugButtons(Tolvani::CheatsEnabled());
        Tolvani::cheatsToggledListener.AddUnique(this, &AdventureMapLevelSelector::ShowDebugButtons);
    }
    GInput::OnEscapePressedEvent.Add(this, &AdventureMapLevelSelector::OnEscapePressed);
}

void AdventureMapLevelSelector::OnStart() {
    BaseLevelSelector::OnStart();
}

// Counts the seconds since the last successful Save, which resets it, as does Load. OnDestroy
// reads it to notice a departure without saving.
void AdventureMapLevelSelector::OnFixedUpdate() {
    gameTimeSinceLastSave += Time::fixedDeltaTime;
}

void AdventureMapLevelSelector::OnDestroy() {
    // Two seconds are allowed between saving and being destroyed: a Save half a second ago passes,
    // one three seconds ago is reported. The check only logs, since this is too late a point to
    // rely on the map's objects for saving.
    if (Game::Instance() && gameTimeSinceLastSave > 2)
        Log::Error("Adventure state not saved when leaving level selector! Consider using Save() or "
                   "SaveAndChangeScene()");
    // Stops a running iris tween, whose completion handler captures this, and drops the callback
    // waiting for it.
    CancelZoom();
    // Cleared only while it still points here, so that the registration of another module that has
    // taken over stays.
    if (instance.Get() == this) instance = {};
    ConversationSystem::findIntroObject = nullptr;
    InstantLevelCardBehaviour::adventureMapShop = nullptr;
    AdventureState::FreeInstanceMemory();
    if (const Ref<Game> game = Game::Instance()) {
        game->PauseEvent.RemoveAll(this);
        game->SceneEndedEvent.RemoveAll(this);
    }
    GInput::OnEscapePressedEvent.Remove(this);
    Tolvani::cheatsToggledListener.Remove(this, &AdventureMapLevelSelector::ShowDebugButtons);
    if (inventory) {
        inventory->CardChangedListeners.RemoveAll(this);
        inventory->CardActivatedListeners.RemoveAll(this);
    }
    // The flag is static and would otherwise leave the avatar's sounds in giant mode in the scenes
    // that follow.
    AvatarAnimationAudio::GiantMode = false;
    if (inventoryActivator) {
        inventoryActivator->InventoryOpenedListeners.RemoveAll(this);
        inventoryActivator->InventoryClosedListeners.RemoveAll(this);
    }
}

// Saves when the pause begins, whatever its cause; the end of a pause needs nothing.
void AdventureMapLevelSelector::OnPause(bool pauseValue, PauseCause) {
    if (pauseValue) Save();
}

// With a map already current, that map is unloaded and loaded again. Otherwise the saved state
// decides, and a missing or unknown map leads to a new start.
void AdventureMapLevelSelector::Load() {
    gameTimeSinceLastSave = 0;
    if (!currentSceneName.empty()) {
        StartRoutine(MapSceneChangeRoutine(currentSceneName));
        return;
    }
    AdventureState::LoadState();
    AdventureState& state = *AdventureState::Instance();
    std::optional<std::string> map = state.CurrentMap();
    // A saved map that mapScenes no longer has counts like no saved map at all: the state is
    // initialized anew, since its current place cannot be entered.
    if (!map || !mapScenes || !mapScenes->HasScene(*map)) {
        state.Init();
        // The first listed map is the default and FirstMap goes before it if it is known. With
        // maps A and B, FirstMap "B" starts on B, an empty FirstMap on A, and an unknown "Z" logs
        // an error and starts on A.
        map = mapScenes && !mapScenes->SceneAssets().empty() ? mapScenes->SceneAssets().front() : "";
        if (!FirstMap.empty() && mapScenes && mapScenes->HasScene(FirstMap))
            map = FirstMap;
        else if (!FirstMap.empty())
            Log::Error("An adventure cannot begin on {}, which is none of the maps", FirstMap);
        state.AddMapToHistory(*map);
    }
    StartRoutine(LoadMapScene(*map));
}

// Draws from the maps that are neither current nor known to have failed, and returns nullopt when
// none is left. With A, B and C, a failure of A leaves B or C; if B then fails too, only C
// remains; after C there is nothing, which ends the retries in LoadMapScene.
std::optional<std::string> AdventureMapLevelSelector::GetRandomMapName() const {
    std::vector<std::string> others;
    if (mapScenes)
        for (const std::string& scene : mapScenes->SceneAssets())
            if (scene != currentSceneName && !failedScenes.contains(scene)) others.push_back(scene);
    if (others.empty()) return std::nullopt;
    return Random::Pick(others);
}

// Loads one map scene and restores its content, or sets it up afresh, then hands over to Arrive.
// If the scene cannot be loaded, the routine starts itself again with a fallback map and ends
// without calling Arrive.
Routine AdventureMapLevelSelector::LoadMapScene(std::string mapSceneName) {
    if (Scenes::Find(mapSceneName)) {
        Log::Error("Map scene {} is already loaded!", mapSceneName);
        co_return;
    }
    // This module's own listener is on while a map loads and goes off once the map scene is there.
    if (audioListener) audioListener->SetActive(true);
    SetEnableInputs(false);
    const SceneLoad load = Scenes::Load(mapSceneName, LoadMode::Additive);
    co_await load;
    // Set before the result is looked at, so that GetRandomMapName leaves this map out when a
    // fallback is needed.
    currentSceneName = mapSceneName;
    if (!load.Result()) {
        // The fallback becomes the current map, so that no visit's content is applied to another scene, and each
        // scene is tried once before the child is told.
        Log::Error("Map scene {} couldn't be loaded!", mapSceneName);
        failedScenes.insert(mapSceneName);
        const std::optional<std::string> fallback = GetRandomMapName();
        if (!fallback) {
            if (const Ref<MenuManager> menus = MenuManager::Instance())
                menus->ShowErrorDialog("Error", "No map could be loaded",
                                       [] { BaseLevelSelector::StartLevelSelector(); });
            co_return;
        }
        AdventureState& state = *AdventureState::Instance();
        // The override is dropped and the history wound forward to its newest entry before the
        // fallback is added, which is also the position from which GotoNextMap adds. With history
        // A, B, C and the player on A, the loop steps to C and the fallback D is added from there.
        state.SetCurrentMapOverride(std::nullopt);
        while (state.TravelMapHistory(+1)) {
        }
        state.AddMapToHistory(*fallback);
        currentSceneName.clear();
        StartRoutine(LoadMapScene(*fallback));
        co_return;
    }
    if (audioListener) audioListener->SetActive(false);
    ShowMapCamera(false);
    Scenes::SetActive(load.Result());
    currentMap = AdventureMap::Instance();
    if (!AvatarNavigator::HasInstance()) Log::Error("Didn't find avatar from the AdventureMap {}", mapSceneName);
    bool loaded = false;
    if (currentMap) {
        // The name is set before LoadContent runs. A map instance recorded in the state goes
        // before the plain scene name.
        currentMap->SaveName = AdventureState::Instance()->CurrentMapInstance().value_or(mapSceneName);
        try {
            loaded = currentMap->LoadContent();
            if (loaded) ErrorLog::LogWithoutConsole("Map state loaded");
        } catch (const std::exception& exception) {
            // The record is checked whole before it is applied, so the scene is still as authored here.
            Log::Error("Failed to load map state: {}", exception.what());
        }
        // Reached both when LoadContent reports that it loaded nothing and when it threw, so the
        // map is set up in either case.
        if (!loaded) currentMap->InitializeMap();
    }
    co_await NextFrame();
    Arrive();
}

// Brings the player into a map that has just been loaded. The result of the last level is handled
// while the loading view still covers the map; then the cameras are swapped, input is unlocked,
// the iris opens and a queued card is played.
void AdventureMapLevelSelector::Arrive() {
    // Cleared here as well as in MapSceneChangeRoutine, because the first load of a visit does not
    // pass through that routine.
    MapSceneIsChanging = false;
    HandlePlayerPet();
    std::optional<LastFinishedLevelInfo> finished;
    if (GameHandler::Exists()) finished = GameHandler::Instance().UseLastFinishedLevelInfo();
    Ref<Transform> levelNode;
    // Called even without a finished level, with null in its place. The call may fill levelNode;
    // if it stays empty, no shopkeeper is called and the coins are shown at the avatar.
    if (currentMap &&
        AdventureState::Instance()->HandleLevelPlayed(finished ? &*finished : nullptr, *currentMap, levelNode)) {
        PointsCounter::Increase(1000);
        if (levelNode && ShopkeeperIsDue()) CallShopkeeper(levelNode->Position());
        UpdateCoinCounter(levelNode);
        // Saved after UpdateCoinCounter has stored the new coin count in the state, so that the
        // same coins are not shown again on the next visit.
        Save();
    }
    if (const Ref<TimedAvatarScaler> scaler = FindComponent<TimedAvatarScaler>())
        if (AvatarNavigator* avatar = AvatarNavigator::Instance()) scaler->SetAvatar(avatar->sceneObject);
    if (AdventureState::HasInstance()) AdventureState::Instance()->GetQuestState().CheckForBrokenQuests();
    ShowMapCamera(true);
    if (loadingIcon) loadingIcon->SetActive(false);
    // Input returns when the iris starts to open, not when it is fully open; ZoomOutFrom leaves
    // the lock alone.
    SetEnableInputs(true);
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    ZoomOutFrom(avatar ? avatar->transform->Position() : Vec3(0), ZOOM_SECONDS);
    // zoomCameraDistance acts as a switch here: its value is not passed on as the distance.
    if (zoomCameraDistance && currentMap)
        if (const Ref<Camera> camera = currentMap->MapCamera())
            if (const Ref<MapCamera> orbit = camera->GetComponent<MapCamera>()) orbit->OverrideOrbitDistance(70);
    // A card chosen for the map on another screen is played once the map is there.
    if (const Ref<Card> queued = std::exchange(MapScreen::UseCardQueue, nullptr)) StartRoutine(UseCard(queued, 1));
}

// The count of passed levels matters only if the settings use the appearing shopkeeper; without a
// player or a record of played levels none is due.
bool AdventureMapLevelSelector::ShopkeeperIsDue() {
    if (GameSettings::shopSettings.shopSystem != ShopSettings::ShopSystemType::AppearingShopkeeper) return false;
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player && player->playedLevels() && ShopkeeperIsDue(player->playedLevels()->GetTimesPassed());
}

bool AdventureMapLevelSelector::ShopkeeperIsDue(int passed) {
    // Every sixth level at first, then every seventh and eighth as the child plays on.
    const int every = passed <= 49 ? 6 : passed <= 99 ? 7 : 8;
    // The remainder 3 gives 9, 15, 21 and so on to 45, then 52, 59 and on to 94, then 107, 115 and
    // so on. The lower bound keeps out 3, which would fit the remainder too. Where the interval
    // changes the gap can be longer, as from 94 to 107.
    return passed >= 6 && passed % every == 3;
}

void AdventureMapLevelSelector::CallShopkeeper(Vec3 at) {
    if (!shopkeeperCallerTemplate || !currentMap) return;
    const Ref<SceneObject> caller = DynamicMapObject::InstantiateTemplate(shopkeeperCallerTemplate, currentMap.Get());
    caller->transform->SetPosition(at);
}

// Makes the pet on the map agree with the pet card the player has now. It runs on arrival and
// again when the inventory closes, since the choice may have changed there; an unchanged pet keeps
// its place.
void AdventureMapLevelSelector::HandlePlayerPet() {
    const int32_t petID = PlayerPets::CurrentPlayerPetID();
    const Ref<PlayerPet> current = PlayerPet::Instance();
    if (current && current->PetCardID == petID) return;
    // The old pet goes before the new one is looked up, so a petID of 0, meaning no pet, simply
    // removes it. A new pet without an asset or template also leaves the map without one.
    if (current) DynamicMapObject::DestroyDynamic(current->sceneObject);
    if (petID == 0 || !currentMap) return;
    const Ref<PetAsset> asset = PlayerPets::Instance().GetPetAsset(PlayerPets::CurrentPlayerPetAssetID());
    // The map's own model of a pet is the template of the asset's name among the map pets, so that the menus, which
    // know nothing of the map, can load the pet assets without it.
    const std::string templatePath = std::string(PlayerPet::TEMPLATE_FOLDER) + (asset ? asset->sceneObject->name : "");
    const Ref<SceneObject> mapTemplate =
        asset ? (asset->mapPetPrefab ? asset->mapPetPrefab : Resources::LoadTemplate(templatePath)) : nullptr;
    if (!mapTemplate) return;
    const Ref<SceneObject> pet = DynamicMapObject::InstantiateTemplate(mapTemplate, currentMap.Get());
    if (const Ref<PlayerPet> behaviour = pet->GetComponent<PlayerPet>()) behaviour->PetCardID = petID;
    if (const Ref<DynamicMapObject> dynamic = pet->GetComponent<DynamicMapObject>())
        dynamic->templatePath = templatePath;
    else
        Log::Error("Map pet needs to have DynamicMapObject-component!");
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    const Vec3 at = avatar ? avatar->transform->Position() : Vec3(0);
    // Picks a random point at most 6 units from the avatar and moves it to the avatar's height.
    // With the avatar at (10, 2, 5) and an offset of (3, -4, 1), the point (13, -2, 6) becomes
    // (13, 2, 6). It is then moved to a walkable position found within 7 units, or kept as it is
    // if there is none.
    Vec3 place = at + Random::InsideUnitSphere() * 6.0f;
    place.y = at.y;
    if (const std::optional<NavHit> hit = Navigation::SamplePosition(place, 7, AvatarNavigator::WalkableMask()))
        place = hit->position;
    pet->transform->SetPosition(place);
}

// Shows the change since the count last stored, then stores the new one. With 40 stored and 55
// now, SpawnCollectibles gets 40 and 15; with 30 now it gets 40 and -10. An equal count spawns
// nothing, and without a player the count is 0.
void AdventureMapLevelSelector::UpdateCoinCounter(const Ref<Transform>& levelTransform) {
    const int coins = PlayerHandler::CurrentPlayer() ? PlayerHandler::CurrentPlayer()->progress()->CoinCount() : 0;
    const int last = AdventureState::Instance()->LastCoinCount();
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    const Vec3 at = avatar ? avatar->transform->Position() : Vec3(0);
    if (coins != last && collectibleRewards)
        collectibleRewards->SpawnCollectibles(last, coins - last, levelTransform ? levelTransform->Position() : at, at,
                                              1.0f);
    AdventureState::Instance()->SetLastCoinCount(coins);
}

// Switches between the loading camera and the map's camera, so that one view replaces the other.
// For the map only the Camera component is switched, not its object, because a hidden object could
// no longer be found by MapCamera when the view is to return.
void AdventureMapLevelSelector::ShowMapCamera(bool shown) {
    if (loadingCamera) loadingCamera->SetActive(!shown);
    const Ref<Camera> camera = currentMap ? currentMap->MapCamera() : Ref<Camera>();
    if (shown && !camera) Log::Error("The map scene should include a camera tagged \"MainCamera\"");
    if (camera) camera->SetEnabled(shown);
}

// Replaces the loaded map by another, or by itself. It does not save; the travel methods do that
// just before. The name is taken by value because Load passes currentSceneName, which is cleared
// below before the new map is loaded: a reference would then read an empty name.
Routine AdventureMapLevelSelector::MapSceneChangeRoutine(std::string mapName) {
    ShowMapCamera(false);
    AdventureState::Instance()->CancelQueuedLevelCreation();
    MapSceneIsChanging = true;
    if (loadingIcon) loadingIcon->SetActive(true);
    if (collectibleRewards) collectibleRewards->ResetCollectibles();
    // The old scene is found by currentSceneName, so that name may be cleared only after this.
    if (const Ref<Scene> old = Scenes::Find(currentSceneName)) Scenes::Unload(old);
    // From here until the new map is set, Save and SetEnableInputs skip the map instead of
    // reaching into a scene that is being unloaded.
    currentMap = {};
    // LoadMapScene refuses a scene it can still find, so the old one has to be gone first, above
    // all when the same map is loaded again.
    co_await NextFrame();
    currentSceneName.clear();
    co_await LoadMapScene(mapName);
    MapSceneIsChanging = false;
    // Makes up for an exit that PostponePlayerExit held back. The flag is cleared first, so the
    // exit happens once.
    if (queuedAutoExit) {
        Log::Info("Auto-exiting player now..");
        queuedAutoExit = false;
        if (const Ref<Tolvani> main = Tolvani::TolvaniInstance()) main->ExitPlayer();
    }
}

// Returns true if the exit has been put off until the map change is over, so the caller must not
// exit now; false leaves the exit to the caller.
bool AdventureMapLevelSelector::PostponePlayerExit() {
    if (!MapSceneIsChanging) return false;
    Log::Info("Map is changing now, delaying autoexit..");
    QueueExitAfterMapChange();
    return true;
}

void AdventureMapLevelSelector::ChangeMapScene(const std::string& sceneName) {
    Log::Info("<color=orange>Loading map scene</color> {}", sceneName);
    StartRoutine(MapSceneChangeRoutine(sceneName));
}

// Takes the map listed after the current one and wraps at the end, comparing names without regard
// to case. With A, B, C and C current, (2 + 1) % 3 gives 0, so A. A current map that is not listed
// has index -1, which also leads to A.
std::string AdventureMapLevelSelector::ChooseNextMap() const {
    const std::vector<std::string>& scenes = mapScenes->SceneAssets();
    if (scenes.empty()) return "";
    const auto found = std::ranges::find_if(
        scenes, [&](const std::string& scene) { return Text::EqualsIgnoreCase(scene, currentSceneName); });
    const int index = found == scenes.end() ? -1 : static_cast<int>(found - scenes.begin());
    return scenes[(index + 1) % scenes.size()];
}

// Follows the history forward if the player has gone back before, and otherwise adds the next
// listed map to it. The history moves before the zoom begins, which is why this zoom cannot be
// cancelled.
void AdventureMapLevelSelector::GotoNextMap(Vec3 zoomTarget, AudioClipPtr customSound) {
    if (IsZoomInProgress()) return;
    AdventureState& state = *AdventureState::Instance();
    std::string next;
    if (state.TravelMapHistory(+1)) {
        next = state.CurrentMap().value_or("");
    } else {
        next = ChooseNextMap();
        state.AddMapToHistory(next);
    }
    // Set before the zoom, so that an automatic exit is put off during the closing iris as well as
    // during the loading.
    MapSceneIsChanging = true;
    ZoomAndInvoke(
        zoomTarget,
        [this, next] {
            // At this moment the state already names the next map while currentMap is still the
            // old one, so the new position and the content of the map being left are both saved.
            Save();
            ChangeMapScene(next);
        },
        false, ZOOM_SECONDS, customSound);
}

void AdventureMapLevelSelector::GotoPreviousMap(Vec3 zoomTarget, AudioClipPtr customSound) {
    // The order of the test matters: the history may step back only if no zoom is running. Without
    // an earlier map nothing happens.
    if (IsZoomInProgress() || !AdventureState::Instance()->TravelMapHistory(-1)) return;
    MapSceneIsChanging = true;
    ZoomAndInvoke(
        zoomTarget,
        [this] {
            Save();
            ChangeMapScene(AdventureState::Instance()->CurrentMap().value_or(""));
        },
        false, ZOOM_SECONDS, customSound);
}

void AdventureMapLevelSelector::GotoMap(std::string mapName, Vec3 zoomTarget, AudioClipPtr customSound) {
    if (IsZoomInProgress()) return;
    MapSceneIsChanging = true;
    ZoomAndInvoke(
        zoomTarget,
        [this, mapName] {
            // A direct jump is noted as an override and adds no entry to the history. It is set
            // before Save so that it is part of the saved state.
            AdventureState::Instance()->SetCurrentMapOverride(mapName);
            Save();
            ChangeMapScene(mapName);
        },
        false, ZOOM_SECONDS, customSound);
}

// Centres the iris on a point of the map. The two cameras see different spaces, so the point goes
// through viewport coordinates: a target in the middle of the map view has (0.5, 0.5), which the
// GUI camera turns into its own middle. The wrapper keeps its depth, and if a part is missing the
// iris stays where it was.
void AdventureMapLevelSelector::PlaceIris(Vec3 zoomTarget) {
    if (!zoomFill || !zoomFill->HasWrapper()) return;
    const Ref<Camera> mapCamera = currentMap ? currentMap->MapCamera() : Ref<Camera>();
    if (!mapCamera || !guiCamera) return;
    const Vec3 viewport = mapCamera->WorldToViewportPoint(zoomTarget);
    const Vec3 world = guiCamera->ViewportToWorldPoint(viewport);
    const Ref<Transform> wrapper = zoomFill->Wrapper()->transform;
    wrapper->SetPosition({world.x, world.y, wrapper->Position().z});
}

// Closes the iris over zoomTarget and runs the callback when it is shut. Input stays locked
// afterwards and the iris stays closed, so the callback has to lead to another scene or map, whose
// arrival undoes both.
void AdventureMapLevelSelector::ZoomAndInvoke(Vec3 zoomTarget, std::function<void()> callback, bool allowCancel,
                                              float duration, AudioClipPtr customSound) {
    // Kept in a member so that CancelZoom can drop it. Starting another zoom replaces a callback
    // that has not run yet.
    zoomCallback = std::move(callback);
    allowZoomCancel = allowCancel;
    StopTweens(zoomFill);
    const AudioClipPtr sound = customSound ? customSound : zoomSound;
    if (sound && SoundEngine::HasInstance()) {
        if (zoomPlayingSound.isPlaying()) zoomPlayingSound.Stop();
        // The standard zoom sound plays at 0.75 and a different custom sound at full volume.
        zoomPlayingSound = SoundEngine::Instance()->Play(sound, sound == zoomSound ? 0.75f : 1.0f);
    }
    SetEnableInputs(false);
    if (!zoomFill) return;
    zoomFill->zoom = ZOOM_OPEN;
    zoomFill->sceneObject->SetActive(true);
    PlaceIris(zoomTarget);
    // Serves as a mark and not as a real tween number: 1 while the iris moves, 0 otherwise.
    // CancelZoom and OnEscapePressed go by it.
    zoomTweenID = 1;
    TweenField(zoomFill, zoomFill->zoom, 0.0f, duration).Ease(Ease::Linear).OnComplete([this] {
        zoomTweenID = 0;
        // The callback is taken out of the member before it runs, so one that starts another zoom
        // can store its own there without destroying itself.
        if (zoomCallback) std::exchange(zoomCallback, {})();
    });
}

// Opens the iris from the closed state and hides it once open. A callback still waiting from an
// earlier zoom is dropped, and this zoom cannot be cancelled with Escape.
void AdventureMapLevelSelector::ZoomOutFrom(Vec3 zoomTarget, float duration) {
    zoomCallback = {};
    allowZoomCancel = false;
    if (!zoomFill) return;
    StopTweens(zoomFill);
    zoomFill->zoom = 0;
    zoomFill->sceneObject->SetActive(true);
    PlaceIris(zoomTarget);
    zoomTweenID = 1;
    TweenField(zoomFill, zoomFill->zoom, ZOOM_OPEN, duration).Ease(Ease::Linear).OnComplete([this] {
        zoomTweenID = 0;
        zoomFill->sceneObject->SetActive(false);
    });
}

// Ends a running zoom without calling its callback and hides the iris at once. Input is not
// unlocked here; a caller that stays on the map must do it, as OnEscapePressed does.
void AdventureMapLevelSelector::CancelZoom() {
    if (zoomTweenID != 0) {
        if (zoomFill) {
            StopTweens(zoomFill);
            zoomFill->sceneObject->SetActive(false);
        }
        zoomCallback = {};
        zoomTweenID = 0;
    }
    if (zoomPlayingSound.isPlaying()) zoomPlayingSound.Stop();
}

// Returns true only if a zoom was really cancelled. Starting a level allows that, while travel
// between maps does not.
bool AdventureMapLevelSelector::OnEscapePressed() {
    if (zoomTweenID == 0 || !allowZoomCancel) return false;
    if (Game::IsDebugBuild) Log::Info("<color=orange>CANCEL MAP ZOOM</color>");
    CancelZoom();
    SetEnableInputs(true);
    return true;
}

// The lock is a plain flag and not a count, so one call with true undoes any number of earlier
// locks. The raycaster of a map is reached only while currentMap is set, so a call made during
// loading does not touch the map to come.
void AdventureMapLevelSelector::SetEnableInputs(bool enabled) {
    enableInputs = enabled;
    if (currentMap)
        if (const Ref<Camera> camera = currentMap->MapCamera())
            if (const Ref<ColliderRaycaster> caster = camera->GetComponent<ColliderRaycaster>())
                caster->SetEnabled(enabled);
    if (menuButton) {
        if (const Ref<OpenMenu> opener = menuButton->GetComponent<OpenMenu>()) opener->SetEnabled(enabled);
        if (const Ref<ClickOnEsc> escape = menuButton->GetComponent<ClickOnEsc>()) escape->SetEnabled(enabled);
    }
    if (buttonsHolder)
        if (const Ref<CanvasGroup> group = buttonsHolder->GetComponent<CanvasGroup>()) group->interactable = enabled;
}

void AdventureMapLevelSelector::VisualizeClick(Vec3 worldPos, NavPathStatus status) {
    // A partly reachable target shares the normal emitter and differs by its colour; an
    // unreachable one has an emitter of its own.
    const Ref<ParticleSystem> emitter =
        status == NavPathStatus::Invalid ? unpassableClickEffectEmitter : clickEffectEmitter;
    if (!emitter) return;
    const Color color = status == NavPathStatus::Partial   ? partiallyWalkableEffectColor
                        : status == NavPathStatus::Invalid ? nonWalkableEffectColor
                                                           : walkableEffectColor;
    // The search starts one unit above the clicked point and looks at terrain alone, so other
    // objects there do not catch the effect.
    const PlaceOnTerrain::Placement ground =
        PlaceOnTerrain::GetTerrainPlacement(worldPos + Vec3(0, 1, 0), LayerMask::Only(Layers::Index("Terrain")), 0.05f);
    // Half a unit along the ground's normal lifts the particle off slopes too. On flat ground at
    // (4, 2, 4) it appears at (4, 2.5, 4).
    emitter->Emit({.position = ground.point + ground.normal * 0.5f, .velocity = Vec3(0), .color = color});
}

// Writes the state and then the content of the current map, if there is one. A failure is logged
// and not passed on, so callers continue with their scene change.
void AdventureMapLevelSelector::Save() {
    try {
        if (AdventureState::HasInstance()) AdventureState::Instance()->SaveState();
        if (currentMap) {
            currentMap->SaveContent();
            ErrorLog::LogWithoutConsole("Map state saved");
        }
        // Reached only if nothing threw, so after a failed save the time keeps running and
        // OnDestroy can report it.
        gameTimeSinceLastSave = 0;
    } catch (const std::exception& exception) {
        Log::Error("Failed to save state: {}", exception.what());
    }
}

// Starts a level by way of an iris on its node; Escape can cancel until the iris is shut. The
// callback runs later, so it holds the level and the node's object by its own references and not
// the levelNode parameter.
void AdventureMapLevelSelector::StartLevelNode(std::shared_ptr<GameLevel> level, MapLevelNode& levelNode) {
    if (!level) throw ArgumentException("level");
    const Ref<SaveableMapObject> node = levelNode.GetComponent<SaveableMapObject>();
    ZoomAndInvoke(
        levelNode.transform->Position(),
        [this, level, node] {
            // The state notes the level and its node before Save, so that the note is stored
            // before the level replaces this scene. A node without a SaveableMapObject starts its
            // level without the note.
            if (node) AdventureState::Instance()->WillStartLevel(*level, *node);
            Save();
            ErrorLog::LogWithoutConsole("Starting level " + level->FullName());
            // If the level does not start, the iris is still closed and input still locked, so the
            // dialog leads to a fresh start of the selector instead of back to this map.
            if (!GameHandler::Instance().StartLevel(level))
                if (const Ref<MenuManager> menus = MenuManager::Instance())
                    menus->ShowErrorDialog("Error", "Failed to start level " + level->FullName(),
                                           [] { BaseLevelSelector::StartLevelSelector(); });
        },
        true, ZOOM_SECONDS, nullptr);
}

// With the appearing shopkeeper the single shop opens directly; with other shop systems a dialog
// on the map lets the player choose.
void AdventureMapLevelSelector::UseShopCard(Card& shopCard) {
    Log::Info("Using shop card {}", shopCard.sceneObject->name);
    if (GameSettings::shopSettings.shopSystem != ShopSettings::ShopSystemType::AppearingShopkeeper) {
        if (!chooseShopDialog) return Log::Error("This map has no dialog to choose a shop in");
        SetEnableInputs(false);
        chooseShopDialog->SetActive(true);
        return;
    }
    // Set before the change of scene, so that the choice is in place when the shop screen starts.
    ShopScreen::shopInventory = singleShopInventory;
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    SaveAndChangeScene(SceneName::ShopScreen, false, true, avatar ? avatar->transform->Position() : Vec3{});
}

void AdventureMapLevelSelector::SaveAndChangeScene(SceneName scene, bool allowCancel, bool zoomTransition,
                                                   Vec3 zoomTarget) {
    // Saves at the moment of the change and not when the zoom starts, so what still happens on the
    // map during the zoom is included.
    const auto change = [this, scene] {
        Save();
        Game::Instance()->ActivateModule(scene);
    };
    if (zoomTransition)
        ZoomAndInvoke(zoomTarget, change, allowCancel, ZOOM_SECONDS, nullptr);
    else
        change();
}

bool AdventureMapLevelSelector::ExitModule() {
    Save();
    return BaseLevelSelector::ExitModule();
}

// Levels are left alone while the player's progress marks one as queued. forceRecreate removes
// that mark first and then always goes on; without a player there is no mark to respect.
void AdventureMapLevelSelector::RecreateNextPlayLevels(bool forceRecreate) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (forceRecreate && player)
        player->progress()->RemoveSetting(ProgressID::MapHasQueuedLevel);
    else if (player && player->progress()->GetSetting<bool>(ProgressID::MapHasQueuedLevel, false))
        return;
    if (AdventureState::HasInstance()) AdventureState::Instance()->RecreateNextPlayLevels();
}

void AdventureMapLevelSelector::ConsumeLevelQueue() {
    HandleLevelQueue();
}

// Nothing is deleted before the player agrees. The answer's callback captures nothing of this
// module, so it does not depend on the module still being there.
void AdventureMapLevelSelector::ResetMap() {
    const Ref<MenuManager> menus = MenuManager::Instance();
    if (!menus) return;
    menus->ShowConfirmDialog("Reset map progress",
                             "Are you sure you want to reset map progress (all maps, quests, etc.)?", [](bool yes) {
                                 if (!yes) return;
                                 if (AdventureState::HasInstance()) AdventureState::Instance()->DeleteState();
                                 Game::Instance()->ActivateModule(SceneName::AdventureMapLevelSelector, true);
                             });
}

// Only usable cards of the MAP and INVENTORY categories can be selected; no card at all turns
// selecting off.
void AdventureMapLevelSelector::HandleCardChanged(Ref<Card> card) {
    if (!inventory || !inventory->selectedCard) return;
    inventory->selectedCard->SetEnableSelecting(
        card && card->CanUse() &&
        (card->Category() == CardCategory::MAP || card->Category() == CardCategory::INVENTORY));
}

void AdventureMapLevelSelector::HandleCardActivated(Ref<Card> card) {
    if (!card || card->Category() != CardCategory::MAP) return;
    // Closing brings back the map's camera, avatar and renderers, which have to be visible before
    // the card is played on the map.
    if (inventoryActivator) inventoryActivator->CloseInventory();
    StartRoutine(UseCard(card, 0));
}

// Plays a map card with input locked. Cards from the inventory start at once, while one queued on
// another screen waits a second after arrival.
Routine AdventureMapLevelSelector::UseCard(Ref<Card> card, float delay) {
    if (Game::IsDebugBuild) Log::Info("Using card \"{}\"", card->sceneObject->name);
    if (delay > 0) co_await Seconds(delay);
    // The card's object may have been destroyed during the wait, so it is tested again.
    if (!card) co_return;
    if (spinningMapCard) {
        spinningMapCard->sceneObject->SetActive(true);
        // The animation gets a copy, which is destroyed afterwards, so the player's own card stays
        // untouched.
        const Ref<Card> copy = Clone(card, spinningMapCard->sceneObject);
        copy->sceneObject->SetActive(false);
        spinningMapCard->SetCard(copy);
    }
    if (cardUseAudio && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(cardUseAudio, 1, 1);
    SetEnableInputs(false);
    if (spinningMapCard) {
        co_await spinningMapCard->PlayCard();
        if (const Ref<Card> shown = spinningMapCard->Card()) {
            Destroy(shown->sceneObject);
            spinningMapCard->SetCard(nullptr);
        }
    }
    // Tested once more after the animation. A behaviour with keepInputsDisabled holds the lock
    // beyond this routine; in other cases, also when the card is gone, input is released here.
    const Ref<BaseMapCardBehaviour> mapCard = card ? card->CardBehaviour().As<BaseMapCardBehaviour>() : nullptr;
    if (!mapCard || !mapCard->keepInputsDisabled) SetEnableInputs(true);
    AvatarButtonManager::UpdateButtonsAvailability();
}

bool AdventureMapLevelSelector::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    if (Game::IsDebugBuild)
        ErrorLog::LogWithoutConsole(fmt::format("OnAvatarScale: ({}, {}, {}), body part: {}", scaleMul.x, scaleMul.y,
                                                scaleMul.z, EnumName(bodyPart)));
    // Giant mode needs the whole avatar enlarged on all three axes: (2, 2, 2) counts, while (2, 1,
    // 2) or an enlarged single body part does not and switches the mode off.
    AvatarAnimationAudio::GiantMode =
        bodyPart == AvatarBodyPart::Avatar && scaleMul.x > 1 && scaleMul.y > 1 && scaleMul.z > 1;
    if (revertAvatarScaleButton) {
        if (const Ref<RevertAvatarScale> revert = revertAvatarScaleButton->GetComponent<RevertAvatarScale>())
            revert->SelectScalerSprite(bodyPart, scaleMul);
        revertAvatarScaleButton->SetActive(true);
    }
    return true;
}

void AdventureMapLevelSelector::OnAvatarScaleFinished() {
    if (Game::IsDebugBuild) ErrorLog::LogWithoutConsole("OnAvatarScaleFinished");
    AvatarAnimationAudio::GiantMode = false;
    if (revertAvatarScaleButton) revertAvatarScaleButton->SetActive(false);
}

void AdventureMapLevelSelector::ToggleFPS() {
    // The developer commands live with the program's persistent object, which this module knows only by name.
    if (!Game::PersistentObjectExists()) return;
    std::vector<Ref<SceneObject>> objects{Game::PersistentObject()};
    // Walks the persistent object and its descendants with a stack and stops at the first one that
    // takes the command, so a second meter is not toggled along with it.
    while (!objects.empty()) {
        const Ref<SceneObject> object = objects.back();
        objects.pop_back();
        if (CallOperation(object, "ToggleFPSMeter")) return;
        for (const Ref<SceneObject>& child : object->Children())
            objects.push_back(child);
    }
}

void AdventureMapLevelSelector::ShowDebugButtons(bool cheatsOn) {
    if (debugButtons) debugButtons->SetActive(cheatsOn);
}

// Swaps the map for the inventory's view and back. The avatar is shown again before
// HandlePlayerPet runs, which places a new pet around it.
void AdventureMapLevelSelector::InventoryOpenedOrClosed(bool open) {
    if (!currentMap) return;
    // A hidden camera is no longer found by its tag: the one hidden is remembered.
    if (open)
        if (const Ref<Camera> camera = currentMap->MapCamera()) restingMapCamera = camera->sceneObject;
    if (restingMapCamera) restingMapCamera->SetActive(!open);
    // The sky of the loading view stands behind the inventory instead of a black screen.
    if (loadingCamera) loadingCamera->SetActive(open);
    if (AvatarNavigator* avatar = AvatarNavigator::Instance()) avatar->sceneObject->SetActive(!open);
    const Ref<Scene> scene = currentMap->sceneObject->GetScene();
    // Only renderers that are enabled now are remembered, so those the map had switched off itself
    // stay off after closing.
    if (open) {
        // The map is drawn under the inventory for nothing: its renderers rest until the inventory closes.
        if (scene)
            for (const Ref<SceneObject>& root : scene->Roots())
                for (const Ref<Renderer>& renderer : root->GetComponentsInChildren<Renderer>())
                    if (renderer->Enabled()) mapRendererList.push_back(renderer);
        for (const Ref<Renderer>& renderer : mapRendererList)
            renderer->SetEnabled(false);
        if (Game::IsDebugBuild) Log::Info(" --- FOUND {} map renderers!", mapRendererList.size());
        return;
    }
    // A renderer may have been destroyed while the inventory was open, so each is tested first.
    // The list is then emptied, or the next opening would add to old entries.
    for (const Ref<Renderer>& renderer : mapRendererList)
        if (renderer) renderer->SetEnabled(true);
    mapRendererList.clear();
    HandlePlayerPet();
}

void AdventureMapLevelSelector::ProcessLevelCheat() {
    Save();
    Game::Instance()->ActivateModule(SceneName::ListLevelSelector);
}

}
