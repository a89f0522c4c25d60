/*
 * Brings a shopkeeper to a spot on the map, lets it be entered and sends it off after a purchase.
 * ShopkeeperCaller finds or creates one, hands it its target through MoveHere and advances the
 * shop's progress, which OpenShop later reads to decide whether an introduction comes first.
 * Movement runs in two routines, NavigateHome and FlyAway, and both write the transform, so one is
 * stopped before the other takes over. ShopScreen's static members carry the chosen inventory into
 * the shop and the news of a purchase back out, where OnUpdate turns it into a countdown.
 */
#include "adventuremap/nodes/Shopkeeper.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/quests/QuestTexts.h"
#include "core/text/Language.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "ui/conversation/ConversationSystem.h"

namespace WendraGame {

WENDRA_COMPONENT(Shopkeeper);
WENDRA_COMPONENT(ShopkeeperCaller);

void Shopkeeper::Describe(Description<Shopkeeper>& d) {
    d.Base<SaveableScript>();
    d.Field("shopInventoryTemplate", &Shopkeeper::shopInventoryTemplate);
    d.Field("visibility", &Shopkeeper::visibility);
    d.Operation("OpenShop", &Shopkeeper::OpenShop);
    d.Operation("IncreaseShopProgress", &Shopkeeper::IncreaseShopProgress);
}

void Shopkeeper::OpenShop() {
    if (!canEnter) return;
    // Handed over before the check, so a missing template also clears whatever inventory an
    // earlier shopkeeper left there.
    ShopScreen::shopInventory = shopInventoryTemplate;
    if (!shopInventoryTemplate) {
        Log::Warning("Shop inventory not set for {}", sceneObject->name);
        return;
    }
    const int32_t progress = ShopInventory::GetShopProgress(shopInventoryTemplate->sceneObject->name);
    Log::Info("Shopkeeper's shop progress: {}", progress);
    // The first call of all introduces the shopkeeper.
    if (progress == 1) {
        // The text may outlast this object, so the callback holds a Ref and enters the shop only
        // if it still resolves.
        const Ref<Shopkeeper> self(this);
        QuestTexts::DisplayQuestText("[R]" + Language::Get("shop_shopkeeper"), {}, sceneObject, [self] {
            if (self) self->EnterShop();
        });
        return;
    }
    EnterShop();
}

// Leaves the map for the shop, giving the avatar's position to the save, or the shopkeeper's own
// when there is no avatar.
void Shopkeeper::EnterShop() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (module)
        module->SaveAndChangeScene(SceneName::ShopScreen, false, true,
                                   avatar ? avatar->transform->Position() : transform->Position());
}

// Used both by the caller and on loading, so a restored shopkeeper glides on to its saved target.
// A walk already under way is stopped first, or two routines would pull the transform at once.
void Shopkeeper::MoveHere(Vec3 position) {
    targetPosition = position;
    canEnter = true;
    navigatingToHome.Stop();
    navigatingToHome = StartRoutine(NavigateHome());
}

void Shopkeeper::IncreaseShopProgress() {
    if (shopInventoryTemplate) ShopInventory::AdvanceShopProgress(shopInventoryTemplate->sceneObject->name);
}

// Eases towards targetPosition by a share of the remaining way each frame, so it slows as it
// nears. The loop ends at a squared distance of 0.2, about 0.45 units, because such easing never
// quite arrives.
Routine Shopkeeper::NavigateHome() {
    float walked = 0;
    while (Math::SqrMagnitude(transform->Position() - targetPosition) > 0.2f) {
        // Out of sight it hurries, so that a child never waits long for it.
        const float speed = visibility && !visibility->IsVisible() && walked > 2 ? 10.0f : 1.0f;
        Vec3 ahead = targetPosition - transform->Position();
        ahead.y = 0;
        // Straight above or below the target no horizontal direction is left to look along, so the
        // rotation stays as it is.
        if (Math::SqrMagnitude(ahead) > 0.0001f) transform->SetRotation(Math::LookRotation(ahead));
        // At a frame time of 0.02 s this covers 2% of the remaining way, or 20% when hurrying. The
        // cap of 1 keeps a long frame from overshooting. Hurrying starts after more than 2 s of
        // walking, since walked counts seconds and not distance.
        transform->SetPosition(
            Math::Lerp(transform->Position(), targetPosition, std::min(Time::deltaTime * speed, 1.0f)));
        walked += Time::deltaTime;
        co_await NextFrame();
    }
    // At its spot it turns round to the child.
    if (const Ref<MapObjectClickable> clickable = GetComponent<MapObjectClickable>()) clickable->FaceAvatar();
}

void Shopkeeper::OnUpdate() {
    // The flag is static and so survives the change of scene to the shop and back. It is cleared
    // once taken, so one purchase starts the countdown once.
    if (ShopScreen::boughtSomething) {
        flyAwayTimer = FLY_AWAY_SECONDS;
        ShopScreen::boughtSomething = false;
    }
    // A timer of zero means no departure is due, which is also the state before any purchase.
    if (flyAwayTimer <= 0 || flyingAway) return;
    const Ref<ConversationSystem> talk = ConversationSystem::Instance();
    const bool talking = talk && talk->Enabled();
    const AvatarNavigator* avatar = AvatarNavigator::Instance();
    const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include);
    const bool approached = avatar && clickable && avatar->GetNavigationTargetClickable() == clickable;
    // The countdown stands still during a conversation or while the avatar is on its way here, so
    // the shopkeeper does not leave in front of someone about to tap it.
    if (!talking && !approached) flyAwayTimer -= Time::deltaTime;
    if (flyAwayTimer > 0) return;
    canEnter = false;
    // Taken out of the map's content before the flight, which only the scene object still
    // performs. An id of 0 is passed over.
    if (const Ref<DynamicMapObject> dynamic = GetComponent<DynamicMapObject>())
        if (dynamic->ParentMap() && dynamic->mapObjectID != 0)
            dynamic->ParentMap()->DeleteMapObject(dynamic->mapObjectID);
    ShopScreen::boughtSomething = false;
    StartRoutine(FlyAway());
}

