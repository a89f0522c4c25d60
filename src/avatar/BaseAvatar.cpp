/*
 * Builds an avatar's visible figure and keeps it in step with its customization. OnCreate chooses
 * between the legacy and the new model, instantiates it, looks up its bones and parts by name, and
 * then subscribes to changes of gender and colour. Changes that arrive while the component is
 * disabled are noted in `updated`, and OnEnable applies them later. The rest answers questions
 * about the finished figure: which bone carries an item, and how much space it takes up.
 */
#include "avatar/BaseAvatar.h"

#include "avatar/face/AvatarExpressions.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "avatar/model/AvatarResources.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "core/run/Game.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/FlagsField.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

namespace {

/// A saved or downloaded part that this build lacks shows as the first one.
template <class Part>
int IndexOf(Part part) {
    // HeadModel has the values 0 to 5, for instance, so a stored 6 becomes 0.
    return IsDefined(part) ? static_cast<int>(part) : 0;
}

template <class Part>
int RandomIndex() {
    // Works as a part number only because these enums count up from 0 without gaps.
    return Random::Index(EnumValues<Part>().size());
}

}

void BaseAvatar::Describe(Description<BaseAvatar>& d) {
    // Whatever else starts with the scene may ask for the figure's animator and bones.
    d.Priority(-10);
    d.Field("avatarModelType", &BaseAvatar::avatarModelType);
    d.Field("animatorController", &BaseAvatar::animatorController);
    d.Field("newAnimControllerOverride", &BaseAvatar::newAnimControllerOverride);
    d.Field("itemsToWear", &BaseAvatar::itemsToWear);
    FlagsField(d, "forbiddenSlots", &BaseAvatar::forbiddenSlots);
}

// The customization must be set before this runs, as the set-up reads it at once. The order
// matters: the parts are searched for in the created model, and the eye follower needs the head
// bone and pupils that the set-up found.
void BaseAvatar::OnCreate() {
    avatarResources = ChooseAvatarModelToUse();
    // Without resources there is no model and no animator, which is why OnEnable and OnStart test
    // for them.
    if (!avatarResources) return;
    CreateModel();
    if (IsNewAvatarModel())
        SetUpNewModel();
    else
        SetUpLegacyModel();
    SetUpEyeFollower();
    if (!animator->Controller()) Log::Error("No animator controller for the avatar!");

    // Set before the first update so that, if the component is disabled now, the mark survives
    // with Gender added and OnEnable does the work.
    updated = Colors;
    UpdateGender(true);
    avatarCustomization->genderChangedListener.Add(this, &BaseAvatar::UpdateGender);
    avatarCustomization->colorChangedListener.Add(this, &BaseAvatar::UpdateColors);
}

// A pending gender change is handled first because UpdateGender also covers pending items and
// colours.
void BaseAvatar::OnEnable() {
    if (!modelInstance) return;
    if (updated & Gender)
        UpdateGender(true);
    else if (updated & Items)
        UpdateItemsAndColors(true);
}

void BaseAvatar::OnStart() {
    if (!animator || !animator->Controller()) return;
    // Figures that stand side by side must not breathe in step.
    for (const AnimationClipPtr& clip : animator->CurrentClips()) {
        // A clip is restarted only if the first layer has a state of the same name; other clips
        // play on from their start.
        if (Text::ContainsIgnoreCase(clip->name, "idle") && animator->HasState(0, clip->name))
            animator->Play(clip->name, 0, clip->length * Random::Value());
    }
}

// Settles avatarModelType for good: Automatic takes the game's setting, and missing new resources
// fall back to the legacy model. Returns null when the legacy resources are missing too.
std::shared_ptr<BaseAvatarResources> BaseAvatar::ChooseAvatarModelToUse() {
    if (avatarModelType == AvatarModelType::Automatic) avatarModelType = GameSettings::playerCreation.avatarModel;
    if (avatarModelType == AvatarModelType::Automatic)
        Log::Error("GameSettings.playerCreation.avatarModel can't be Automatic!");
    if (IsNewAvatarModel()) {
        if (auto resources = Codec::LoadDataAsset<NewAvatarResources>("Avatar/NewAvatarResources")) return resources;
        Log::Warning("New avatar requested but resources are missing, switching to Legacy..");
    }
    // The type must match the resources returned, since later code casts avatarResources according
    // to it.
    avatarModelType = AvatarModelType::LegacyAvatar;
    auto resources = Codec::LoadDataAsset<LegacyAvatarResources>("Avatar/AvatarResources");
    if (!resources) Log::Error("Could not load legacy avatar resources!");
    return resources;
}

