#pragma once

#include "economy/CardInfo.h"
#include "shell/PrefabsMap.h"

#include <set>

namespace WendraGame {

class Card;

/// The catalogue of the cards that this edition offers, with a card for every colour that has to be unlocked. Lists
/// come in the order of its file, the colours last.
class CardsMap : public PrefabsMap {
public:
    static constexpr std::string_view MAP_FILE_PATH = "cards/CardsMap";
    static constexpr std::string_view CARDS_PATH = "cards/CardPrefabs/";

    using GetCardAsyncCallback = std::function<void(Ref<Card>)>;

    /// A routine may await it.
    struct WaitWhileLoading {
        bool IsDone() const { return ready; }
        bool ready = false;
    };

    /// Read on first use.
    static CardsMap& Instance();
    static void ForceInit() { Instance(); }
    static bool CheckIDExists(int32_t cardID) { return Instance().cardInfoMap.contains(cardID); }
    static bool IsCardObsolete(int32_t cardID);
    static int32_t FindResourceID(std::string_view assetPath) { return Instance().FindResID(assetPath); }

    /// Rows of "id|path|category|features|permanence|sorting category|price|price category".
    void Load(const std::vector<std::string>& lines) override;

    /// These two give a record with identifier 0 when there is no such card.
    CardInfo GetCardInfo(int32_t cardID) const;
    CardInfo FindCardInfoByName(std::string_view name) const;
    std::vector<CardInfo> GetFilteredCardInfoList() const { return cardInfoMap.Values(); }

    // These give the shared template. They throw for a colour, whose cards ColorsMap makes.
    Ref<SceneObject> GetPrefab(int32_t prefabID) override;
    void GetPrefabAsync(int32_t prefabID, GetPrefabAsyncCallback callback) override;
    Ref<Card> GetCard(int32_t cardID);
    Ref<Card> GetCard(const CardInfo& card);
    std::shared_ptr<WaitWhileLoading> GetCardAsync(const CardInfo& card, GetCardAsyncCallback callback);

private:
    void LoadRow(const std::string& row);

    OrderedMap<int32_t, CardInfo> cardInfoMap;
    std::set<int32_t> filteredPrefabs;
};

}
