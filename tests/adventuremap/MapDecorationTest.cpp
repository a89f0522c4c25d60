/*
 * Checks two behaviours of map scenery in small scenes built from box colliders on the Terrain
 * layer: billboards that are hidden outside the camera's view, and objects that settle on the
 * ground. The two fixtures start their scenes in their constructors. A test then moves, turns or
 * switches something, steps the harness so that components can react, and reads back transforms
 * and renderer flags. Expected heights come from the collider geometry plus a gap of 0.1, so
 * changing a box size or position in a scene text means working the numbers out again.
 */
#include "adventuremap/MapDecoration.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "support/game/GameFixture.h"

namespace WendraGame {
namespace {

/// A camera looking along z over flat ground whose top is at 0.5, with a sign ahead of it and a spinning flower
/// behind it, each with a turned face and a shadow.
class BillboardCulling : public GameFixture {
protected:
    BillboardCulling() {
        harness.StartSceneText(R"(
- name: Camera
  tag: MainCamera
  position: [0, 2, 0]
  Camera: {fieldOfView: 60, farClip: 200}
  MapBillboardManager: {}
- {name: Ground, layer: Terrain, BoxCollider: {size: [200, 1, 200]}}
- name: Sign
  position: [0, 1.5, 12]
  MapBillboard: {billboard: Face, shadow: Shadow, terrainLayer: Terrain, cullingRadius: 1}
  children:
    - {name: Face, SpriteRenderer: {size: [1, 1]}}
    - {name: Shadow, SpriteRenderer: {size: [1, 1]}}
- name: Flower
  position: [0, 1.5, -12]
  MapBillboard: {billboard: Face, autoRotated: Face/Petals, autoRotationSpeed: [0, 0, 90], shadow: Shadow, terrainLayer: Terrain, cullingRadius: 1}
  children:
    - {name: Face, children: [{name: Petals, SpriteRenderer: {size: [1, 1]}}]}
    - {name: Shadow, SpriteRenderer: {size: [1, 1]}}
)");
        // These steps let the billboards register and the first culling pass run, so tests start
        // with the sign shown and the flower hidden.
        harness.Step(4);
        camera = Camera::Main();
    }

    // Reads the renderer's own enabled flag. The search includes inactive objects and descends
    // into children, because the flower's renderer sits on Petals, below Face.
    static bool Drawn(const Ref<SceneObject>& part) {
        return part->transform->GetComponentInChildren<SpriteRenderer>(Inactive::Include)->Enabled();
    }

    // Besides returning whether the face is drawn, this records a failure if the shadow or
    // IsVisible() disagrees with it, so each call checks all three together.
    static bool Shown(const char* billboard) {
        const Ref<SceneObject> object = SceneObject::Find(billboard);
        const bool face = Drawn(object->FindChild("Face")), shadow = Drawn(object->FindChild("Shadow"));
        EXPECT_EQ(face, shadow) << billboard << ": the shadow goes with the face";
        EXPECT_EQ(object->GetComponent<MapBillboard>()->IsVisible(), face);
        return face;
    }

    // Compares the face's forward with the camera's forward, not with the direction to the camera,
    // so a billboard off to one side must still be parallel to the view. A dot product above
    // 0.9999 allows about 0.8 degrees of error.
    bool FacesTheCamera(const char* billboard) const {
        const Vec3 forward = SceneObject::Find(billboard)->FindChild("Face")->transform->Forward();
        return glm::dot(forward, camera->transform->Forward()) > 0.9999f;
    }

    // The angle is local to Face, so turning Face toward the camera does not change it; only the
    // petals' own rotation does.
    static float Spin() {
        return SceneObject::Find("Flower")->FindChild("Face/Petals")->transform->LocalEulerAngles().z;
    }