void BaseAvatar::CreateModel() {
    modelInstance = Instantiate(avatarResources->modelPrefab, sceneObject);
    modelInstance->name = "AvatarModel";
    // Clears any offset saved in the prefab, so that the model stands exactly on its parent. The
    // scale is left as it is.
    modelInstance->transform->SetLocalPosition(Math::ZERO);
    modelInstance->transform->SetLocalRotation(Math::NO_ROTATION);
    GameObjectExtensions::SetLayerRecursively(modelInstance, sceneObject->layer);

    animator = modelInstance->GetOrAddComponent<Animator>();
    animator->skeleton = avatarResources->animatorAvatar;
    // The override is made for the new model only; a legacy figure ignores it even when it is set.
    const bool overridden = IsNewAvatarModel() && newAnimControllerOverride;
    animator->SetController(overridden ? newAnimControllerOverride : animatorController);
}

// The names must match the legacy prefab. The root, the pupils and the head model are used without
// a check, so renaming them there breaks the avatar.
void BaseAvatar::SetUpLegacyModel() {
    headBone = FindPart("Head");
    hipBone = FindPart("Root");
    leftHandBone = FindPart("LeftHandIndex2");
    rightHandBone = FindPart("RightHandIndex2");
    leftFootBone = FindPart("LeftFoot");
    rightFootBone = FindPart("RightFoot");
    headModel = FindPart("HeadModel");
    feetModel = FindPart("Feet");
    handsModel = FindPart("Hands");
    leftPupil = FindPart("left_pupil");
    rightPupil = FindPart("right_pupil");
    armature = hipBone->GetComponentInChildren<SkinnedMeshRenderer>();

    for (const Ref<SceneObject>& pupil : {leftPupil, rightPupil}) {
        const Ref<Renderer> renderer = pupil->GetComponent<Renderer>();
        // The cast holds because this runs only for the legacy type, whose resources were loaded
        // with it.
        renderer->SetSharedMaterial(static_cast<LegacyAvatarResources&>(*avatarResources).pupilMaterial);
        renderer->castShadows = renderer->receiveShadows = false;
    }
    // The default items switch on the parts that they stand for.
    for (const Ref<SceneObject>& part : modelInstance->Children()) {
        if (part != hipBone && part != headModel) part->SetActive(false);
    }
    // The figure may carry expression components for both models; the one that does not fit goes,
    // as it does in SetUpNewModel for the other.
    DestroyNow(GetComponent<NewAvatarExpressions>());
}

void BaseAvatar::SetUpNewModel() {
    newSkinMaterial = static_cast<NewAvatarResources&>(*avatarResources).ApplyMaterials(modelInstance);
    newAvatarCustomization = modelInstance->GetComponent<NewAvatarCustomization>();
    // Has to come before GetActiveHead and GetActiveBrows below, which depend on the parts chosen
    // here.
    ActivateHeadParts();

    headBone = FindPart("head");
    hipBone = FindPart("hip");
    leftHandBone = FindPart("palm.L");
    rightHandBone = FindPart("palm.R");
    leftFootBone = FindPart("foot.L");
    rightFootBone = FindPart("foot.R");
    headModel = newAvatarCustomization->GetActiveHead();
    bodyModel = newAvatarCustomization->body;
    // at() throws if the prefab lists fewer than two eyes.
    leftPupil = newAvatarCustomization->eyes.at(0);
    rightPupil = newAvatarCustomization->eyes.at(1);
    armature = bodyModel->GetComponent<SkinnedMeshRenderer>();

    DestroyNow(GetComponent<AvatarExpressions>());
    if (const auto expressions = GetComponent<NewAvatarExpressions>()) {
        expressions->SetupSkins(headModel->GetComponent<MeshRenderer>(),
                                newAvatarCustomization->GetActiveBrows()->GetComponent<MeshRenderer>());
    }
}

// A test player whose three parts are all 0 gets random ones. Unknown parts also count as 0 here.
// The draw is not written to the customization, so it can differ each time the avatar is created.
void BaseAvatar::ActivateHeadParts() {
    int head = IndexOf(avatarCustomization->HeadModel());
    int ears = IndexOf(avatarCustomization->EarsModel());
    int brows = IndexOf(avatarCustomization->EyeBrowsModel());
    if (head == 0 && ears == 0 && brows == 0 && PlayerHandler::IsTestPlayerSelected()) {
        if (Game::IsDebugBuild) Log::Info("Randomizing test player head..");
        head = RandomIndex<HeadModel>();
        ears = RandomIndex<EarModel>();
        brows = RandomIndex<EyeBrowModel>();
    }
    newAvatarCustomization->ActivateHead(head);
    newAvatarCustomization->ActivateEars(ears);
    newAvatarCustomization->ActivateBrows(brows);
}

void BaseAvatar::SetUpEyeFollower() {
    const Ref<EyeFollower> eyes = GetComponent<EyeFollower>();
    if (!eyes) return;
    eyes->leftEye = leftPupil->transform;
    eyes->rightEye = rightPupil->transform;
    eyes->head = headBone->transform;
    eyes->headModel = headModel;
    // The height of the pupils above the head bone in world units: a pupil at 1.6 and a bone at
    // 1.5 give 0.1.
    eyes->eyeHeight = leftPupil->transform->Position().y - headBone->transform->Position().y;
    // A limit of 0 or less is left alone; only a positive one is replaced by the value for the new
    // model.
    if (newAvatarCustomization && eyes->eyeVerticalLimit > 0)
        eyes->eyeVerticalLimit = newAvatarCustomization->GetEyeVerticalLimit();
}

