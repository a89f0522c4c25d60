#pragma once

#include "data/ProgressRecords.h"
#include "data/Serializable.h"
#include "economy/cards/CardBehaviours.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class PlayerProgress;
struct Sprite;

/// One sticker of the catalogue: its identifier, its price before the shop's price rule, and its picture's name.
struct StickerInfo {
    static void Describe(Description<StickerInfo>& d);

    /// From "id|price|sprite name"; further fields are ignored. Throws FormatException for a short or bad row.
    static StickerInfo Parse(std::string_view row);
    std::string ToString() const;
    bool operator==(const StickerInfo&) const = default;

    int32_t stickerID = 0;
    int32_t price = 0;
    std::string spriteName;
};

/// The sticker catalogue, from the text resource "StickersMap", in the order of its rows.
class StickersMap {
public:
    static constexpr std::string_view STICKERS_MAP_RES_FILE = "stickers/StickersMap";
    /// Where the catalogue lies among the asset sources; the game itself reads it only by its resource name.
    static constexpr std::string_view STICKERS_MAP_FILE_PATH = "stickers/StickersMap.txt";

    /// Read on first use.
    static StickersMap& Instance();
    /// Blank lines are skipped. Throws FormatException at a bad row, keeping the rows before it.
    void Load(const std::vector<std::string>& lines);

    /// The first row of the identifier; throws ArgumentException when there is none.
    const StickerInfo& GetStickerInfo(int32_t stickerID) const;
    /// Compared exactly, letter case included.
    bool ContainsSprite(std::string_view spriteName) const;
    int32_t HighestPrice() const;

    std::vector<StickerInfo> stickers;
};

/// A sticker's picture.
struct StickerData {
    static void Describe(Description<StickerData>& d);

    std::shared_ptr<Sprite> sprite;
    int32_t id = 0;
};

/// The stickers' pictures by identifier, the resource "Stickers"; its order is the sticker shop's.
struct StickerCollection {
    static constexpr std::string_view RESOURCE = "Stickers";

    static void Describe(Description<StickerCollection>& d);

    std::vector<StickerData> stickers;
};

/// The player's sticker book: its pages with the stickers placed on them, and the stickers still to be placed, the
/// last of which is offered next. Kept in the player's progress.
class StickerBook : public IWendraSerializable, public std::enable_shared_from_this<StickerBook> {
public:
    /// The stored book, or a new empty one that is not stored yet.
    static std::shared_ptr<StickerBook> Of(const PlayerProgress& progress);

    std::vector<ProtoStickerBook::ProtoStickerBookPage>& pages() { return stickerBook.pages; }
    std::vector<int32_t>& PendingStickers() { return stickerBook.availableStickers; }
    /// Stores the book in the current player's progress.
    void Save();

    WendraSerializableID GetSerializableID() const override { return WendraSerializableID::StickerBook; }
    Bytes Serialize() override;
    void Deserialize(ByteSpan data) override;

    ProtoStickerBook stickerBook;
};

/// A card that gives one sticker: acquiring it puts the sticker among the book's stickers still to be placed. The
/// chests make these from "GenericStickerCard", whose identifier 0 keeps them out of the inventory.
class StickerCard : public InventoryCardBehaviour {
public:
    static void Describe(Description<StickerCard>& d);

    bool Use() override;
    bool CanUse() override { return true; }
    CardCategory GetCategory() const override { return CardCategory::USE_ON_ACQUIRE; }

    StickerInfo stickerInfo;
};

/// What a sticker costs in the sticker shop. With adaptive prices the dearest sticker costs twice the child's recent
/// average of correct answers, at least 10, and the others their share of that.
int32_t GetStickerPrice(int32_t stickerID, int32_t highestPrice, float averageCorrectAnswers);

}
