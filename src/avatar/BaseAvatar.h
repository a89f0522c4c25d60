#pragma once

#include "avatar/AvatarCustomization.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/SceneObject.h"
#include "shell/settings/SettingsEnums.h"

#include <map>

namespace WendraGame {

class Animator;
class Collider;
class HairClipper;
class Material;
class NewAvatarCustomization;
class Renderer;
class SkinnedMeshRenderer;
class WearableItem;
enum class ClothModel : int32_t;
struct BaseAvatarResources;
struct ColorCardInfo;

/// Turns its object into a dressed, coloured and animated figure, after a look that the derived class supplies. The
/// figure is built in OnCreate: before that it has no model, animator or bones. See docs/avatar.md.
class BaseAvatar : public Component {
public:
    /// The blend shapes of the legacy head.
    enum Morphs { EyesClosed, MouthOpen, Happy, Sad, Angry, Girl };

    using ItemEquipListener = std::function<void(WearableItem& item, bool equipped)>;
    using Renderers = std::vector<Ref<Renderer>>;

    static void Describe(Description<BaseAvatar>& d);

    Ref<SceneObject> ModelInstance() const { return modelInstance; }
    bool IsNewAvatarModel() const { return avatarModelType == AvatarModelType::NewAvatar; }
    Ref<Animator> GetAnimator() const { return animator; }
    Ref<SceneObject> GetHeadModel() const;
    /// The mesh that carries the whole armature, which clothes are bound to.
    Ref<SkinnedMeshRenderer> GetArmature() const { return armature; }
    /// Null on the legacy model.
    const std::shared_ptr<Material>& GetNewAvatarSkinMaterial() const { return newSkinMaterial; }

    /// Where the items of a slot hang.
    Ref<SceneObject> GetBone(AvatarSlot slot) const;
    /// Where the second glove or shoe hangs.
    Ref<SceneObject> GetMirrorBone(AvatarSlot slot) const;
    Ref<SceneObject> GetLeftFootBone() const { return leftFootBone; }
    Ref<SceneObject> GetRightFootBone() const { return rightFootBone; }

    /// Around everything it shows but particles.
    Bounds GetBounds() const;
    /// Around the body alone, and the world's origin.
    Bounds GetMinimalBounds() const;
    static Bounds GetBounds(Ref<SceneObject> part);

    /// Clones the template and puts it on in place of whatever it covers. Returns the copy.
    Ref<SceneObject> WearItem(Ref<SceneObject> itemPrefab, bool saveToProfile, bool updateColors);
    /// Throws for an identifier that the catalogue lacks.
    void WearItem(int32_t itemID);
    /// Whether the slot held an item. The slot stays bare until WearDefaultItems.
    bool UnWearItem(AvatarSlot slot, bool saveToProfile);
    Ref<WearableItem> GetEquippedVisibleItem(AvatarSlot slot) const;
    /// Dresses anew from the look.
    virtual void SetupItems(bool updateColorsImmediately);
    void ClearEquippedItems();
    void WearPendingItems(bool updateColors);
    void WearDefaultItems(bool updateColors);
    void SetDefaultSlot(AvatarSlot slot);
    void SetHeadActive(bool active);

    // While the component is disabled, these are put off until it is enabled again.
    void UpdateGender(bool updateColors);
    void UpdateItemsAndColors(bool updateColors);
    void UpdateColors(bool updateColors = false);

    void UpdateHairColor();
    /// The identifier of the skin card that is most like the colour; 0 when there are no cards.
    static int32_t ChooseNearestSkinColor(Color color, const std::vector<ColorCardInfo>& cards);
    static float ColorDifference(Color a, Color b);

    AvatarModelType avatarModelType = AvatarModelType::Automatic;
    AnimatorControllerPtr animatorController;
    AnimatorControllerPtr newAnimControllerOverride;
    /// Templates that are put on at the next dressing, over the look's own items.
    std::vector<Ref<SceneObject>> itemsToWear;
    /// The look's items in these slots are left off.
    AvatarSlot forbiddenSlots{};

protected:
    /// Refreshes that wait for the component to be enabled. A set of bits.
    enum UpdateType { None = 0, Gender = 1, Items = 2, Colors = 3 };

    /// The derived class sets `avatarCustomization` first.
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

    /// The derived class keeps it alive.
    IAvatarCustomization* avatarCustomization = nullptr;
    ItemEquipListener itemEquipListener;
    int updated = None;

private:
    std::shared_ptr<BaseAvatarResources> ChooseAvatarModelToUse();
    void CreateModel();
    void SetUpLegacyModel();
    void SetUpNewModel();
    void ActivateHeadParts();
    void SetUpEyeFollower();
    Ref<SceneObject> FindPart(std::string_view name) const;

    void QueueEquippedItems();
    Ref<WearableItem> CreateItem(Ref<SceneObject> itemPrefab, Ref<SceneObject> bone, Vec3 scale);
    void DestroyUnneededModels(WearableItem& item) const;
    void SyncBones(WearableItem& item) const;
    bool TakeOffCoveredItems(const WearableItem& item, bool saveToProfile);
    void WearMirrorItem(AvatarSlot slot, Ref<SceneObject> itemPrefab);
    void ShowClothModel(const WearableItem& item);
    void DestroyItem(WearableItem& item);
    Ref<SceneObject> GetClothModel(ClothModel model) const;

    void CheckHairClipping();
    bool FlattenHair(const WearableItem& hat, WearableItem& hair);
    void InflateHair(WearableItem& hair);
    void SetHeadItemPosition();
    Ref<Collider> HeadCollider();

    Renderers LoadMeshRenderers() const;
    void UpdateSkinColor(const Renderers& renderers);
    void UpdateClothesColor(Renderers renderers);
    void UpdateEyeColor();
    void SetItemColors(AvatarSlot slot, Color color) const;

    std::shared_ptr<BaseAvatarResources> avatarResources;
    std::shared_ptr<Material> newSkinMaterial;
    Ref<SceneObject> modelInstance;
    Ref<Animator> animator;
    Ref<SkinnedMeshRenderer> armature;
    Ref<NewAvatarCustomization> newAvatarCustomization;
    Ref<SceneObject> headBone, hipBone, leftHandBone, rightHandBone, leftFootBone, rightFootBone;
    Ref<SceneObject> leftPupil, rightPupil;
    Ref<SceneObject> headModel, feetModel, handsModel, bodyModel;

    std::map<AvatarSlot, Ref<WearableItem>> equippedItemsVisible;
    Ref<Collider> headCollider;
    Ref<Collider> hairCollider;
    Ref<HairClipper> hairClipper;
};

}
