/*
 * Gives the objects on the level map their behaviour: the grid cell they stand on, the space they
 * take, how they fade, and which level or scene opens when they are activated. A pawn looks its
 * components up on first use and keeps them, so most later calls run on cached references. Flat
 * pawns fade by sprite colour, while solid ones hold a separate content object whose renderers are
 * switched on or off. Shops hand their inventory to the shop scene through a static that must be
 * set before the scene is activated. Breaking scenery, the debug shop list and the end screen work
 * on their own beside the pawns.
 */
#include "levelselector/map/MapPawns.h"

#include "content/GameLevel.h"
#include "core/math/MersenneTwister.h"
#include "core/run/ErrorLog.h"
#include "core/run/Game.h"
#include "economy/cards/TreasureChest.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "levelselector/map/MapPaths.h"
#include "levelselector/map/MapScreen.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayedLevels.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

WENDRA_COMPONENT(MapPawnBounds);
WENDRA_COMPONENT(MapSpritePawn);
WENDRA_COMPONENT(MapLevelPawn);
WENDRA_COMPONENT(MapShopPawn);
WENDRA_COMPONENT(StickerBookPawn);
WENDRA_COMPONENT(Map3DPawn);
WENDRA_COMPONENT(TreasureChestPawn);
WENDRA_COMPONENT(BreakableMapPawn);
WENDRA_COMPONENT(RemoveExtraPawns);
WENDRA_COMPONENT(ShopDebugList);
WENDRA_COMPONENT(GameEndScreen);

void MapPawnBounds::Describe(Description<MapPawnBounds>& d) {
    d.Field("center", &MapPawnBounds::center);
    d.Field("size", &MapPawnBounds::size);
}

// The centre is an offset from the object's position and is neither rotated nor scaled with it;
// the size is used as it stands.
Bounds MapPawnBounds::WorldBounds() const {
    return {transform->Position() + center, size};
}

void MapPawn::Describe(Description<MapPawn>& d) {
    d.Field("playersOffset", &MapPawn::playersOffset);
}

// The lookup is cached once it succeeds; while there is no positioner, every call searches again.
Ref<GridPositioner> MapPawn::Positioner() {
    if (!positioner) positioner = GetComponent<GridPositioner>();
    return positioner;
}

// Needs a GridPositioner on the pawn, as the result is used unchecked. With the pawn at (4, 2) and
// an offset of (0, -1), the answer is (4, 1).
MapScreenGrid::Coordinate MapPawn::PlayersPosition() {
    return Positioner()->GetPosition() + playersOffset;
}

Ref<MapPawnBounds> MapPawn::PawnBounds() {
    if (!pawnBounds) pawnBounds = GetComponent<MapPawnBounds>();
    return pawnBounds;
}

Bounds MapPawn::GetPawnBoundsOnGrid(const MapScreenGrid& grid) {
    return GetPawnBoundsOnGrid(grid, positioner ? positioner->GetPosition() : MapScreenGrid::Coordinate());
}

// Tests a cell without moving the pawn: the local box is shifted to the world position of that
// cell. A pawn without bounds yields a default box centred there.
Bounds MapPawn::GetPawnBoundsOnGrid(const MapScreenGrid& grid, const MapScreenGrid::Coordinate& cell) {
    const Ref<MapPawnBounds> own = PawnBounds();
    Bounds box = own ? own->LocalBounds() : Bounds{};
    box.center += grid.GetWorldPositionOnCoordinates(cell);
    return box;
}

// The scene object's name is what gets saved to identify the pawn, so renaming the object changes
// the saved record.
MapLevelProgress::Pawn MapPawn::GetProgressData() {
    return {sceneObject->name, Positioner()->GetPosition()};
}

void MapSpritePawn::Describe(Description<MapSpritePawn>& d) {
    d.Base<MapPawn>();
    d.Field("targetSprite", &MapSpritePawn::targetSprite);
}

Ref<SpriteRenderer> MapSpritePawn::PictureRenderer() {
    if (!targetSprite) targetSprite = GetComponentInChildren<SpriteRenderer>(Inactive::Include);
    return targetSprite;
}

std::shared_ptr<Sprite> MapSpritePawn::Picture() {
    return PictureRenderer() ? PictureRenderer()->sprite : nullptr;
}

void MapSpritePawn::SetPicture(std::shared_ptr<Sprite> picture) {
    if (PictureRenderer()) PictureRenderer()->sprite = std::move(picture);
}

