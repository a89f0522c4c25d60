/*
 * Holds the data side of the stickers: a catalogue parsed from text rows, the player's book as
 * kept in the progress, and the price rule of the sticker shop. The catalogue is one shared object
 * filled on first use, and GetStickerPrice looks base prices up in it. The book travels as a
 * shared pointer: Of fetches it, callers change its lists in place, and Save puts it back under
 * the same progress key. StickerCard::Use takes that path to add its sticker to the waiting list.
 */
#include "economy/stickers/StickerBook.h"

#include "core/files/FileOperations.h"
#include "data/ProtoSerializer.h"
#include "economy/shop/ShopContents.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>
#include <optional>

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(StickerBook, WendraSerializableID::StickerBook);
WENDRA_COMPONENT(StickerCard);

namespace {

/// The dearest sticker costs at least this much with adaptive prices.
constexpr float MIN_TOP_PRICE = 10;

}

void StickerInfo::Describe(Description<StickerInfo>& d) {
    d.Field("stickerID", &StickerInfo::stickerID);
    d.Field("price", &StickerInfo::price);
    d.Field("spriteName", &StickerInfo::spriteName);
}

StickerInfo StickerInfo::Parse(std::string_view row) {
    // The row "7| 20 |star" gives identifier 7, price 20 and sprite name "star". The two numbers
    // are trimmed but the name is not, so a space beside it becomes part of the name that
    // ContainsSprite compares.
    const std::vector<std::string> fields = Text::Split(row, '|');
    if (fields.size() < 3) throw FormatException(fmt::format("Sticker row '{}' has too few fields", row));
    return {.stickerID = Format::ParseInt(Text::Trim(fields[0])),
            .price = Format::ParseInt(Text::Trim(fields[1])),
            .spriteName = fields[2]};
}

std::string StickerInfo::ToString() const {
    return fmt::format("{}|{}|{}", stickerID, price, spriteName);
}

StickersMap& StickersMap::Instance() {
    static std::optional<StickersMap> instance;
    if (!instance) {
        instance.emplace();
        instance->Load(
            FileOperations::ReadTextLinesList(Resources::LoadText(STICKERS_MAP_RES_FILE).value_or(""), true));
    }
    return *instance;
}

void StickersMap::Load(const std::vector<std::string>& lines) {
    stickers.clear();
    for (const std::string& line : lines)
        if (!Text::Trim(line).empty()) stickers.push_back(StickerInfo::Parse(line));
}

// The reference points into the vector, so it must not be kept across a Load, which clears the
// rows.
const StickerInfo& StickersMap::GetStickerInfo(int32_t stickerID) const {
    const auto found = std::ranges::find(stickers, stickerID, &StickerInfo::stickerID);
    if (found == stickers.end()) throw ArgumentException(fmt::format("Sticker ID {} not found", stickerID));
    return *found;
}

bool StickersMap::ContainsSprite(std::string_view spriteName) const {
    return std::ranges::find(stickers, spriteName, &StickerInfo::spriteName) != stickers.end();
}

int32_t StickersMap::HighestPrice() const {
    int32_t highest = 0;
    for (const StickerInfo& sticker : stickers)
        highest = std::max(highest, sticker.price);
    return highest;
}

void StickerData::Describe(Description<StickerData>& d) {
    d.Field("sprite", &StickerData::sprite);
    d.Field("id", &StickerData::id);
}

void StickerCollection::Describe(Description<StickerCollection>& d) {
    d.Field("stickers", &StickerCollection::stickers);
}

std::shared_ptr<StickerBook> StickerBook::Of(const PlayerProgress& progress) {
    return progress.GetSetting(ProgressID::stickerBook, std::make_shared<StickerBook>());
}

// shared_from_this needs a book that a shared pointer owns, as the ones from Of are. Without a
// current player nothing is stored.
void StickerBook::Save() {
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->SetSetting(ProgressID::stickerBook, shared_from_this());
}

Bytes StickerBook::Serialize() {
    return ProtoSerializer::SerializeProtoObject(stickerBook);
}

void StickerBook::Deserialize(ByteSpan data) {
    stickerBook = ProtoSerializer::DeserializeProtoObject<ProtoStickerBook>(data);
}

void StickerCard::Describe(Description<StickerCard>& d) {
    d.Field("stickerInfo", &StickerCard::stickerInfo);
}

bool StickerCard::Use() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    if (!player) return false;
    const std::shared_ptr<StickerBook> book = StickerBook::Of(*player->progress());
    book->PendingStickers().push_back(stickerInfo.stickerID);
    book->Save();
    return true;
}

int32_t GetStickerPrice(int32_t stickerID, int32_t highestPrice, float averageCorrectAnswers) {
    const int32_t basePrice = StickersMap::Instance().GetStickerInfo(stickerID).price;
    if (GameSettings::shopSettings.priceSystem == ShopSettings::ShopPriceType::Fixed)
        return ShopContents::ConvertCardPrice(basePrice, {}, CardPriceCategory::NONE, true);
    if (highestPrice <= 0) return 0;
    // With a base price of 30, a highest price of 120 and an average of 8, top is max(10, 16) = 16
    // and the sticker costs 30 / 120 * 16 = 4. With an average of 3, top stays at 10 and 2.5 is
    // cut to 2. The prices become floats first, because whole-number division would lose the
    // share.
    const float top = std::max(MIN_TOP_PRICE, 2 * averageCorrectAnswers);
    return Math::TruncateToInt(static_cast<float>(basePrice) / static_cast<float>(highestPrice) * top);
}

}
