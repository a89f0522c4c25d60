#pragma once

#include "shell/settings/SettingsEnums.h"

#include <string>

namespace WendraGame {

/// Whether a card stays when it is used. A hidden one also stays off the inventory screen.
WENDRA_ENUM(CardPermanentType, int32_t, NOT_PERMANENT = 0, PERMANENT = 1, PERMANENT_HIDDEN = 2);

/// The classes of adaptive prices.
WENDRA_ENUM(CardPriceCategory, int32_t, NONE = 0, TRASH = 5, LOW = 10, NORMAL = 20, COOL = 30, SUPERCOOL = 40);

/// The catalogue's record of one kind of card.
struct CardInfo {
    /// From "category|features|permanence|sorting category|price|price category"; the last may be left out.
    static CardInfo Parse(int32_t prefabID, std::string name, std::string_view text);
    std::string ToString() const;

    /// What a look-up that finds nothing gives.
    static const CardInfo defaultCard;

    /// 0 stands for no card.
    int32_t prefabID = 0;
    std::string name;
    CardCategory cardCategory{};
    CardFeature features{};
    CardPermanentType cardPermanentType = CardPermanentType::NOT_PERMANENT;
    std::string sortingCategory;
    int32_t price = 0;
    CardPriceCategory priceCategory = CardPriceCategory::NONE;
    bool locked = false;

    bool IsPermanent() const { return cardPermanentType != CardPermanentType::NOT_PERMANENT; }
    bool isColorUnlock() const { return HasAny(features, CardFeature::AvatarColorUnlock); }
    bool operator==(const CardInfo&) const = default;
};

}
