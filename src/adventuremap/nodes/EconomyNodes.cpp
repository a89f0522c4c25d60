/*
 * Runs what a tap does on a stall, a sticker book or a chest of the adventure map, and what the
 * buttons of the shop choice do. The shop paths put the chosen stock into the static
 * ShopScreen::shopInventory and then leave through the module's SaveAndChangeScene, so whatever
 * the next scene or the save needs must be set before that call. A chest stays on the map instead:
 * it gives gems at once or cards that finish in a listener, and then becomes an obstacle that
 * takes no taps. Loading an opened chest repeats its look and its obstacle, but not its reward.
 */
#include "adventuremap/nodes/EconomyNodes.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/rewards/Collectibles.h"
#include "economy/cards/CardsMap.h"
#include "economy/cards/TreasureChest.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/limits/ExtraActivityLimits.h"

namespace WendraGame {

WENDRA_COMPONENT(MapShopNode);
WENDRA_COMPONENT(ChooseShopDialog);
WENDRA_COMPONENT(MapStickerBookNode);
WENDRA_COMPONENT(MapTreasureNode);

void MapShopNode::Describe(Description<MapShopNode>& d) {
    d.Base<MapNodeState>();
    d.Field("shopInventoryTemplate", &MapShopNode::shopInventoryTemplate);
    d.Operation("OpenShop", &MapShopNode::OpenShop);
}

bool MapShopNode::PostponeLevelCreation() const {
    return LimitExtraActivitiesHandler::QueryRestriction();
}

// The checks come before any change of state, so a tap refused by the limit or made without a map
// module does not use up the first visit.
void MapShopNode::OpenShop() {
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) return;
    // Assigned even when the template is null, so a stall without stock does not leave an earlier
    // shop's stock in the static.
    ShopScreen::shopInventory = shopInventoryTemplate;
    if (!shopInventoryTemplate) {
        Log::Warning("Shop inventory not set for {}", sceneObject->name);
        return;
    }
    // Progress is kept under the name of the template's object, not of the stall: two stalls that
    // share a template move the same shop on, each at its own first visit.
    const std::string& shopName = shopInventoryTemplate->sceneObject->name;
    if (!shopVisited) {
        Log::Info("First time visiting {}, inventory {}", sceneObject->name, shopName);
        ShopInventory::AdvanceShopProgress(shopName);
        // SerializeBytes writes this flag as 1 or 0, so it is set before the scene change below;
        // set later, the saved map could count the next visit as the first again.
        shopVisited = true;
    }
    module->SaveAndChangeScene(SceneName::ShopScreen, true, true, transform->Position());
}

void ChooseShopDialog::Describe(Description<ChooseShopDialog>& d) {
    d.Operation("OpenShop", &ChooseShopDialog::OpenShop);
    d.Operation("CancelShop", &ChooseShopDialog::CancelShop);
}

// Without a module the dialog just closes. A button without its component or stock leaves the
// dialog open, so another shop can still be picked or the choice cancelled. There is no visited
// flag here, unlike at a stall: each successful choice moves the shop's progress on.
void ChooseShopDialog::OpenShop(Ref<SceneObject> shopButton) {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) {
        sceneObject->SetActive(false);
        return;
    }
    const Ref<ShopButton> button = shopButton ? shopButton->GetComponent<ShopButton>() : nullptr;
    if (!button) {
        Log::Error("No ShopButton-component on {}", shopButton ? shopButton->name : "(none)");
        return;
    }
    ShopScreen::shopInventory = button->shopInventoryPrefab;
    if (!button->shopInventoryPrefab) {
        Log::Warning("Shop inventory not set for {}", shopButton->name);
        return;
    }
    ShopInventory::AdvanceShopProgress(button->shopInventoryPrefab->sceneObject->name);
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    // The dialog has no place of its own on the map, so the avatar's position is passed where the
    // nodes pass theirs, or a default Vec3 when there is no avatar.
    module->SaveAndChangeScene(SceneName::ShopScreen, false, true, avatar ? avatar->transform->Position() : Vec3{});
    sceneObject->SetActive(false);
}

void ChooseShopDialog::CancelShop() {
    // A catalogue without the card could not have given it, and must not keep the dialog up.
    if (CardsMap::CheckIDExists(SHOP_CARD_ID))
        TreasureCard::AddCardToPlayerProfile(CardsMap::Instance().GetCard(SHOP_CARD_ID), false);
    else
        Log::Warning("The card catalogue has no shop card {} to give back", SHOP_CARD_ID);
    sceneObject->SetActive(false);
    // Cancelling stays on the map, so its inputs must be switched on again; OpenShop leaves for
    // another scene and does not touch them.
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) module->SetEnableInputs(true);
}

void MapStickerBookNode::Describe(Description<MapStickerBookNode>& d) {
    d.Base<MapNodeState>();
    d.Operation("OpenStickerBook", &MapStickerBookNode::OpenStickerBook);
}

