/*
 * Turns a used card into a wisp in the level and keeps that wisp's stars in step with the trials
 * that end. Use clones the wisp and marks the card as used, OnTrialEnded puts out a star, and
 * OnExpire sends the wisp away. The three share the wisp reference, which stays null when the
 * clone holds no Wisp.
 */
#include "ingame/wisp/ProphecyCardBehaviour.h"

#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/wisp/Wisp.h"
#include "ui/visuals/cameras/CameraExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(ProphecyCardBehaviour);

void ProphecyCardBehaviour::Describe(Description<ProphecyCardBehaviour>& d) {
    d.Base<ExpiringTrialCardBehaviour>();
    d.Field("wispTemplate", &ProphecyCardBehaviour::wispTemplate);
}

bool ProphecyCardBehaviour::Use() {
    if (!CanUse()) return false;
    const Ref<BaseTrialGame> game = gameModule();
    // The running game's own prefab wins over wispTemplate. With neither, the card stays unused.
    const Ref<SceneObject> look = game && game->WispPrefab() ? game->WispPrefab() : wispTemplate;
    if (!look) return false;
    const Ref<Camera> camera = Camera::Main();
    Ref<SceneObject> created;
    if (camera && camera->orthographic) {
        Vec3 at = CameraExtensions::MouseToWorldPoint(*camera, camera->nearClip);
        at.z = 0;
        created = Clone(look, at, Quat(1, 0, 0, 0));
    } else {
        created = Clone(look);
    }
    created->name = WISP_FROM_CARD_NAME;
    created->SetActive(true);
    wisp = created->GetComponentInChildren<Wisp>();
    if (wisp) wisp->SetActiveStars(durationInTrials);
    cardUsed = true;
    return true;
}

void ProphecyCardBehaviour::OnTrialEnded(bool& reduceDurationOnTrial) {
    if (wisp) {
        wisp->ResetTarget();
        wisp->SetActiveStars(wisp->ActiveStars() - 1);
    }
    reduceDurationOnTrial = true;
}

void ProphecyCardBehaviour::OnExpire() {
    if (wisp) wisp->Expire();
    // Cleared so that a later call finds no wisp to touch.
    wisp = nullptr;
    ExpiringTrialCardBehaviour::OnExpire();
}

}
