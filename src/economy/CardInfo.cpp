/*
 * Converts a card's catalogue text to a CardInfo and back, with '|' between the fields.
 */
#include "economy/CardInfo.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

namespace WendraGame {

const CardInfo CardInfo::defaultCard;

CardInfo CardInfo::Parse(int32_t prefabID, std::string name, std::string_view text) {
    std::vector<std::string> fields = Text::Split(text, '|');
    if (fields.size() < 5) throw FormatException(fmt::format("Card {} has too few fields", prefabID));
    // Pads a five-field text with an empty sixth, which yields no number and so gives NONE; fields
    // past the sixth are dropped. "1|0|1|hats|50" has price 50 and no price category.
    fields.resize(6);
    return {.prefabID = prefabID,
            .name = std::move(name),
            .cardCategory = CardCategory{Format::ParseInt(fields[0])},
            .features = CardFeature{Format::ParseInt(fields[1])},
            .cardPermanentType = CardPermanentType{Format::ParseInt(fields[2])},
            .sortingCategory = fields[3],
            .price = Format::ParseInt(fields[4]),
            .priceCategory = CardPriceCategory{Format::TryParseInt(fields[5]).value_or(0)}};
}

// Writes the six fields in the order Parse reads them. prefabID, name and locked are left out.
std::string CardInfo::ToString() const {
    return fmt::format("{}|{}|{}|{}|{}|{}", fmt::underlying(cardCategory), fmt::underlying(features),
                       fmt::underlying(cardPermanentType), sortingCategory, price, fmt::underlying(priceCategory));
}

}
