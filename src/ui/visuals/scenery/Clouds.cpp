/*
 * Starts a set of clouds once, after which each drifts by itself and comes round again when it has
 * left the view. CloudSystem::OnStart clones the prefab and gives each cloud its height band and
 * sprite, then the virtual StartCloud hands wind and speed to the matching kind of cloud. Both
 * kinds go through Vary, which also finds the camera that placing needs. Cloud measures from the
 * middle of the view, while PerspectiveCameraCloud goes by whether its renderer is visible.
 */
#include "ui/visuals/scenery/Clouds.h"

#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

using Wind = CloudSystem::WindDirection;

Wind EitherWay() {
    return Random::Chance(0.5f) ? Wind::Left : Wind::Right;
}

}

WENDRA_COMPONENT(CloudSystem);

void CloudSystem::Describe(Description<CloudSystem>& d) {
    d.Field("cloudPrefab", &CloudSystem::cloudPrefab);
    d.Field("cloudSprites", &CloudSystem::cloudSprites);
    d.Field("numberOfClouds", &CloudSystem::numberOfClouds);
    d.Field("cloudLevelMin", &CloudSystem::cloudLevelMin);
    d.Field("cloudLevelMax", &CloudSystem::cloudLevelMax);
    d.Field("cloudSpeedMul", &CloudSystem::cloudSpeedMul);
    d.Field("windDirection", &CloudSystem::windDirection);
}

void CloudSystem::OnStart() {
    if (!cloudPrefab || cloudSprites.empty()) return;
    // Random is settled here, once for all clouds. Mixed is passed on as it is, and Vary picks a
    // side for each cloud.
    const Wind wind = windDirection == Wind::Random ? EitherWay() : windDirection;
    for (int i = 0; i < numberOfClouds; ++i) {
        DriftingCloud& cloud = *Clone(cloudPrefab, sceneObject)->GetComponent<DriftingCloud>();
        cloud.sceneObject->layer = sceneObject->layer;
        // The band has to be set before StartCloud, which already picks a height from it.
        cloud.minCloudY = cloudLevelMin;
        cloud.maxCloudY = cloudLevelMax;
        cloud.GetComponent<SpriteRenderer>()->sprite = cloudSprites[i % cloudSprites.size()];
        StartCloud(*cloud.sceneObject, wind);
    }
}

void CloudSystem::StartCloud(SceneObject& cloud, WindDirection wind) {
    cloud.GetComponent<Cloud>()->InitCloud(wind, cloudSpeedMul);
}

WENDRA_COMPONENT(PerspectiveCameraCloudSystem);

void PerspectiveCameraCloudSystem::Describe(Description<PerspectiveCameraCloudSystem>& d) {
    d.Base<CloudSystem>();
    d.Field("cloudSize", &PerspectiveCameraCloudSystem::cloudSize);
    d.Field("cloudVerticalOffset", &PerspectiveCameraCloudSystem::cloudVerticalOffset);
}

void PerspectiveCameraCloudSystem::StartCloud(SceneObject& cloud, WindDirection wind) {
    cloud.GetComponent<PerspectiveCameraCloud>()->InitCloud(wind, cloudSpeedMul, cloudSize, cloudVerticalOffset);
}

void DriftingCloud::Vary(float size, Wind wind, float speedMul) {
    renderer = GetComponent<SpriteRenderer>();
    const std::vector<Ref<Camera>> cameras = GameObjectExtensions::RenderingCameras(sceneObject, true);
    renderingCamera = cameras.empty() ? nullptr : cameras.front();

    // Vary runs again each time a perspective cloud comes round. The prefab's opacity is kept from
    // the first run, or each round would multiply it by 0.9 to 1 again and the cloud would slowly
    // fade away.
    if (!originalAlpha) originalAlpha = renderer->color.a;
    renderer->color.a = *originalAlpha * Random::Range(0.9f, 1.0f);
    if (wind != Wind::Left && wind != Wind::Right) wind = EitherWay();
    Speed = size * Random::Range(0.01f, 0.05f) * (wind == Wind::Left ? -1 : 1) * speedMul;
    transform->SetEulerAngles({0, Random::Chance(0.5f) ? 180 : 0, 0});
}

float DriftingCloud::RandomLevel() const {
    return Math::Lerp(Math::Clamp01(minCloudY), Math::Clamp01(maxCloudY), Random::Value());
}

