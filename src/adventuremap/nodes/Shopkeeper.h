#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/base/Math.h"

namespace WendraGame {

class Renderer;
class ShopInventory;

/// The travelling shopkeeper of the editions whose shop comes to the child: it floats in on its balloon to a spot
/// near the child, opens its shop when tapped, and some while after a purchase rises and spirals away for good.
class Shopkeeper : public SaveableScript {
public:
    static constexpr float FLY_AWAY_SECONDS = 40;
    static constexpr int SAVE_VERSION = 1;

    static void Describe(Description<Shopkeeper>& d);

    void OpenShop();
    void MoveHere(Vec3 position);
    void IncreaseShopProgress();
    bool IsFlyingAway() const { return flyingAway; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    Ref<ShopInventory> shopInventoryTemplate;
    Ref<Renderer> visibility;
    bool canEnter = true;
    Vec3 targetPosition{0};
    float flyAwayTimer = 0;

protected:
    void OnUpdate() override;

private:
    void EnterShop();
    Routine NavigateHome();
    Routine FlyAway();

    RoutineHandle navigatingToHome;
    bool flyingAway = false;
};

/// A marker that calls the shopkeeper to its spot, and then removes itself.
class ShopkeeperCaller : public Component {
public:
    static constexpr float APPEAR_DISTANCE = 35;

    static void Describe(Description<ShopkeeperCaller>& d);

    Ref<SceneObject> shopKeeperTemplate;
    bool used = false;

protected:
    void OnStart() override;

private:
    Routine Call();
};

}
