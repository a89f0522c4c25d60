/*
 * Wraps the stored avatar record of one player: setters write into protoData and mark it changed,
 * and the gender and colour setters may also raise listeners that redraw figures. Hair, clothes,
 * trousers and eyes are kept as catalogue identifiers and turned into colours on reading, while
 * the skin colour is kept as a packed number. Loading and saving meet in GetFile, which derives
 * the path from the player ID.
 */
#include "avatar/PlayerAvatarSettings.h"

#include "avatar/AvatarColors.h"
#include "core/files/DataStorage.h"
#include "core/util/ColorExtensions.h"
#include "data/ProtoSerializer.h"
#include "player/records/RecordFile.h"

#include <fmt/ranges.h>

namespace WendraGame {

namespace {

// A record left at its initial values, from which the colour getters take their fallback
// identifiers.
const ProtoAvatarSettings DEFAULT_LOOK;

}

PlayerAvatarSettings::PlayerAvatarSettings(int64_t playerID, WendraGame::Gender gender) {
    protoData.playerID = playerID;
    protoData.gender = gender;
}

void PlayerAvatarSettings::SetGender(WendraGame::Gender gender) {
    // An equal gender neither marks the record nor wakes the listeners, so callers may set it
    // freely, as PlayerAvatar::OnCreate does.
    if (gender == protoData.gender) return;
    protoData.gender = gender;
    Changed(DataChangeImportance::Normal);
    genderChangedListener.Raise(true);
}

void PlayerAvatarSettings::SetColor(int32_t& field, int32_t value) {
    // The value is stored before the event, so listeners that read back see the new colour. Unlike
    // with gender, an equal value still raises it.
    Set(field, value);
    colorChangedListener.Raise(true);
}

Color PlayerAvatarSettings::SkinColor() const {
    return ColorExtensions::ARGBUIntToColor(static_cast<uint32_t>(protoData.skinColor));
}

void PlayerAvatarSettings::SetSkinColor(Color color) {
    // The cast keeps all 32 bits: opaque black, 0xFF000000, is stored as -16777216, and the cast
    // in SkinColor turns it back.
    SetColor(protoData.skinColor, static_cast<int32_t>(ColorExtensions::ColorToARGBUInt(color)));
}

Color PlayerAvatarSettings::HairColor() const {
    return AvatarColors::GetColor(protoData.hairColorPrefabID, DEFAULT_LOOK.hairColorPrefabID);
}

Color PlayerAvatarSettings::ClothesColor() const {
    return AvatarColors::GetColor(protoData.clothesColorPrefabID, DEFAULT_LOOK.clothesColorPrefabID);
}

Color PlayerAvatarSettings::PantsColor() const {
    return AvatarColors::GetColor(protoData.pantsColorPrefabID, DEFAULT_LOOK.pantsColorPrefabID);
}

Color PlayerAvatarSettings::EyeColor() const {
    return AvatarColors::GetColor(protoData.eyeColorPrefabID, DEFAULT_LOOK.eyeColorPrefabID);
}

bool PlayerAvatarSettings::IsEquipped(int32_t itemID) const {
    return std::ranges::count(protoData.equippedItems, itemID) > 0;
}

void PlayerAvatarSettings::EquipItem(int32_t itemID) {
    // Keeps a second copy of an item out of the list and spares a needless change mark.
    if (IsEquipped(itemID)) return;
    protoData.equippedItems.push_back(itemID);
    Changed(DataChangeImportance::DoesNotTriggerSaveToServer);
}

void PlayerAvatarSettings::UnEquipItem(int32_t itemID) {
    // Removes every copy of the item; the record is marked changed even if there was none.
    std::erase(protoData.equippedItems, itemID);
    Changed(DataChangeImportance::DoesNotTriggerSaveToServer);
}

Bytes PlayerAvatarSettings::Serialize() {
    return ProtoSerializer::SerializeProtoObject(protoData);
}

void PlayerAvatarSettings::Deserialize(ByteSpan data) {
    // Replaces the whole record, player ID included, without marking it changed.
    protoData = ProtoSerializer::DeserializeProtoObject<ProtoAvatarSettings>(data);
}

std::filesystem::path PlayerAvatarSettings::GetFile(int64_t playerID) {
    return DataStorage::Instance().GetPlayerGameFile(playerID, FILE_NAME);
}

std::shared_ptr<PlayerAvatarSettings> PlayerAvatarSettings::LoadFromFile(int64_t playerID) {
    // ID 0 never touches the disk.
    return playerID == 0 ? std::make_shared<PlayerAvatarSettings>() : LoadFromFile(GetFile(playerID));
}

std::shared_ptr<PlayerAvatarSettings> PlayerAvatarSettings::LoadFromFile(const std::filesystem::path& file) {
    return RecordFile::Load<PlayerAvatarSettings>(file);
}

bool PlayerAvatarSettings::SaveToDisk(ByteSpan data) {
    // The target follows the ID inside the record, so SetPlayerID also decides where the next save
    // goes.
    return RecordFile::Write("player avatar settings", GetFile(PlayerID()), data);
}

std::string PlayerAvatarSettings::ToString() const {
    return fmt::format("[PlayerAvatarSettings: PlayerID={}, Gender={}, HairColorPrefabID={}, SkinColor={}, "
                       "ClothesColorPrefabID={}, PantsColorPrefabID={}, EquippedItems={}, EyeColorPrefabID={}, "
                       "Head={}, Ears={}, Brows={}]",
                       PlayerID(), Gender(), HairColorPrefabID(), SkinColor(), ClothesColorPrefabID(),
                       PantsColorPrefabID(), fmt::join(protoData.equippedItems, ","), EyeColorPrefabID(), HeadModel(),
                       EarsModel(), EyeBrowsModel());
}

}
