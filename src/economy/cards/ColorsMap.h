#pragma once

#include "economy/CardInfo.h"
#include "engine/base/Color.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"

#include <filesystem>

namespace WendraGame {

class Card;

WENDRA_ENUM(ColorUnlockType, int32_t, Clothes, Hair, Eyes, Skin);

/// One colour of the catalogue. Its identifier shares the number space of the cards.
struct ColorCardInfo {
    /// From "id|type|AARRGGBB|price|reward", which a skin follows with "|highlight|shadow".
    static ColorCardInfo Parse(std::string_view row);
    std::string ToString() const;
    bool operator==(const ColorCardInfo&) const = default;

    int32_t prefabID = 0;
    uint32_t colorARGB = 0;
    ColorUnlockType colorType = ColorUnlockType::Clothes;
    int32_t price = 0;
    /// A treasure chest may give it.
    bool rewardColor = false;
    uint32_t color2ARGB = 0;
    uint32_t color3ARGB = 0;
};

namespace ColorCardInfoComparer {

int Compare(const ColorCardInfo& a, const ColorCardInfo& b);

}

/// The catalogue of hair, clothes, eye and skin colours. Lists come in the order of its file.
class ColorsMap {
public:
    static constexpr std::string_view COLORS_MAP_FILE_PATH = "cards/ColorsMap";

    /// Read on first use.
    static ColorsMap& Instance();
    /// Throws FormatException at a malformed row, and keeps the rows before it.
    void Load(const std::vector<std::string>& rows);
    static void WriteToFile(const std::filesystem::path& file, const std::vector<ColorCardInfo>& colors);

    bool ColorExists(int32_t colorID) const { return colorMap.contains(colorID); }
    /// These three throw ArgumentException for an identifier that is no colour.
    const ColorCardInfo& GetColorCardInfo(int32_t colorID) const;
    uint32_t GetColorARGB(int32_t colorID) const { return GetColorCardInfo(colorID).colorARGB; }
    Color GetColor(int32_t colorID) const;
    /// 0 when no colour has that value.
    int32_t FindColorID(uint32_t argb) const;
    std::vector<ColorCardInfo> GetColors() const { return colorMap.Values(); }
    std::vector<ColorCardInfo> GetColors(ColorUnlockType type, bool includeDefault) const;

    /// A colour as the card that unlocks it.
    static CardInfo GetCardInfo(const ColorCardInfo& color);
    std::vector<CardInfo> GetNonDefaultColorCardInfos() const;
    Ref<Card> CreateCardInstance(const CardInfo& card) const;
    static Ref<Card> CreateCardInstance(const ColorCardInfo& color, const std::string& name = {});

private:
    OrderedMap<int32_t, ColorCardInfo> colorMap;
};

}
