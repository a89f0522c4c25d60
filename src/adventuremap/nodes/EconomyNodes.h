#pragma once

#include "adventuremap/MapNodes.h"
#include "economy/AdventureMapCards.h"

namespace WendraGame {

class ShopInventory;
class TreasureChest;

/// A stall on the map: tapped, it opens the shop screen on its own shop. Its first opening moves the shop's offer on.
class MapShopNode : public MapNodeState, public IPathBlockingObject {
public:
    static void Describe(Description<MapShopNode>& d);

    NodeType Type() const override { return NodeType::ShopNode; }
    bool PostponeLevelCreation() const override;
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override { return Bytes{static_cast<uint8_t>(shopVisited ? 1 : 0)}; }
    void DeserializeBytes(ByteSpan bytes) override { shopVisited = !bytes.empty() && bytes[0] == 1; }

    void OpenShop();

    Ref<ShopInventory> shopInventoryTemplate;
    bool shopVisited = false;
};

/// The choice of shop that the shop card opens on the map in an edition of several shops: a button for each shop,
/// whose ShopButton names its stock, and a cross that gives the card back.
class ChooseShopDialog : public Component {
public:
    static constexpr int32_t SHOP_CARD_ID = AdventureMapCards::SHOP_CARD_ID;

    static void Describe(Description<ChooseShopDialog>& d);

    void OpenShop(Ref<SceneObject> shopButton);
    void CancelShop();
};

/// A lectern with the sticker book on it: tapped, it opens the sticker book.
class MapStickerBookNode : public MapNodeState, public IPathBlockingObject {
public:
    static void Describe(Description<MapStickerBookNode>& d);

    NodeType Type() const override { return NodeType::StickerBookNode; }
    bool PostponeLevelCreation() const override;
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    void OpenStickerBook();
};

/// A chest on the map that gives cards or gems once. An opened chest stays open, and the figure walks round it.
class MapTreasureNode : public MapNodeState, public IPathBlockingObject {
public:
    WENDRA_NESTED_ENUM(TreasureType, int32_t, Random = -1, Cards = 0, Money = 1);

    static void Describe(Description<MapTreasureNode>& d);

    NodeType Type() const override { return NodeType::TreasureNode; }
    bool PostponeLevelCreation() const override { return isOpened; }
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    bool NeedsToSave() const override { return true; }
    std::optional<Bytes> SerializeBytes() override { return Bytes{static_cast<uint8_t>(isOpened ? 1 : 0)}; }
    void DeserializeBytes(ByteSpan bytes) override;

    void OpenTreasure();
    void GiveMoney();
    void SetOpenedObstacle();

    Ref<TreasureChest> treasureScript;
    bool isOpened = false;
    TreasureType treasureType = TreasureType::Random;
    int32_t moneyAmountMin = 50;
    int32_t moneyAmountMax = 200;

private:
    void CardsStored(Ref<TreasureChest> chest);

    /// Between the tap and the storing of the cards, when the chest counts as opened.
    bool opening = false;
};

}