bool MapStickerBookNode::PostponeLevelCreation() const {
    return LimitExtraActivitiesHandler::QueryRestriction();
}

void MapStickerBookNode::OpenStickerBook() {
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance())
        module->SaveAndChangeScene(SceneName::StickerBook, true, true, transform->Position());
}

void MapTreasureNode::Describe(Description<MapTreasureNode>& d) {
    d.Base<MapNodeState>();
    d.Field("treasureScript", &MapTreasureNode::treasureScript);
    d.Field("treasureType", &MapTreasureNode::treasureType);
    d.Field("moneyAmountMin", &MapTreasureNode::moneyAmountMin);
    d.Field("moneyAmountMax", &MapTreasureNode::moneyAmountMax);
    d.Operation("OpenTreasure", &MapTreasureNode::OpenTreasure);
    d.Operation("GiveMoney", &MapTreasureNode::GiveMoney);
    d.Operation("SetOpenedObstacle", &MapTreasureNode::SetOpenedObstacle);
}

// An accepted tap ends in one of three ways: opened without a reward, cards being dealt, or gems
// given. The flag "opening" covers the time in which isOpened is still false, so a second call
// cannot deal the cards twice.
void MapTreasureNode::OpenTreasure() {
    if (isOpened || opening || !treasureScript) return;
    PointsCounter::Increase(1000);
    // Without a map module the chest only plays its opening and counts as opened; neither cards
    // nor gems are given.
    if (!AdventureMapLevelSelector::HasInstance()) {
        if (treasureScript->animator) treasureScript->animator->Play("Open");
        if (const Ref<SceneObject> fluff = treasureScript->GetFluff()) fluff->SetActive(false);
        isOpened = true;
        SetOpenedObstacle();
        return;
    }
    // The draw is made for Random alone, as the other types settle the condition first: 0.3 gives
    // cards, 0.7 gives money.
    const bool cards =
        treasureType == TreasureType::Cards || (treasureType == TreasureType::Random && Random::Value() < 0.5f);
    if (cards) {
        // The chest counts as opened once its cards are stored: a run that ends while they are dealt leaves the
        // chest closed and the cards unclaimed, never claimed and lost.
        opening = true;
        // Added before GiveCards, so that a chest that closed within that call would still be
        // heard; AddUnique keeps the handler from being listed twice.
        treasureScript->ClosedListeners.AddUnique(this, &MapTreasureNode::CardsStored);
        treasureScript->GiveCards();
    } else {
        GiveMoney();
        isOpened = true;
    }
    // Reached by both branches, so the chest blocks the way and refuses taps even while its cards
    // are still being dealt.
    SetOpenedObstacle();
}

// Ends what OpenTreasure began for cards. The flags change before Save, so the stored byte is
// already 1.
void MapTreasureNode::CardsStored(Ref<TreasureChest>) {
    opening = false;
    isOpened = true;
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) module->Save();
}

// Leaves isOpened to its caller. The drawn amount is only the raw price: what is logged and
// spawned is the result of the conversion. Without a GemSpawner no gems appear.
void MapTreasureNode::GiveMoney() {
    if (treasureScript) treasureScript->OpenChest();
    const int32_t raw = Random::Range(moneyAmountMin, moneyAmountMax);
    const int32_t amount = ShopContents::ConvertCardPrice(raw, "", CardPriceCategory::TRASH, false);
    Log::Info("Giving money from treasure chest: {}", amount);
    if (const Ref<GemSpawner> gems = GetComponent<GemSpawner>()) gems->SpawnRewardGems(amount);
}

// Used on opening and on loading alike. Both components are optional, and the clickable is also
// found on a child that is switched off.
void MapTreasureNode::SetOpenedObstacle() {
    if (const Ref<NavMeshObstacle> obstacle = GetComponent<NavMeshObstacle>()) {
        obstacle->shape = NavObstacleShape::Box;
        obstacle->size = Vec3(2, 2.1f, 2.5f);
        obstacle->center = Vec3(0, 0.9f, 0.3f);
        obstacle->carve = true;
        // Switching it off and on bakes the meshes it touches again, with its new shape.
        obstacle->SetEnabled(false);
        obstacle->SetEnabled(true);
    }
    if (const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->SetEnabled(false);
}

void MapTreasureNode::DeserializeBytes(ByteSpan bytes) {
    // Only a first byte of 1 means opened; empty data or another value leaves the chest closed.
    isOpened = !bytes.empty() && bytes[0] == 1;
    if (!isOpened || !treasureScript) return;
    if (treasureScript->animator) treasureScript->animator->Play("Opened");
    if (const Ref<SceneObject> fluff = treasureScript->GetFluff()) fluff->SetActive(false);
    SetOpenedObstacle();
}

}
