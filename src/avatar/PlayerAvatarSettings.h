#pragma once

#include "avatar/AvatarCustomization.h"
#include "data/PlayerRecords.h"
#include "data/Serializable.h"
#include "player/records/ChangeablePlayerData.h"

#include <filesystem>

namespace WendraGame {

/// The saved look of a player's avatar. Of its changes, only that of gender causes an upload by itself.
class PlayerAvatarSettings : public ChangeablePlayerData, public IAvatarCustomization {
public:
    static constexpr std::string_view FILE_NAME = "avatarsettings.proto";

    explicit PlayerAvatarSettings(int64_t playerID = 0, WendraGame::Gender gender = WendraGame::Gender::boy);

    /// The test player gets the default look. Otherwise null when the file is missing or empty, or is damaged and has
    /// been moved aside.
    static std::shared_ptr<PlayerAvatarSettings> LoadFromFile(int64_t playerID);
    static std::shared_ptr<PlayerAvatarSettings> LoadFromFile(const std::filesystem::path& file);
    static std::filesystem::path GetFile(int64_t playerID);

    WendraGame::Gender Gender() const override { return protoData.gender; }
    void SetGender(WendraGame::Gender gender);

    // Setting a colour by its bare identifier does not tell the colour listeners; every other way does.
    int32_t HairColorPrefabID() const { return protoData.hairColorPrefabID; }
    void SetHairColorPrefabID(int32_t prefabID) { Set(protoData.hairColorPrefabID, prefabID); }
    int32_t ClothesColorPrefabID() const { return protoData.clothesColorPrefabID; }
    void SetClothesColorPrefabID(int32_t prefabID) { Set(protoData.clothesColorPrefabID, prefabID); }
    int32_t PantsColorPrefabID() const { return protoData.pantsColorPrefabID; }
    void SetPantsColorPrefabID(int32_t prefabID) { Set(protoData.pantsColorPrefabID, prefabID); }
    int32_t EyeColorPrefabID() const { return protoData.eyeColorPrefabID; }
    void SetEyeColorPrefabID(int32_t prefabID) { Set(protoData.eyeColorPrefabID, prefabID); }

    ColorUnlock HairColorUnlock() const { return {HairColorPrefabID(), HairColor()}; }
    void SetHairColorUnlock(const ColorUnlock& color) { SetColor(protoData.hairColorPrefabID, color.prefabID); }
    ColorUnlock ClothesColorUnlock() const { return {ClothesColorPrefabID(), ClothesColor()}; }
    void SetClothesColorUnlock(const ColorUnlock& color) { SetColor(protoData.clothesColorPrefabID, color.prefabID); }
    ColorUnlock PantsColorUnlock() const { return {PantsColorPrefabID(), PantsColor()}; }
    void SetPantsColorUnlock(const ColorUnlock& color) { SetColor(protoData.pantsColorPrefabID, color.prefabID); }

    Color SkinColor() const override;
    void SetSkinColor(Color color);
    int32_t NewSkinColorPrefabID() const override { return protoData.newAvatarSkinColorPrefabID; }
    void SetNewSkinColorPrefabID(int32_t prefabID) { SetColor(protoData.newAvatarSkinColorPrefabID, prefabID); }

    // An identifier that the catalogue does not know shows as the default colour of its kind.
    Color HairColor() const override;
    Color ClothesColor() const override;
    Color PantsColor() const override;
    Color EyeColor() const override;

    WendraGame::HeadModel HeadModel() const override { return WendraGame::HeadModel{protoData.newAvatarHeadModel}; }
    void SetHeadModel(WendraGame::HeadModel model) override { Set(protoData.newAvatarHeadModel, model); }
    EarModel EarsModel() const override { return EarModel{protoData.newAvatarEarModel}; }
    void SetEarsModel(EarModel model) override { Set(protoData.newAvatarEarModel, model); }
    EyeBrowModel EyeBrowsModel() const override { return EyeBrowModel{protoData.newAvatarBrowModel}; }
    void SetEyeBrowsModel(EyeBrowModel model) override { Set(protoData.newAvatarBrowModel, model); }

    std::vector<int32_t>& GetEquippedItems() override { return protoData.equippedItems; }
    bool IsEquipped(int32_t itemID) const;
    /// These only keep the record: the avatar dresses itself.
    void EquipItem(int32_t itemID);
    void UnEquipItem(int32_t itemID);

    int64_t PlayerID() const override { return protoData.playerID; }
    void SetPlayerID(int64_t playerID) override { protoData.playerID = playerID; }
    const char* ClassName() const override { return "PlayerAvatarSettings"; }
    WendraSerializableID GetSerializableID() const { return WendraSerializableID::AvatarSettings; }
    Bytes Serialize() override;
    /// Tells no listener.
    void Deserialize(ByteSpan data);
    using ChangeablePlayerData::SaveToDisk;
    bool SaveToDisk(ByteSpan data) override;
    std::string ToString() const;

private:
    template <class Field, class Value>
    void Set(Field& field, Value value) {
        field = static_cast<Field>(value);
        Changed(DataChangeImportance::DoesNotTriggerSaveToServer);
    }
    void SetColor(int32_t& field, int32_t value);

    ProtoAvatarSettings protoData;
};

}
