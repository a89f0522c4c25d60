#pragma once

#include "data/Serializable.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <vector>

namespace WendraGame {

class Camera;
class FaceCamera;

/// Told when something it watches has changed. Only components observe.
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void Notify(const Component& sender) = 0;
};

/// The rectangle of cells on which everything of the map screen stands: cells to world points and back, the
/// grid's outline, cell sizes that fit a width or a height, and word to its observers, one frame after its layout
/// has changed. Only the object's world position counts; rows and columns follow the world axes.
class MapScreenGrid : public Component {
public:
    WENDRA_NESTED_ENUM(GridPlane, int32_t, XY, XZ);
    WENDRA_NESTED_ENUM(AnchorPoint, int32_t, CENTER, LEFT, RIGHT, TOP_CENTER, TOP_LEFT, TOP_RIGHT, BOTTOM_CENTER,
                       BOTTOM_LEFT, BOTTOM_RIGHT);

    struct MarginValues {
        static void Describe(Description<MarginValues>& d);
        bool operator==(const MarginValues&) const = default;

        float top = 0, bottom = 0, right = 0, left = 0;
    };

    /// A cell; row 0 is the top row. Saved as two little-endian 16-bit numbers.
    struct Coordinate : ICustomSerializable {
        static const Coordinate Invalid;
        static void Describe(Description<Coordinate>& d);

        Coordinate() = default;
        Coordinate(int32_t row, int32_t column) : Row(row), Column(column) {}
        Coordinate(const Coordinate&) = default;
        Coordinate& operator=(const Coordinate&) = default;

        bool IsValid() const { return *this != Invalid; }
        Coordinate operator+(const Coordinate& other) const { return {Row + other.Row, Column + other.Column}; }
        Coordinate operator-(const Coordinate& other) const { return {Row - other.Row, Column - other.Column}; }
        bool operator==(const Coordinate& other) const { return Row == other.Row && Column == other.Column; }
        int32_t Hash() const { return static_cast<int32_t>(static_cast<uint32_t>(Column) + Row * 65536u); }
        std::string ToString() const;

        Bytes Serialize() const override;
        void Deserialize(ByteSpan data) override;
        CustomSerializationType GetCustomSerializationType() const override {
            return CustomSerializationType::GRID_COORDINATE;
        }

        int32_t Row = 0;
        int32_t Column = 0;
    };

    struct CoordinateHash {
        size_t operator()(const Coordinate& coordinate) const { return static_cast<size_t>(coordinate.Hash()); }
    };

    static void Describe(Description<MapScreenGrid>& d);

    Vec3 GetWorldPositionOnCoordinates(int row, int column) const;
    Vec3 GetWorldPositionOnCoordinates(const Coordinate& cell) const {
        return GetWorldPositionOnCoordinates(cell.Row, cell.Column);
    }
    /// `Coordinate::Invalid` outside the grid; a point on the right or bottom edge is in the last column or row.
    Coordinate GetCoordinatesOnWorldPosition(Vec3 worldPosition) const;
    Bounds GetBoundsWithMargins() const { return GetBounds(true); }
    Bounds GetBoundsWithoutMargins() const { return GetBounds(false); }
    Vec2 CellSizeForWidth(float gridWidth, float checkAspect) const;
    Vec2 CellSizeForHeight(float gridHeight, float checkAspect) const;
    Vec2 CellSizeFor(float gridWidth, float gridHeight) const;

    /// The component must be an IObserver. Registering twice changes nothing.
    void Register(Component& observer);
    bool Unregister(const Component& observer);
    virtual void NotifyObservers();

    GridPlane plane = GridPlane::XY;
    AnchorPoint anchor = AnchorPoint::CENTER;
    Vec3 anchorOffset{0};
    MarginValues margins;
    Vec2 cellSize{0.2f};
    int32_t rows = 5;
    int32_t columns = 5;
    Ref<Camera> renderingCamera;

protected:
    void OnUpdate() override;

private:
    Bounds GetBounds(bool includeMargins) const;
    /// The point in the grid's plane: x, and y or z.
    Vec2 Flat(Vec3 point) const;
    Vec3 Lift(Vec2 uv) const;

    std::vector<Ref<Component>> observers;
    GridPlane old_plane = GridPlane::XY;
    float old_cameraAspect = 0;
    int32_t old_rows = 0, old_columns = 0;
    AnchorPoint old_anchor = AnchorPoint::CENTER;
    Vec2 old_cellSize{0};
    Vec3 old_anchorOffset{0};
    MarginValues old_margins;
};

/// Keeps its object on a cell of a grid, and follows the grid when its layout changes.
class GridPositioner : public Component, public IObserver {
public:
    static void Describe(Description<GridPositioner>& d);

    void SetPosition(int row, int column);
    void SetPosition(const MapScreenGrid::Coordinate& cell) { SetPosition(cell.Row, cell.Column); }
    void SetPosition(const GridPositioner& other) { SetPosition(other.row, other.column); }
    MapScreenGrid::Coordinate GetPosition() const { return {row, column}; }
    /// Nothing without a grid or while disabled.
    void UpdatePosition();
    void Notify(const Component&) override { UpdatePosition(); }

    int32_t row = 0;
    int32_t column = 0;
    Ref<MapScreenGrid> grid;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Ref<FaceCamera> faceScript;
    int32_t old_row = -1, old_column = -1;
    Ref<MapScreenGrid> old_grid;
};

/// The cell of any object through its GridPositioner; (-1, -1) for an object without one.
namespace CoordinateReader {
MapScreenGrid::Coordinate GetCoordinates(const SceneObject* object);
void SetCoordinates(const SceneObject* object, const MapScreenGrid::Coordinate& cell);
}

}