// Being const, this does not search for the sprite: until PictureRenderer has found one, the pawn
// counts as opaque.
float MapSpritePawn::Alpha() const {
    return targetSprite ? targetSprite->color.a : 1;
}

void MapSpritePawn::SetAlpha(float value) {
    const Ref<SpriteRenderer> picture = PictureRenderer();
    // The main picture's alpha stands for the whole pawn. If it already has the value, the
    // children are not touched, even where theirs differs.
    if (!picture || picture->color.a == value) return;
    picture->color.a = value;
    // Gathered once, at the first real change. Renderers added below the pawn later are not faded,
    // and those destroyed since are skipped by the null test in the loop.
    if (!childrenGathered) {
        spriteRendererChildren = GetComponentsInChildren<SpriteRenderer>(Inactive::Include);
        childrenGathered = true;
    }
    for (const Ref<SpriteRenderer>& renderer : spriteRendererChildren)
        if (renderer) renderer->color.a = value;
}

void MapLevelPawn::Describe(Description<MapLevelPawn>& d) {
    d.Base<MapSpritePawn>();
}

MapLevelProgress::Pawn MapLevelPawn::GetProgressData() {
    MapLevelProgress::Pawn pawn = MapSpritePawn::GetProgressData();
    if (gameLevel) pawn.module = gameLevel->settings->moduleSettings.gameModule;
    return pawn;
}

// gameLevel must be set before this is called; it is used without a check. The result is that of
// StartLevel.
bool MapLevelPawn::Activate() {
    ErrorLog::LogInfo("Starting level " + gameLevel->FullName());
    return GameHandler::Instance().StartLevel(gameLevel);
}

void MapShopPawn::Describe(Description<MapShopPawn>& d) {
    d.Base<MapSpritePawn>();
    d.Field("shopInventoryPrefab", &MapShopPawn::shopInventoryPrefab);
}

bool MapShopPawn::Activate() {
    ErrorLog::LogInfo("Starting shop \"" + sceneObject->name + "\"");
    if (!shopInventoryPrefab) {
        Log::Error("Unable to start shop \"{}\" since shop inventory isn't set.", sceneObject->name);
        return false;
    }
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer()) {
        const int passes = player->playedLevels()->GetTimesPassed();
        PlayerProgress& progress = *player->progress();
        // The stored count only grows. The default of -1 makes a first visit with 0 passes store
        // 0; after that, 5 stored and 5 passed writes nothing, while 6 passed stores 6. Without a
        // current player this is skipped and the shop still opens.
        if (progress.GetSetting<int32_t>(ProgressID::levelsPlayedWhenVisitedShopScreen, -1) < passes)
            progress.SetSetting(ProgressID::levelsPlayedWhenVisitedShopScreen, passes);
    }
    ShopScreen::shopInventory = shopInventoryPrefab;
    Game::Instance()->ActivateModule(SceneName::ShopScreen);
    return true;
}

bool StickerBookPawn::Activate() {
    Game::Instance()->ActivateModule(SceneName::StickerBook);
    return true;
}

void Map3DPawn::Describe(Description<Map3DPawn>& d) {
    d.Base<MapPawn>();
    d.Field("randomRotation", &Map3DPawn::randomRotation);
}

// Earlier content is detached, not destroyed, so whoever still holds it must dispose of it. Null
// empties the pawn; the renderer references are cleared before that return so that SetAlpha cannot
// act on the old content.
void Map3DPawn::SetContent(Ref<SceneObject> content) {
    if (contentObject) contentObject->SetParent(nullptr);
    contentObject = std::move(content);
    contentObjectRenderer = nullptr;
    contentShadow = nullptr;
    if (!contentObject) return;
    contentObject->SetParent(sceneObject);
    // The first sprite found in the content is taken as its shadow, and the first renderer other
    // than that one as its body. Template order therefore decides which two renderers SetAlpha
    // switches.
    contentShadow = contentObject->GetComponentInChildren<SpriteRenderer>(Inactive::Include);
    for (const Ref<Renderer>& renderer : contentObject->GetComponentsInChildren<Renderer>(Inactive::Include))
        if (renderer.Get() != contentShadow.Get()) {
            contentObjectRenderer = renderer;
            break;
        }
    if (randomRotation) {
        const Quat turn = Math::AngleAxis(RandRange::RandFloat(0, 360), Math::UP);
        const Ref<Transform> turned = contentObject->transform;
        turned->SetPosition(turn * turned->Position());
        turned->SetRotation(turn * turned->Rotation());
    }
    UpdatePawnBounds();
}