    Ref<Camera> camera;
};

TEST_F(BillboardCulling, ABillboardLeavingTheViewIsHiddenWithItsShadowAndComesBackTurnedToTheCamera) {
    ASSERT_TRUE(MapBillboardManager::HasInstance());
    // Both count, though the flower is out of view: hiding a billboard does not unregister it.
    EXPECT_EQ(MapBillboardManager::Instance()->BillboardCount(), 2);
    EXPECT_TRUE(Shown("Sign"));
    EXPECT_FALSE(Shown("Flower"));
    EXPECT_TRUE(FacesTheCamera("Sign"));
    const Ref<SceneObject> shadow = SceneObject::Find("Sign")->FindChild("Shadow");
    EXPECT_NEAR(shadow->transform->Position().y, 0.6f, 1e-3f) << "on the ground, a little above it";
    // The shadow's forward points straight up, so the sprite lies flat on the ground.
    EXPECT_GT(glm::dot(shadow->transform->Forward(), Math::UP), 0.999f);

    // Out of view, the flower does not spin.
    const float spin = Spin();
    harness.Step(5);
    EXPECT_EQ(Spin(), spin);

    // A half turn about y swaps which billboard is ahead; a single step must be enough to update
    // both.
    camera->transform->SetRotation(Math::Euler({0, 180, 0}));
    harness.Step();
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_TRUE(Shown("Flower"));
    EXPECT_TRUE(FacesTheCamera("Flower"));
    harness.Step(5);
    EXPECT_NE(Spin(), spin) << "in view, it spins";

    camera->transform->SetRotation(Math::NO_ROTATION);
    harness.Step();
    EXPECT_TRUE(Shown("Sign"));
    EXPECT_TRUE(FacesTheCamera("Sign"));
    EXPECT_FALSE(Shown("Flower"));
}

TEST_F(BillboardCulling, ABillboardThatWalksIntoViewIsShownAndOneSwitchedOffLeavesTheManager) {
    // The camera stays still here, so the change must come from the billboard's own new position.
    SceneObject::Find("Flower")->transform->SetPosition(Vec3(1, 1.5f, 15));
    harness.Step();
    EXPECT_TRUE(Shown("Flower"));
    EXPECT_TRUE(FacesTheCamera("Flower"));

    const Ref<MapBillboard> sign = SceneObject::Find("Sign")->GetComponent<MapBillboard>();
    sign->SetEnabled(false);
    harness.Step(3);
    EXPECT_EQ(MapBillboardManager::Instance()->BillboardCount(), 1);
    sign->SetEnabled(true);
    harness.Step(3);
    EXPECT_EQ(MapBillboardManager::Instance()->BillboardCount(), 2);
    EXPECT_TRUE(Shown("Sign"));
    EXPECT_TRUE(Shown("Flower"));
}

TEST_F(BillboardCulling, AShadowWithNoGroundUnderItIsHidden) {
    const Ref<SceneObject> far = SceneObject::Create("Far");
    // The ground is 200 long and centred on the origin, so it ends at z = 100. At 150 the object
    // is past that edge but within the far clip of 200.
    far->transform->SetPosition(Vec3(0, 1.5f, 150));
    const Ref<SceneObject> shadow = SceneObject::Create("Shadow", far);
    shadow->AddComponent<SpriteRenderer>();
    const Ref<MapBillboard> billboard = far->AddComponent<MapBillboard>();
    billboard->shadow = shadow->GetComponent<SpriteRenderer>();
    billboard->terrainLayer = LayerMask::Only(Layers::Index("Terrain"));
    harness.Step(4);
    EXPECT_TRUE(billboard->IsVisible()) << "in view beyond the edge of the ground";
    EXPECT_FALSE(shadow->GetComponent<SpriteRenderer>()->Enabled());
}

/// Ground with a flat top at 0.5 from -10 to 10, and beside it a ramp tilted 20 degrees about z.
class Placing : public GameFixture {
protected:
    Placing() {
        harness.StartSceneText(R"(
- {name: Flat, layer: Terrain, BoxCollider: {size: [20, 1, 20]}}
- {name: Ramp, layer: Terrain, position: [30, 0, 0], rotation: [0, 0, 20], BoxCollider: {size: [20, 1, 20]}}
)");
    }

