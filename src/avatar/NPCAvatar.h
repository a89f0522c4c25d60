#pragma once

#include "avatar/BaseAvatar.h"

namespace WendraGame {

/// The look of a figure that is not a player, set in its scene or by a game. Nothing of it is saved.
class NPCAvatarSettings : public Component, public IAvatarCustomization {
public:
    static constexpr int NUM_HEADS = 6;
    static constexpr int NUM_EARS = 5;
    static constexpr int NUM_EYEBROWS = 6;

    static void Describe(Description<NPCAvatarSettings>& d);

    WendraGame::Gender Gender() const override { return gender; }
    void SetGender(WendraGame::Gender value);

    Color SkinColor() const override { return skinColor; }
    void SetSkinColor(Color color) { SetColor(skinColor, color); }
    int32_t NewSkinColorPrefabID() const override { return newSkinPrefabID; }
    void SetNewSkinColorPrefabID(int32_t prefabID) { SetColor(newSkinPrefabID, prefabID); }
    Color EyeColor() const override { return eyeColor; }
    void SetEyeColor(Color color) { SetColor(eyeColor, color); }
    Color HairColor() const override { return hairColor; }
    void SetHairColor(Color color) { SetColor(hairColor, color); }
    Color ClothesColor() const override { return clothesColor; }
    void SetClothesColor(Color color) { SetColor(clothesColor, color); }
    Color PantsColor() const override { return pantsColor; }
    void SetPantsColor(Color color) { SetColor(pantsColor, color); }

    std::vector<int32_t>& GetEquippedItems() override { return equippedItems; }
    /// The figure changes its clothes at its next UpdateItemsAndColors.
    void SetEquippedItems(std::vector<int32_t> itemIDs);

    WendraGame::HeadModel HeadModel() const override { return headModel; }
    void SetHeadModel(WendraGame::HeadModel model) override { SetModel(headModel, model); }
    EarModel EarsModel() const override { return earsModel; }
    void SetEarsModel(EarModel model) override { SetModel(earsModel, model); }
    EyeBrowModel EyeBrowsModel() const override { return eyeBrowsModel; }
    void SetEyeBrowsModel(EyeBrowModel model) override { SetModel(eyeBrowsModel, model); }
    /// Shows the stored head, ears and brows, once there is a new model to show them on.
    void UpdateModels();

    void CallOnGenderChange() { genderChangedListener.Raise(true); }
    void CallOnColorChange() { colorChangedListener.Raise(true); }
    void CallOnItemChange() { itemsChangedListener.Raise(true); }

    Event<bool> itemsChangedListener;

private:
    template <class Value>
    void SetColor(Value& field, Value value) {
        field = value;
        CallOnColorChange();
    }

    template <class Model>
    void SetModel(Model& field, Model model) {
        field = IsDefined(model) ? model : Model{};
        UpdateModels();
    }

    WendraGame::Gender gender = WendraGame::Gender::boy;
    Color skinColor = Color32{208, 169, 98};
    int32_t newSkinPrefabID = 0;
    Color hairColor = Color32{49, 25, 0};
    Color eyeColor = Color32{111, 115, 206};
    Color clothesColor = Color::BLUE;
    Color pantsColor = Color::RED;
    std::vector<int32_t> equippedItems;
    WendraGame::HeadModel headModel{};
    EarModel earsModel{};
    EyeBrowModel eyeBrowsModel{};
};

/// An opponent or a character of a scene, dressed after the NPCAvatarSettings beside it.
class NPCAvatar : public BaseAvatar {
public:
    static void Describe(Description<NPCAvatar>& d);

    Ref<NPCAvatarSettings> npcAvatarSettings;
    /// Keeps footsteps and the other events of its clips from firing.
    bool disableAnimatorEvents = true;

protected:
    void OnCreate() override;
};

}
