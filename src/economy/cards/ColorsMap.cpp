/*
 * Reads the avatar colours from rows of text, finds them by ID, ARGB value or type, and turns them
 * into cards. Parse and ToString are the two directions of the row format, and Instance() loads
 * the rows on first use. A colour has no card prefab of its own: GetCardInfo derives the record
 * that CardsMap lists, and CreateCardInstance fills in a generic prefab when a card object is
 * needed.
 */
#include "economy/cards/ColorsMap.h"

#include "avatar/AvatarColors.h"
#include "core/files/FileOperations.h"
#include "core/util/ColorExtensions.h"
#include "economy/cards/Card.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"

#include <charconv>

namespace WendraGame {

using ColorExtensions::ARGBUIntToColor;

namespace {

/// 0 for anything but hexadecimal digits.
uint32_t ParseARGB(std::string_view field) {
    const std::string digits = Text::Trim(field);
    uint32_t argb = 0;
    const char* const end = digits.data() + digits.size();
    // Parsing must reach the end of the field: "FFZZ" stops at the Z and gives 0, and so does
    // "0xFF", as from_chars takes no prefix. A value beyond 32 bits leaves `argb` at 0.
    return std::from_chars(digits.data(), end, argb, 16).ptr == end ? argb : 0;
}

ColorUnlockType ParseType(std::string_view field) {
    // A row may give the type by name or by number; ToString writes the number.
    if (const auto named = ParseEnum<ColorUnlockType>(field)) return *named;
    return ColorUnlockType{Format::ParseInt(field)};
}

}

ColorCardInfo ColorCardInfo::Parse(std::string_view row) {
    const std::vector<std::string> fields = Text::Split(row, '|');
    if (fields.size() < 5) throw FormatException(fmt::format("The colour row \"{}\" has too few fields", row));
    // The columns run ID, type, ARGB, price, reward, as in "7|Clothes|FF00FF00|25|1". The
    // initialisers follow the struct's member order instead, as C++ requires.
    ColorCardInfo color{.prefabID = Format::ParseInt(fields[0]),
                        .colorARGB = ParseARGB(fields[2]),
                        .colorType = ParseType(fields[1]),
                        .price = Format::ParseInt(fields[3]),
                        .rewardColor = fields[4] == "1"};
    // A skin row with fewer than 7 columns keeps the default second and third colours; other types
    // ignore extra columns.
    if (color.colorType == ColorUnlockType::Skin && fields.size() >= 7) {
        color.color2ARGB = ParseARGB(fields[5]);
        color.color3ARGB = ParseARGB(fields[6]);
    }
    return color;
}

std::string ColorCardInfo::ToString() const {
    // Leading zeros are dropped: 0x00FF0000 is written as FF0000, which Parse reads back as the
    // same value. The `:d` format turns the flag into the 1 or 0 that Parse compares with.
    const std::string row =
        fmt::format("{}|{}|{:X}|{}|{:d}", prefabID, static_cast<int>(colorType), colorARGB, price, rewardColor);
    return colorType == ColorUnlockType::Skin ? fmt::format("{}|{:X}|{:X}", row, color2ARGB, color3ARGB) : row;
}

int ColorCardInfoComparer::Compare(const ColorCardInfo& a, const ColorCardInfo& b) {
    return CustomColorComparer::CompareMethod(ARGBUIntToColor(a.colorARGB), ARGBUIntToColor(b.colorARGB));
}

ColorsMap& ColorsMap::Instance() {
    static std::optional<ColorsMap> instance;
    if (!instance) {
        const std::string text = Resources::LoadText(COLORS_MAP_FILE_PATH).value_or("");
        instance.emplace().Load(FileOperations::ReadTextLinesList(text, true));
    }
    return *instance;
}

// Adds to the colours already loaded without clearing them; for a repeated ID the later row wins.
void ColorsMap::Load(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        const ColorCardInfo color = ColorCardInfo::Parse(row);
        colorMap.insert_or_assign(color.prefabID, color);
    }
}