// Rises 2 units a second while turning one radian a second with growing speed, which widens the
// circle. After 3 s it has climbed 6 units, turned about 172 degrees and reached speed 4.
Routine Shopkeeper::FlyAway() {
    navigatingToHome.Stop();
    flyingAway = true;
    if (const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->SetEnabled(false);
    if (const Ref<Collider> collider = GetComponentInChildren<Collider>(Inactive::Include)) DestroyNow(collider);
    co_await Seconds(0.5);
    float speed = 1;
    // Starting from the present heading avoids a jump in rotation on the first frame.
    float angle = Math::EulerAngles(transform->Rotation()).y * Math::DEG_TO_RAD;
    float outOfView = 0;
    while (outOfView < 2) {
        const float dt = Time::deltaTime;
        transform->SetPosition(transform->Position() + Vec3(std::sin(angle) * speed, 2, std::cos(angle) * speed) * dt);
        transform->SetRotation(Math::Euler(0, angle * Math::RAD_TO_DEG, 0));
        angle += dt;
        speed += dt;
        // Adds up all time out of view without resetting when it is seen again. With no renderer
        // assigned it counts as unseen, so the flight ends after 2 s.
        if (!visibility || !visibility->IsVisible()) outOfView += dt;
        co_await NextFrame();
    }
    Destroy(sceneObject);
}

// DeserializeBytes reads these fields in the same order. The target is stored, not the current
// position.
std::optional<Bytes> Shopkeeper::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(SAVE_VERSION);
    writer.WriteFloat(targetPosition.x);
    writer.WriteFloat(targetPosition.y);
    writer.WriteFloat(targetPosition.z);
    writer.WriteFloat(flyAwayTimer);
    return std::move(writer.bytes);
}

void Shopkeeper::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        const int32_t version = reader.ReadInt32();
        Vec3 target;
        target.x = reader.ReadFloat();
        target.y = reader.ReadFloat();
        target.z = reader.ReadFloat();
        MoveHere(target);
        // Version 0 data ends after the position, and the timer then keeps its value. MoveHere has
        // already run, so a failure here does not undo the target.
        if (version >= 1) flyAwayTimer = reader.ReadFloat();
    } catch (const std::exception& exception) {
        Log::Error("Reading the shopkeeper failed: {}", exception.what());
    }
}

void ShopkeeperCaller::Describe(Description<ShopkeeperCaller>& d) {
    d.Field("shopKeeperTemplate", &ShopkeeperCaller::shopKeeperTemplate);
}

void ShopkeeperCaller::OnStart() {
    if (used) return;
    used = true;
    StartRoutine(Call());
}

// The search comes after the wait, so a shopkeeper that appears within the first 0.1 s is reused
// and no second one is made.
Routine ShopkeeperCaller::Call() {
    co_await Seconds(0.1);
    Ref<Shopkeeper> keeper;
    // One that is already leaving cannot be called back. Among several others the last one found
    // is taken.
    for (const Ref<Shopkeeper>& found : FindComponents<Shopkeeper>())
        if (!found->IsFlyingAway()) keeper = found;
    AdventureMap* map = AdventureMap::Instance();
    if (!keeper && shopKeeperTemplate && map) {
        const Ref<SceneObject> made = DynamicMapObject::InstantiateTemplate(shopKeeperTemplate, map);
        keeper = made->GetComponent<Shopkeeper>();
        // It comes from out of sight: a spot from which nothing of the ground hides the caller.
        const Vec3 from = transform->Position();
        Vec3 spot = from;
        // Tries up to 20 random directions, each 35 units out and 10 up, and stops at the first
        // with a clear line. If none is clear, the last one tried is used.
        for (int i = 0; i < 20; ++i) {
            const float angle = Random::Range(0.0f, 2 * Math::PI);
            spot = from + Vec3(std::sin(angle) * APPEAR_DISTANCE, 10, std::cos(angle) * APPEAR_DISTANCE);
            // The ray starts 0.2 above the marker to keep clear of the ground it stands on. It
            // ends at the spot, about 36.4 units away, so terrain beyond does not count.
            const Vec3 eye = from + Vec3(0, 0.2f, 0);
            if (!Physics::Raycast({eye, Math::Normalized(spot - eye)}, glm::distance(spot, eye),
                                  LayerMask::Only(Layers::Index("Terrain"))))
                break;
        }
        made->transform->SetPosition(spot);
    }
    if (keeper) {
        keeper->MoveHere(transform->Position());
        // Each call counts, whether the shopkeeper was newly made or already there.
        keeper->IncreaseShopProgress();
    }
    if (const Ref<DynamicMapObject> dynamic = GetComponent<DynamicMapObject>())
        if (dynamic->ParentMap() && dynamic->mapObjectID != 0)
            dynamic->ParentMap()->DeleteMapObject(dynamic->mapObjectID);
    Destroy(sceneObject);
}

}
