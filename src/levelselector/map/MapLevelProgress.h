#pragma once

#include "data/LevelEnums.h"
#include "levelselector/map/MapScreenGrid.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class GameLevel;

/// The saved layout of one batch of the map screen: its columns, its pawns and which of them the child chose. Every
/// number is written as a little-endian 16-bit value, with no version byte.
class MapLevelProgress : public ICustomSerializable {
public:
    static constexpr char MODULE_TYPE_SEPARATOR = '|';
    static constexpr IngameModule DEFAULT_MODULE_TYPE = IngameModule::Generic;

    struct Pawn {
        Pawn() = default;
        Pawn(std::string id, const MapScreenGrid::Coordinate& cell)
            : id(std::move(id)), row(cell.Row), column(cell.Column) {}
        Pawn(std::string id, int32_t row, int32_t column) : id(std::move(id)), row(row), column(column) {}

        MapScreenGrid::Coordinate Coordinate() const { return {row, column}; }

        /// A level's full name, a custom pawn's id or a decoration's name.
        std::string id;
        int32_t row = 0;
        int32_t column = 0;
        /// A level pawn's game kind; Generic for every other pawn.
        IngameModule module = IngameModule::Generic;
    };

    MapLevelProgress() = default;
    MapLevelProgress(std::string levelName, int32_t row, int32_t column);

    /// Throws ArgumentException for a pawn id holding the separator, and then gives nothing.
    Bytes Serialize() const override;
    void Deserialize(ByteSpan data) override;
    CustomSerializationType GetCustomSerializationType() const override {
        return CustomSerializationType::MAP_LEVEL_HISTORY;
    }

    std::optional<Pawn> SelectedLevelPawn() const;
    /// None when nothing was chosen or the chosen level is gone.
    std::shared_ptr<GameLevel> SelectedLevel() const;
    bool IsFinished() const { return isSelectedLevelFinished; }
    void SetFinished(bool value) { isSelectedLevelFinished = value; }

    int32_t index = 0;
    int32_t selectedLevelPawnIndex = -1;
    bool isSelectedLevelFinished = false;
    /// Levels, then the sticker-book pawn, then shops.
    std::optional<std::vector<Pawn>> levelPawns;
    /// Treasure chests first, then the decorations that are saved.
    std::optional<std::vector<Pawn>> decoratorPawns;
    /// Kept in memory only.
    std::vector<std::vector<MapScreenGrid::Coordinate>> paths;
    int32_t areaFirstColumn = 0;
    int32_t areaLastColumn = 0;
};

}