    // The fields are set before any step, and the object has not settled on return: callers must
    // step the harness before reading its position.
    Ref<PlaceOnTerrain> Put(Vec3 at, bool runtime, bool align, float upright = 0) {
        const Ref<SceneObject> object = SceneObject::Create("Thing");
        object->transform->SetPosition(at);
        const Ref<PlaceOnTerrain> place = object->AddComponent<PlaceOnTerrain>();
        place->terrainLayer = LayerMask::Only(Layers::Index("Terrain"));
        place->runtime = runtime;
        place->Align = align;
        place->forceUpright = upright;
        return place;
    }

    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    static float TiltDegrees(const Ref<PlaceOnTerrain>& place) {
        return glm::degrees(std::acos(std::clamp(glm::dot(place->transform->Up(), Math::UP), -1.0f, 1.0f)));
    }
};

TEST_F(Placing, AnObjectSettlesOnTheGroundTiltedToTheSlopeAsFarAsItIsToldToStayUpright) {
    struct Case {
        bool runtime, align;
        float upright;
        float tilt;
    };
    // On the 20 degree ramp, upright 0 keeps the full tilt, 1 removes it and 0.5 leaves 10
    // degrees. The last case follows the ground without aligning, so it changes height but stays
    // level.
    for (const Case c :
         {Case{false, true, 0, 20}, Case{false, true, 1, 0}, Case{false, true, 0.5f, 10}, Case{true, false, 0, 0}}) {
        const Ref<PlaceOnTerrain> place = Put(Vec3(30, 5, 0), c.runtime, c.align, c.upright);
        harness.Step(2);
        // The ramp's top surface passes 0.5 / cos(20) above its centre.
        EXPECT_NEAR(place->transform->Position().y, 0.5f / std::cos(glm::radians(20.0f)) + 0.1f, 1e-3f);
        EXPECT_NEAR(TiltDegrees(place), c.tilt, 0.5f) << "upright " << c.upright;
        EXPECT_EQ(place->aligned, c.align);
        // Removed at once, so that the next case starts alone at the same spot.
        DestroyNow(place->sceneObject);
    }
}

TEST_F(Placing, OnlyARuntimePlacementFollowsTheGroundWhenMovedAndNoneMovesWithoutIt) {
    const Ref<PlaceOnTerrain> once = Put(Vec3(0, 3, 0), false, true);
    const Ref<PlaceOnTerrain> following = Put(Vec3(2, 3, 0), true, false);
    const Ref<PlaceOnTerrain> idle = Put(Vec3(-2, 3, 0), false, false);
    harness.Step(2);
    EXPECT_NEAR(once->transform->Position().y, 0.6f, 1e-4f);
    EXPECT_NEAR(following->transform->Position().y, 0.6f, 1e-4f);
    // Exact equality is intended: the height must be untouched, not merely close.
    EXPECT_EQ(idle->transform->Position().y, 3) << "neither runtime nor aligning: left alone";

    once->transform->SetPosition(Vec3(0, 4, 1));
    following->transform->SetPosition(Vec3(2, 4, 1));
    harness.Step(2);
    EXPECT_EQ(once->transform->Position().y, 4) << "settled once, it stays where it is put";
    EXPECT_NEAR(following->transform->Position().y, 0.6f, 1e-4f);
    // Settling changes only the height; the new z is kept.
    EXPECT_NEAR(following->transform->Position().z, 1, 1e-4f);

    // At the edge of the ground one of the nine rays misses: the probe fails and nothing moves.
    const PlaceOnTerrain::Placement edge =
        PlaceOnTerrain::GetTerrainPlacement(Vec3(9.8f, 5, 0), LayerMask::Only(Layers::Index("Terrain")), 0.5f);
    // The centre at x = 9.8 is still over ground that ends at 10, so one ray straight down would
    // hit. It is the spread of the rays that makes the probe fail.
    EXPECT_FALSE(edge.found);
    // A failed probe still gives a usable unit normal.
    EXPECT_EQ(edge.normal, Math::UP);
    following->transform->SetPosition(Vec3(9.8f, 4, 0));
    harness.Step(2);
    // Even a runtime placement keeps the height it was given when the probe fails, instead of
    // dropping to 0.6.
    EXPECT_EQ(following->transform->Position().y, 4);
}

}
}