Ref<SceneObject> BaseAvatar::FindPart(std::string_view name) const {
    return TransformExtensions::FindTransformInChildren(modelInstance, name);
}

// While disabled, only the need for an update is recorded, not the argument; OnEnable later asks
// for colours as well.
void BaseAvatar::UpdateGender(bool updateColors) {
    if (!Enabled()) {
        updated |= Gender;
        return;
    }
    if (!IsNewAvatarModel()) {
        const auto& resources = static_cast<LegacyAvatarResources&>(*avatarResources);
        const bool girl = avatarCustomization->Gender() == WendraGame::Gender::girl;
        const Ref<MeshRenderer> head = headModel->GetComponent<MeshRenderer>();
        // One head mesh serves both genders: the blend shape goes fully to 100 or back to 0, and
        // the material is swapped to match.
        head->SetBlendShapeWeight(Girl, girl ? 100 : 0);
        head->SetSharedMaterial(girl ? resources.femaleHeadMaterial : resources.maleHeadMaterial);
    }
    if (updated & Items) UpdateItemsAndColors(updateColors);
    if (updateColors) UpdateColors();
    updated = None;
}

// Clears every mark once the items are set up, so a later OnEnable does not repeat the work.
void BaseAvatar::UpdateItemsAndColors(bool updateColors) {
    if (!Enabled()) {
        updated = Colors;
        return;
    }
    SetupItems(updateColors);
    updated = None;
}

// Asks the new model each time, because the headModel field keeps the head that was active at
// set-up.
Ref<SceneObject> BaseAvatar::GetHeadModel() const {
    return newAvatarCustomization ? newAvatarCustomization->GetActiveHead() : headModel;
}

void BaseAvatar::SetHeadActive(bool active) {
    if (newAvatarCustomization) {
        // All variants are hidden first, so that showing the head brings back only the chosen
        // head, ears and brows.
        newAvatarCustomization->HideHeads();
        newAvatarCustomization->HideEars();
        newAvatarCustomization->HideBrows();
        newAvatarCustomization->GetActiveEars()->SetActive(active);
        newAvatarCustomization->GetActiveBrows()->SetActive(active);
    }
    for (const Ref<SceneObject>& part : {GetHeadModel(), leftPupil, rightPupil})
        part->SetActive(active);
}

// For slots worn in pairs this is the right side, and GetMirrorBone gives the left.
Ref<SceneObject> BaseAvatar::GetBone(AvatarSlot slot) const {
    using enum AvatarSlot;
    // Any head slot among the bits is enough here, but the tests below need an exact match: shoes
    // and gloves together (1024 + 2048 = 3072) match neither and end at the hip, as do feet and
    // hands.
    if (HasAny(slot, hair | hat | facialHair | faceItem | head)) return headBone;
    if (slot == leftHandItem) return leftHandBone;
    if (slot == rightHandItem || slot == gloves) return rightHandBone;
    return slot == shoes ? rightFootBone : hipBone;
}

// Only shoes and gloves have a second bone; the hip is returned for every other slot.
Ref<SceneObject> BaseAvatar::GetMirrorBone(AvatarSlot slot) const {
    if (slot == AvatarSlot::shoes) return leftFootBone;
    return slot == AvatarSlot::gloves ? leftHandBone : hipBone;
}

Bounds BaseAvatar::GetBounds() const {
    // Starts from the first renderer's box, so the result covers only what is drawn. Particles are
    // left out, as their box would swell the figure's. With no renderer at all the default Bounds
    // is returned.
    std::optional<Bounds> bounds;
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) {
        if (renderer.As<ParticleSystem>()) continue;
        if (!bounds) bounds = renderer->WorldBounds();
        bounds->Encapsulate(renderer->WorldBounds());
    }
    return bounds.value_or(Bounds());
}

// Measures the body by its named parts and not by everything under the avatar. Feet and hands
// models are set only for the legacy figure and the body model only for the new one, so some
// entries are null on either.
Bounds BaseAvatar::GetMinimalBounds() const {
    Bounds bounds;
    for (const Ref<SceneObject>& part : {headBone, GetHeadModel(), leftFootBone, rightFootBone, leftHandBone,
                                         rightHandBone, feetModel, handsModel, bodyModel})
        bounds.Encapsulate(GetBounds(part));
    return bounds;
}

// Takes the first renderer found in the part, not all of them; a null part or one without a
// renderer gives a default Bounds.
Bounds BaseAvatar::GetBounds(Ref<SceneObject> part) {
    const Ref<Renderer> renderer = part ? part->GetComponentInChildren<Renderer>() : nullptr;
    return renderer ? renderer->WorldBounds() : Bounds();
}

}
