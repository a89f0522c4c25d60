/*
 * Gives non-player figures their look: a settings component holds gender, colours, items and model
 * choices, and the avatar draws from it. Most setters store a value and raise a listener, while
 * those for head, ears and brows call UpdateModels to switch the parts at once.
 * NPCAvatar::OnCreate joins the two by pointing avatarCustomization at the settings before the
 * base class runs.
 */
#include "avatar/NPCAvatar.h"

#include "avatar/face/NewAvatarExpressions.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "engine/animation/Animator.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(NPCAvatarSettings);
WENDRA_COMPONENT(NPCAvatar);

void NPCAvatarSettings::Describe(Description<NPCAvatarSettings>& d) {
    d.Field("gender", &NPCAvatarSettings::gender);
    d.Field("skinColor", &NPCAvatarSettings::skinColor);
    d.Field("newSkinPrefabID", &NPCAvatarSettings::newSkinPrefabID);
    d.Field("hairColor", &NPCAvatarSettings::hairColor);
    d.Field("eyeColor", &NPCAvatarSettings::eyeColor);
    d.Field("clothesColor", &NPCAvatarSettings::clothesColor);
    d.Field("pantsColor", &NPCAvatarSettings::pantsColor);
    d.Field("equippedItems", &NPCAvatarSettings::equippedItems);
    d.Field("headModel", &NPCAvatarSettings::headModel);
    d.Field("earsModel", &NPCAvatarSettings::earsModel);
    d.Field("eyeBrowsModel", &NPCAvatarSettings::eyeBrowsModel);
    d.Operation("CallOnGenderChange", &NPCAvatarSettings::CallOnGenderChange);
    d.Operation("CallOnColorChange", &NPCAvatarSettings::CallOnColorChange);
    d.Operation("CallOnItemChange", &NPCAvatarSettings::CallOnItemChange);
}

void NPCAvatarSettings::SetGender(WendraGame::Gender value) {
    gender = value;
    CallOnGenderChange();
}

void NPCAvatarSettings::SetEquippedItems(std::vector<int32_t> itemIDs) {
    equippedItems = std::move(itemIDs);
    CallOnItemChange();
}

// Returns quietly while there is no model, or one without NewAvatarCustomization; the choices stay
// stored, so a later call can still show them.
void NPCAvatarSettings::UpdateModels() {
    const Ref<BaseAvatar> avatar = GetComponent<BaseAvatar>();
    if (!avatar || !avatar->ModelInstance()) return;
    const auto parts = avatar->ModelInstance()->GetComponent<NewAvatarCustomization>();
    if (!parts) return;

    // The old parts are noted before the switch so that follow-up work runs just for real changes:
    // new ears alone touch neither hair colour nor expressions, a new head sets up the expressions
    // again, and new brows do that and recolour the hair.
    const Ref<SceneObject> oldHead = parts->GetActiveHead();
    const Ref<SceneObject> oldBrows = parts->GetActiveBrows();
    parts->ActivateHead(static_cast<int>(headModel));
    parts->ActivateEars(static_cast<int>(earsModel));
    parts->ActivateBrows(static_cast<int>(eyeBrowsModel));
    const Ref<SceneObject> head = parts->GetActiveHead();
    const Ref<SceneObject> brows = parts->GetActiveBrows();

    if (brows != oldBrows) avatar->UpdateHairColor();
    const auto expressions = GetComponent<NewAvatarExpressions>();
    if (expressions && (head != oldHead || brows != oldBrows))
        expressions->SetupSkins(head->GetComponent<MeshRenderer>(), brows->GetComponent<MeshRenderer>());
}

void NPCAvatar::Describe(Description<NPCAvatar>& d) {
    d.Base<BaseAvatar>();
    d.Field("npcAvatarSettings", &NPCAvatar::npcAvatarSettings);
    d.Field("disableAnimatorEvents", &NPCAvatar::disableAnimatorEvents);
}

void NPCAvatar::OnCreate() {
    // A reference that is already set wins; otherwise the component on this same object is used,
    // or added with its defaults.
    if (!npcAvatarSettings) npcAvatarSettings = sceneObject->GetOrAddComponent<NPCAvatarSettings>();
    avatarCustomization = npcAvatarSettings.Get();
    BaseAvatar::OnCreate();
    if (GetAnimator() && disableAnimatorEvents) GetAnimator()->fireEvents = false;
}

}