WENDRA_COMPONENT(Cloud);

void Cloud::InitCloud(Wind wind, float speedMul) {
    const float size = Random::Range(0.5f, 1.0f);
    transform->SetLocalScale(transform->LocalScale() * size);
    const Ref<Transform> parent = transform->Parent();
    // Measured after the scaling above, and divided by the parent's scale because the cloud is
    // placed in the parent's units.
    logWidth = GameObjectExtensions::GetLogicalWidth(sceneObject) / (parent ? parent->WorldScale().x : 1) / 2;
    Vary(size, wind, speedMul);
    GameObjectExtensions::SetObjectLayer(sceneObject, ObjectLayer::BACKGROUND);
    // The view reaches 1 to each side of its middle, so a cloud may start partly or just wholly
    // outside it. Without a camera it stays where it was cloned, and OnUpdate leaves it there.
    if (renderingCamera) PlaceAt(ViewMiddle().x + Random::Range(-1 - logWidth, 1 + logWidth));
}

void Cloud::PlaceAt(float logicalX) {
    // Logical y runs down: level 0 gives the middle plus 1, the bottom edge, and level 1 the
    // middle minus 1, the top.
    const float logicalY = ViewMiddle().y + 1 - 2 * RandomLevel();
    GameObjectExtensions::SetLogicalPosition(sceneObject, logicalX, logicalY);
}

Vec2 Cloud::ViewMiddle() const {
    const Vec3 eye = renderingCamera->transform->Position();
    const Ref<Transform> parent = transform->Parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(eye) : eye;
    // Logical x is over the aspect, and logical y runs down.
    return {local.x / Camera::Main()->Aspect(), -local.y};
}

void Cloud::OnUpdate() {
    if (!renderingCamera) return;
    const float x = GameObjectExtensions::GetLogicalPositionX(sceneObject) + Speed * Time::deltaTime;
    const float middle = ViewMiddle().x;
    // At this distance the cloud is just out of sight. With a half width of 0.2, one that drifts
    // past 1.2 on the right is put at -1.2 on the left.
    const float reach = logWidth + 1;
    if (x < middle - reach)
        PlaceAt(middle + reach);
    else if (x > middle + reach)
        PlaceAt(middle - reach);
    else
        GameObjectExtensions::SetLogicalPositionX(sceneObject, x);
}

WENDRA_COMPONENT(PerspectiveCameraCloud);

void PerspectiveCameraCloud::InitCloud(Wind wind, float speedFactor, float size, float heightOffset) {
    windDirection = wind;
    speedMul = speedFactor;
    cloudSize = size;
    verticalOffset = heightOffset;
    Init(false);
}

void PerspectiveCameraCloud::Init(bool startFromEdge) {
    const float size = Random::Range(0.75f, 1.0f);
    transform->SetUniformScale(size * cloudSize);
    // Comes before the placing below, which needs the Speed, renderer and camera that it sets.
    // With mixed wind it may turn the cloud round, and so change the edge it enters by.
    Vary(size, windDirection, speedMul);
    movedTime = 0;
    if (!renderingCamera) return;

    const float depth = transform->Parent()->Position().z - renderingCamera->transform->Position().z;
    const float windwardEdge = Speed < 0 ? 1 : 0;
    const float across = startFromEdge ? windwardEdge : Random::Value();
    Vec3 position = renderingCamera->ViewportToWorldPoint({across, RandomLevel(), depth});
    // Moves the centre half a width beyond the edge, so that the cloud slides in instead of
    // popping up.
    if (startFromEdge) position.x -= Math::Sign(Speed) * renderer->WorldBounds().Extents().x;
    transform->SetPosition(position + Math::UP * verticalOffset);
}

void PerspectiveCameraCloud::OnUpdate() {
    constexpr float SECONDS_TO_COME_INTO_VIEW = 2;
    if (!renderer) return;
    movedTime += Time::deltaTime;
    transform->Translate(Math::RIGHT * Speed * Time::deltaTime);
    // A cloud just placed beyond the edge is not visible yet. Without the wait it would be started
    // anew on every frame and never drift in.
    if (movedTime > SECONDS_TO_COME_INTO_VIEW && !renderer->IsVisible()) Init(true);
}

}
