#include "adventuremap/MapDecoration.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(MapBillboard);
WENDRA_COMPONENT(PointsCounter);

void MapBillboard::Describe(Description<MapBillboard>& d) {
    d.Field("billboard", &MapBillboard::billboard);
    d.Field("autoRotated", &MapBillboard::autoRotated);
    d.Field("autoRotationSpeed", &MapBillboard::autoRotationSpeed);
}

void MapBillboard::OnCreate() {
    if (autoRotated)
        autoRotated->SetLocalRotation(autoRotated->LocalRotation() * Math::Euler(autoRotationSpeed * Random::Value()));
}

void MapBillboard::OnLateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (billboard && camera) billboard->SetRotation(Math::LookRotation(camera->transform->Forward()));
    if (autoRotated)
        autoRotated->SetLocalRotation(autoRotated->LocalRotation() * Math::Euler(autoRotationSpeed * Time::deltaTime));
}

void PointsCounter::Describe(Description<PointsCounter>& d) {
    d.Field("sound", &PointsCounter::sound);
    d.Field("text", &PointsCounter::text);
}

int PointsCounter::StoredScore() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress()->GetSetting<int32_t>(ProgressID::score, 0) : 0;
}

void PointsCounter::Increase(int points) {
    if (!GameSettings::adventureMapSettings.collectPoints) return;
    if (!counter) counter = FindComponent<PointsCounter>(Inactive::Include);
    if (counter) {
        counter->IncreaseA(points);
        return;
    }
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->SetSetting(ProgressID::score, StoredScore() + points);
}

void PointsCounter::IncreaseA(int points) {
    sceneObject->SetActive(true);
    const int score = StoredScore();
    numberVelocity = 0;
    valueBeforeLastIncrease = visibleValueTarget;
    visibleValueTarget = score + points;
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->SetSetting(ProgressID::score, score + points);
}

void PointsCounter::OnStart() {
    counter = Ref<PointsCounter>(this);
    visibleValue = static_cast<float>(visibleValueTarget = visibleValueLastInt = StoredScore());
    if (text) text->text = std::to_string(visibleValueLastInt);
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    yValueWhenVisible = rect->AnchoredPosition().y;
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -yValueWhenVisible});
}

void PointsCounter::OnUpdate() {
    const float dt = Time::unscaledDeltaTime;
    if (visibleValue < static_cast<float>(visibleValueTarget) - 2)
        visibleTimer = 1;
    else
        visibleTimer -= dt;
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    const float goal = visibleTimer > 0 ? yValueWhenVisible : -yValueWhenVisible;
    Vec2 position = rect->AnchoredPosition();
    const float heightGap = (position.y - goal) * (position.y - goal);
    if (heightGap > 1) {
        position = Math::SmoothDamp(position, Vec2(position.x, goal), textVelocity, 0.1f, dt, 1000);
        rect->SetAnchoredPosition(position);
    }
    if (heightGap < 1000) {
        if (visibleValue < static_cast<float>(visibleValueTarget) - 0.1f)
            visibleValue =
                Math::SmoothDamp(visibleValue, static_cast<float>(visibleValueTarget), numberVelocity, 1, dt);
        else
            visibleValue = static_cast<float>(visibleValueTarget);
        const int shown = static_cast<int>(std::ceil(visibleValue));
        if (shown != visibleValueLastInt) {
            visibleValueLastInt = shown;
            if (text) text->text = std::to_string(shown);
            const float span = static_cast<float>(std::max(1, visibleValueTarget - valueBeforeLastIncrease));
            if (sound && SoundEngine::HasInstance())
                SoundEngine::Instance()->Play(sound, 1,
                                              0.9f + 0.1f * static_cast<float>(shown - valueBeforeLastIncrease) / span);
        }
    }
    if (heightGap < 100 && visibleTimer <= 0) sceneObject->SetActive(false);
}

}