// Bounds on the content's root object win over the pawn's own, which are then destroyed so that a
// single box remains. The cached pawnBounds is cleared with them, as it may refer to the destroyed
// component.
void Map3DPawn::UpdatePawnBounds() {
    contentBounds = contentObject ? contentObject->GetComponent<MapPawnBounds>() : nullptr;
    if (!contentBounds) {
        contentBounds = GetComponent<MapPawnBounds>();
        return;
    }
    if (const Ref<MapPawnBounds> own = GetComponent<MapPawnBounds>()) Destroy(own);
    pawnBounds = nullptr;
}

Ref<MapPawnBounds> Map3DPawn::PawnBounds() {
    if (!contentBounds) UpdatePawnBounds();
    return contentBounds;
}

// Solid content is not blended: anything below 1, even 0.99, hides both renderers, and 1 shows
// them again. The requested value is kept in fakeAlpha.
void Map3DPawn::SetAlpha(float value) {
    fakeAlpha = value;
    if (contentObjectRenderer) contentObjectRenderer->SetEnabled(value >= 1);
    if (contentShadow) contentShadow->SetEnabled(value >= 1);
}

// Content without a joint, or no content at all, gives false; joints on inactive children count.
bool Map3DPawn::ShouldSave() const {
    return contentObject && contentObject->GetComponentInChildren<Joint>(Inactive::Include);
}

// Call once per pawn, since each call adds another joint. It goes on the first rigid body found,
// and nothing happens without one. Infinite force and torque limits mean that no load breaks it.
void Map3DPawn::CreateJoint() {
    const Ref<RigidBody> body = GetComponentInChildren<RigidBody>(Inactive::Include);
    if (!body) return;
    const Ref<SixAxisJoint> joint = body->sceneObject->AddComponent<SixAxisJoint>();
    joint->autoConfigureConnectedAnchor = true;
    joint->anchor = Vec3(0);
    joint->axis = Math::UP;
    joint->secondaryAxis = Math::RIGHT;
    joint->linearLimit = Vec3(0);
    joint->spring = 1;
    joint->damper = 10;
    joint->breakForce = Math::INFINITE;
    joint->breakTorque = Math::INFINITE;
}

// Content without a TreasureChest is refused: the pawn ends up empty and the object passed in is
// left as it was.
void TreasureChestPawn::SetContent(Ref<SceneObject> content) {
    const Ref<TreasureChest> chest =
        content ? content->GetComponentInChildren<TreasureChest>(Inactive::Include) : nullptr;
    if (!chest) {
        Map3DPawn::SetContent(nullptr);
        return;
    }
    Map3DPawn::SetContent(content);
    // Removed at once rather than later, so it is already gone when the forwarding listener is
    // added.
    if (const Ref<ChestClicked> clicked = content->GetComponentInChildren<ChestClicked>(Inactive::Include))
        DestroyNow(clicked);
    if (const Ref<EventDispatcher> dispatcher = content->GetComponentInChildren<EventDispatcher>(Inactive::Include))
        EventDispatcher::AddEventListener<MouseClickedEvent>(dispatcher->sceneObject, this,
                                                             &TreasureChestPawn::ForwardClickEvent);
    chest->transform->SetPosition(Vec3(0));
}

// Repeats a click on the chest through the pawn's own dispatcher, so listeners on the pawn hear it
// as a click on the pawn itself.
void TreasureChestPawn::ForwardClickEvent(const MouseClickedEvent&) {
    if (const Ref<EventDispatcher> own = GetComponent<EventDispatcher>()) own->NotifyMouseClicked();
}

void BreakableMapPawn::Describe(Description<BreakableMapPawn>& d) {
    d.Field("particleEffect", &BreakableMapPawn::particleEffect);
}

