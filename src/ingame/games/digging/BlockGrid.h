#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <optional>
#include <unordered_map>

namespace WendraGame::digging {

/// The way one step of the digger goes; the value is the step's sign along the columns.
WENDRA_ENUM(DigStep, int, Left = -1, Down = 0, Right = 1);

/// The sparse map from the cells of the digging game's earth to their block groups: an empty object at each cell's
/// place, whose children are that cell's blocks. Rows grow downward from 0, the top row of earth; columns grow to the
/// right.
class BlockGrid : public Component {
public:
    struct Coordinate {
        static const Coordinate zero;

        bool operator==(const Coordinate&) const = default;
        Coordinate operator+(const Coordinate& offset) const { return {row + offset.row, column + offset.column}; }
        std::size_t Hash() const { return std::size_t((13 * 7 + row) * 7 + column); }
        std::string ToString() const;

        std::int32_t row = 0;
        std::int32_t column = 0;
    };
    struct CoordinateHash {
        std::size_t operator()(const Coordinate& c) const { return c.Hash(); }
    };

    static void Describe(Description<BlockGrid>& d);

    Ref<Transform> GetBlockGroup(int row, int column) const;
    Ref<Transform> GetBlockGroup(Coordinate at) const { return GetBlockGroup(at.row, at.column); }
    /// A new group is named for its cell, made a child of the grid and put in the cell's place.
    Ref<Transform> AddOrGetBlockGroup(int row, int column);
    /// Forgets the group, without destroying it; false when it was not registered.
    bool RemoveBlockGroup(const Ref<Transform>& blockGroup);
    std::optional<Coordinate> TryGetCoordinate(const Ref<Transform>& blockGroup) const;
    std::vector<Coordinate> UsedCoordinates() const;
    /// In the grid's local units: (column × width, −row × height).
    Vec2 GetCoordinatePosition(int row, int column) const;
    Vec2 BlockSize() const { return blockSize; }

    /// Width and height of a cell, in the grid's local units.
    Vec2 blockSize{1, 1};

private:
    std::unordered_map<Coordinate, Ref<Transform>, CoordinateHash> blockGroups;
    /// The order in which the groups were made, which the window's trimming follows.
    std::vector<Coordinate> order;
};

using Coordinate = BlockGrid::Coordinate;

}
