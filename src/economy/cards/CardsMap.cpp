/*
 * Keeps the records of the cards on offer, read from a text catalogue, and hands out their shared
 * prefabs. Instance() loads the rows on first use. A row's path is stored, and its record is then
 * either listed or, if the game settings do not offer the card, its ID is noted in
 * `filteredPrefabs`. Colours join the list straight from ColorsMap but have no prefab here, so the
 * prefab and card getters throw for them.
 */
#include "economy/cards/CardsMap.h"

#include "economy/cards/Card.h"
#include "economy/cards/ColorsMap.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

/// Old saves may still hold these.
constexpr int32_t OBSOLETE_CARDS[] = {-29362334,  -730106562, 1673640702, -1673905632, -192157945, -581576602,
                                      -684317286, 420994263,  1993067076, -1482748469, -448323733, -818617209};

bool IsOffered(const CardInfo& card) {
    const CardSettings& settings = GameSettings::cardSettings;
    return HasAny(card.cardCategory, settings.availableCardCategories) &&
           HasAny(card.features, settings.availableCardFeatures) && !CardsMap::IsCardObsolete(card.prefabID) &&
           std::ranges::count(settings.BlacklistedCardIDs, card.prefabID) == 0;
}

void RefuseColor(int32_t prefabID) {
    if (ColorsMap::Instance().ColorExists(prefabID)) throw ArgumentException(fmt::format("{} is a color!", prefabID));
}

// Lookups that find nothing return a record with ID 0, so that case gets its own message before
// the colour test.
void RequireTemplate(const CardInfo& card) {
    if (card.prefabID == 0) throw ArgumentException(fmt::format("CardInfo prefab ID is 0 (name {})", card.name));
    if (card.isColorUnlock()) throw ArgumentException("Can't fetch Card objects for color unlocks");
}

Ref<Card> CardOf(Ref<SceneObject> prefab, const CardInfo& card) {
    if (prefab) return prefab->GetComponent<Card>();
    throw InvalidOperationException(fmt::format("Could not find prefab by ID {}, name {}", card.prefabID, card.name));
}

// The constant exists for its initialiser, which registers ForceInit during static initialisation.
[[maybe_unused]] const bool READ_AT_START =
    StartupCatalogues::Register(1, CardsMap::MAP_FILE_PATH, &CardsMap::ForceInit);

}

CardsMap& CardsMap::Instance() {
    static std::optional<CardsMap> instance;
    // The optional is filled before Initialize runs, so a call to Instance() during loading would
    // get this same, partly filled map.
    if (!instance) instance.emplace().Initialize(MAP_FILE_PATH);
    return *instance;
}

bool CardsMap::IsCardObsolete(int32_t cardID) {
    return std::ranges::count(OBSOLETE_CARDS, cardID) > 0;
}

void CardsMap::Load(const std::vector<std::string>& lines) {
    prefabsMap.clear();
    cardInfoMap.clear();
    filteredPrefabs.clear();
    for (const std::string& row : lines)
        LoadRow(row);
    // Colours do not pass through IsOffered. As they come last, a colour replaces a card record
    // with the same ID.
    for (const CardInfo& color : ColorsMap::Instance().GetNonDefaultColorCardInfos())
        cardInfoMap.insert_or_assign(color.prefabID, color);
}

void CardsMap::LoadRow(const std::string& row) {
    const std::vector<std::string> fields = Text::Split(row, '|');
    if (fields.size() < 3) throw FormatException(fmt::format("The card row \"{}\" has no card fields", row));
    const int32_t cardID = Format::ParseInt(fields[0]);
    const std::string& path = fields[1];
    // Stored before the filter, so the path of a card that is not offered is still known by its
    // ID.
    prefabsMap.insert_or_assign(cardID, path);

    const std::string cardFields = Text::Join("|", {fields.begin() + 2, fields.end()});
    // The name is the last part of the path: "cards/CardPrefabs/Bag" gives "Bag".
    const CardInfo card = CardInfo::Parse(cardID, Text::Split(path, '/').back(), cardFields);
    if (IsOffered(card))
        cardInfoMap.insert_or_assign(cardID, card);
    else
        filteredPrefabs.insert(cardID);
}

CardInfo CardsMap::GetCardInfo(int32_t cardID) const {
    if (const CardInfo* card = cardInfoMap.TryGet(cardID)) return *card;
    // A filtered or obsolete ID is an expected case and gets the default record without a warning.
    if (!filteredPrefabs.contains(cardID) && !IsCardObsolete(cardID)) Log::Warning("Card {} not mapped", cardID);
    return CardInfo::defaultCard;
}

CardInfo CardsMap::FindCardInfoByName(std::string_view name) const {
    for (const auto& [cardID, card] : cardInfoMap) {
        if (Text::EqualsIgnoreCase(card.name, name)) return card;
    }
    return CardInfo::defaultCard;
}

Ref<SceneObject> CardsMap::GetPrefab(int32_t prefabID) {
    RefuseColor(prefabID);
    return PrefabsMap::GetPrefab(prefabID);
}

void CardsMap::GetPrefabAsync(int32_t prefabID, GetPrefabAsyncCallback callback) {
    RefuseColor(prefabID);
    PrefabsMap::GetPrefabAsync(prefabID, std::move(callback));
}

Ref<Card> CardsMap::GetCard(int32_t cardID) {
    const Ref<SceneObject> prefab = GetPrefab(cardID);
    const Ref<Card> card = prefab ? prefab->GetComponent<Card>() : nullptr;
    // Unlike the overload below, this one logs a missing prefab or Card component and returns
    // null.
    if (!card) Log::Error("Card prefab does not contain Card script, ID {}", cardID);
    return card;
}

Ref<Card> CardsMap::GetCard(const CardInfo& card) {
    RequireTemplate(card);
    return CardOf(GetPrefab(card.prefabID), card);
}

std::shared_ptr<CardsMap::WaitWhileLoading> CardsMap::GetCardAsync(const CardInfo& card,
                                                                   GetCardAsyncCallback callback) {
    RequireTemplate(card);
    const auto wait = std::make_shared<WaitWhileLoading>();
    // The capture copies the record and the callback, since the caller's own may be gone when the
    // prefab arrives; `wait` is shared with the caller.
    GetPrefabAsync(card.prefabID, [=](Ref<SceneObject> prefab) {
        // First, so that a missing template does not leave a routine waiting for ever.
        wait->ready = true;
        // Without a prefab CardOf throws and the callback is not called; a prefab without a Card
        // component passes it null.
        callback(CardOf(prefab, card));
    });
    return wait;
}

}