void BreakableMapPawn::OnJointBreak(float) {
    const Ref<RigidBody> body = GetComponent<RigidBody>();
    if (!body) return;
    // Gravity and the lifted position freeze let the body fall; with the position still frozen,
    // the push below could not move it.
    body->useGravity = true;
    body->freezePosition = {};
    if (const Ref<SceneObject> avatar = SceneObject::FindWithTag("Player")) {
        Vec3 away = transform->Position() - avatar->transform->Position();
        // Height is dropped so that only horizontal distance decides the strength of the push.
        away.y = 0;
        const float distanceSqr = Math::SqrMagnitude(away);
        if (distanceSqr < BREAKABLE_EFFECT_DISTANCE_SQR) {
            // An upward part of at least 0.25 keeps the vector from being zero when the player
            // stands exactly below, so it can be normalized. The impulse falls from 20 at no
            // distance to 15 at a quarter of the squared limit, 10 at half, and nearly 0 at the
            // edge.
            away.y = RandRange::RandFloat(0.25f, 3);
            body->AddForce(Math::Normalized(away) * (1 - distanceSqr / BREAKABLE_EFFECT_DISTANCE_SQR) * 20.0f,
                           ForceMode::Impulse);
        }
    }
    const Ref<DecoratorShadow> shadow = GetComponentInChildren<DecoratorShadow>(Inactive::Include);
    if (shadow) shadow->SetApplyOffset(false);
    // The shadow marks where the effect appears, so a pawn without one shows no particles.
    if (particleEffect && shadow) {
        const Ref<SceneObject> effect =
            Clone(particleEffect, shadow->transform->Position() + Vec3(0, 0.25f, 0), Math::NO_ROTATION, sceneObject);
        Destroy(effect, 5);
    }
    body->sceneObject->layer = Layers::Index("3D");
}

void RemoveExtraPawns::Describe(Description<RemoveExtraPawns>& d) {
    d.Operation("HideExtraPawns", &RemoveExtraPawns::HideExtraPawns);
}

// Deactivates the pawns without destroying them, so references to them stay valid.
void RemoveExtraPawns::HideExtraPawns() {
    for (const Ref<MapShopPawn>& shop : FindComponents<MapShopPawn>())
        shop->sceneObject->SetActive(false);
    if (const Ref<StickerBookPawn> book = FindComponent<StickerBookPawn>()) book->sceneObject->SetActive(false);
}

void ShopDebugList::Describe(Description<ShopDebugList>& d) {
    d.Base<Component>();
    d.Field("buttonPrefab", &ShopDebugList::buttonPrefab);
}

void ShopDebugList::OnEnable() {
    // Tested before setUp is marked, so a list hidden here can still be filled if it is enabled
    // again once cheats are on.
    if (!Tolvani::CheatsEnabled()) return sceneObject->SetActive(false);
    if (std::exchange(setUp, true)) return;
    for (const std::string_view id : SHOP_PAWN_IDS) {
        Log::Info("{}", id);
        // The template is only read for its inventory and is not cloned; identifiers without a
        // template or shop pawn are passed over.
        const Ref<SceneObject> shop = Resources::LoadTemplate(fmt::format("Map/Shop Pawns/{}", id));
        if (const Ref<MapShopPawn> pawn = shop ? shop->GetComponent<MapShopPawn>() : nullptr) AddButton(*pawn);
    }
}

void ShopDebugList::AddButton(const MapShopPawn& shopPawn) {
    const Ref<ShopInventory> inventory = shopPawn.shopInventoryPrefab;
    if (!inventory) return;
    const Ref<SceneObject> button = Clone(buttonPrefab);
    button->SetParent(sceneObject, Keep::LocalPose);
    button->SetActive(true);
    if (const Ref<Label> label = button->GetComponentInChildren<Label>()) label->text = inventory->sceneObject->name;
    // The inventory is captured by value because shopPawn is only a reference for the length of
    // this call. Unlike MapShopPawn::Activate, this route does not update the visited-shop count.
    button->GetComponent<Button>()->onClick.Add(this, [inventory] {
        ShopScreen::shopInventory = inventory;
        Game::Instance()->ActivateModule(SceneName::ShopScreen, false);
    });
}

void GameEndScreen::Describe(Description<GameEndScreen>& d) {
    d.Base<Component>();
    d.Operation("PlayOnNewMap", &GameEndScreen::PlayOnNewMap);
    d.Operation("Close", &GameEndScreen::Close);
}

void GameEndScreen::OnStart() {
    if (const Ref<Animator> star = GetComponentInChildren<Animator>()) star->SetTrigger("dance");
}

// After Close, no member of this component is used; the map is reached through its singleton, and
// without one the screen just closes.
void GameEndScreen::PlayOnNewMap() {
    Close();
    if (const Ref<MapScreen> map = MapScreen::Instance()) map->PlayOnNewMapClicked();
}

void GameEndScreen::Close() {
    Destroy(sceneObject);
}

}