void ColorsMap::WriteToFile(const std::filesystem::path& file, const std::vector<ColorCardInfo>& colors) {
    std::string text;
    for (const ColorCardInfo& color : colors)
        text += color.ToString() + '\n';
    FileOperations::WriteTextFile(file, text);
}

const ColorCardInfo& ColorsMap::GetColorCardInfo(int32_t colorID) const {
    if (!ColorExists(colorID)) throw ArgumentException(fmt::format("Color ID {} is not mapped", colorID));
    return colorMap.at(colorID);
}

Color ColorsMap::GetColor(int32_t colorID) const {
    return ARGBUIntToColor(GetColorARGB(colorID));
}

// The alpha byte counts in the comparison. If several colours share the value, the first in map
// order is returned; 0 means that there is none.
int32_t ColorsMap::FindColorID(uint32_t argb) const {
    for (const auto& [colorID, color] : colorMap) {
        if (color.colorARGB == argb) return colorID;
    }
    Log::Info("Color value {:X} not mapped", argb);
    return 0;
}

std::vector<ColorCardInfo> ColorsMap::GetColors(ColorUnlockType type, bool includeDefault) const {
    std::vector<ColorCardInfo> colors = GetColors();
    std::erase_if(colors, [&](const ColorCardInfo& color) {
        return color.colorType != type || (!includeDefault && AvatarColors::IsDefaultColor(color.prefabID));
    });
    return colors;
}

// Category and permanence repeat what BaseColorUnlockBehaviour reports, because no prefab is
// opened to ask it; keep the two in step. A clothes reward colour FF00FF00, for example, becomes
// "Color#FF00FF00" with AvatarColorUnlock, AvatarClothing, PossibleReward and NotForSale.
CardInfo ColorsMap::GetCardInfo(const ColorCardInfo& color) {
    using enum CardFeature;
    const bool clothes = color.colorType == ColorUnlockType::Clothes;
    const CardFeature reward = color.rewardColor ? PossibleReward | NotForSale : CardFeature{};
    return {.prefabID = color.prefabID,
            .name = fmt::format("Color#{:X}", color.colorARGB),
            .cardCategory = CardCategory::USE_ON_ACQUIRE,
            .features = AvatarColorUnlock | (clothes ? AvatarClothing : AvatarHair) | reward,
            .cardPermanentType = CardPermanentType::PERMANENT_HIDDEN,
            .sortingCategory = clothes ? "ColorClothes" : "ColorHair",
            .price = color.price,
            .priceCategory = CardPriceCategory::TRASH};
}

std::vector<CardInfo> ColorsMap::GetNonDefaultColorCardInfos() const {
    std::vector<CardInfo> cards;
    for (const auto& [colorID, color] : colorMap) {
        if (!AvatarColors::IsDefaultColor(colorID)) cards.push_back(GetCardInfo(color));
    }
    return cards;
}

Ref<Card> ColorsMap::CreateCardInstance(const CardInfo& card) const {
    return CreateCardInstance(GetColorCardInfo(card.prefabID), card.name);
}

Ref<Card> ColorsMap::CreateCardInstance(const ColorCardInfo& color, const std::string& name) {
    const bool clothes = color.colorType == ColorUnlockType::Clothes;
    // A generic prefab serves many colours, so the new object has to be given its colour, ID and
    // price here. Both prefabs must carry the CardIconColor and Card components.
    const Ref<SceneObject> object =
        Instantiate(clothes ? "cards/GenericClothesColorUnlock" : "cards/GenericHairColorUnlock");
    object->name = name.empty() ? GetCardInfo(color).name : name;
    object->GetComponent<CardIconColor>()->iconColor = ARGBUIntToColor(color.colorARGB);
    const Ref<Card> card = object->GetComponent<Card>();
    card->prefabID = color.prefabID;
    card->price = color.price;
    return card;
}

}
