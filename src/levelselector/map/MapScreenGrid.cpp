/*
 * Turns cells of a rectangular grid into world points and back, and keeps objects standing on
 * their cells. The grid works in two in-plane axes and converts to 3D at its borders, so one set
 * of formulas serves both planes. Its update compares the layout with the values of the last
 * notification and, on a difference, tells the registered observers. A positioner registers itself
 * with its grid during its own update and recomputes its world position when notified or when its
 * cell changes.
 */
#include "levelselector/map/MapScreenGrid.h"

#include "core/run/Game.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ui/visuals/motion/Orientation.h"

#include <fmt/format.h>

namespace WendraGame {

WENDRA_COMPONENT(MapScreenGrid);
WENDRA_COMPONENT(GridPositioner);
// Registration happens as a side effect of initialising this static; the variable itself is not
// read.
[[maybe_unused]] static const bool coordinateIsSerializable =
    SerializableTypes::Register<MapScreenGrid::Coordinate>(CustomSerializationType::GRID_COORDINATE);

using Coordinate = MapScreenGrid::Coordinate;

// A default-constructed coordinate is (0, 0), a real cell, so "no cell" needs a value of its own.
const Coordinate Coordinate::Invalid{-1, -1};

void Coordinate::Describe(Description<Coordinate>& d) {
    d.Field("row", &Coordinate::Row);
    d.Field("column", &Coordinate::Column);
}

std::string Coordinate::ToString() const {
    return fmt::format("(r:{}, c:{})", Row, Column);
}

// Row comes before column, and Deserialize must read in the same order. Values are cut to 16 bits:
// a row of 40000 would come back as -25536.
Bytes Coordinate::Serialize() const {
    ByteWriter writer;
    writer.WriteInt16(static_cast<int16_t>(Row));
    writer.WriteInt16(static_cast<int16_t>(Column));
    return writer.bytes;
}

void Coordinate::Deserialize(ByteSpan data) {
    ByteReader reader(data);
    Row = reader.ReadInt16();
    Column = reader.ReadInt16();
}

void MapScreenGrid::MarginValues::Describe(Description<MarginValues>& d) {
    d.Field("top", &MarginValues::top);
    d.Field("bottom", &MarginValues::bottom);
    d.Field("right", &MarginValues::right);
    d.Field("left", &MarginValues::left);
}

// The old_ fields and the observer list are left out: they are runtime state, rebuilt by OnUpdate
// and Register.
void MapScreenGrid::Describe(Description<MapScreenGrid>& d) {
    d.Field("plane", &MapScreenGrid::plane);
    d.Field("anchor", &MapScreenGrid::anchor);
    d.Field("anchorOffset", &MapScreenGrid::anchorOffset);
    d.Field("margins", &MapScreenGrid::margins);
    d.Field("cellSize", &MapScreenGrid::cellSize);
    d.Field("rows", &MapScreenGrid::rows);
    d.Field("columns", &MapScreenGrid::columns);
    d.Field("renderingCamera", &MapScreenGrid::renderingCamera);
}

Vec2 MapScreenGrid::Flat(Vec3 point) const {
    return plane == GridPlane::XZ ? Vec2(point.x, point.z) : Vec2(point.x, point.y);
}

// Reverses Flat, with 0 on the axis that Flat drops; callers must add the grid's own position on
// that axis themselves.
Vec3 MapScreenGrid::Lift(Vec2 uv) const {
    return plane == GridPlane::XZ ? Vec3(uv.x, 0, uv.y) : Vec3(uv.x, uv.y, 0);
}

// Gives the centre of a cell. Row and column are not checked against the grid size, so cells
// outside it get the point they would have if the grid went on.
Vec3 MapScreenGrid::GetWorldPositionOnCoordinates(int row, int column) const {
    const Vec3 origin = transform->Position() + anchorOffset;
    if (plane != GridPlane::XY && plane != GridPlane::XZ) return origin;
    // Distances between the centres of the outermost cells, hence the minus one. With 5 columns of
    // 0.2, su is 0.8; centred, column 0 lies at -0.4 and column 2 at 0.
    const float su = cellSize.x * (columns - 1), sv = cellSize.y * (rows - 1);
    const float hu = cellSize.x / 2, hv = cellSize.y / 2;
    const auto& m = margins;
    // Here first is the centre of cell (0, 0) relative to the anchor, and shift pushes the grid
    // inward by the margins of the anchored sides. Anchored right with the same sizes, column 0 is
    // at -0.9 and column 4 at -0.1, half a cell inside the edge.
    Vec2 first, shift;
    switch (anchor) {
    case AnchorPoint::CENTER: first = {-su / 2, sv / 2}, shift = {0, 0}; break;
    case AnchorPoint::LEFT: first = {hu, sv / 2}, shift = {m.left, 0}; break;
    case AnchorPoint::RIGHT: first = {-su - hu, sv / 2}, shift = {-m.right, 0}; break;
    case AnchorPoint::TOP_CENTER: first = {-su / 2, -hv}, shift = {0, -m.top}; break;
    case AnchorPoint::TOP_LEFT: first = {hu, -hv}, shift = {m.left, -m.top}; break;
    case AnchorPoint::TOP_RIGHT: first = {-su - hu, -hv}, shift = {-m.right, -m.top}; break;
    case AnchorPoint::BOTTOM_CENTER: first = {-su / 2, sv + hv}, shift = {0, m.bottom}; break;
    case AnchorPoint::BOTTOM_LEFT: first = {hu, sv + hv}, shift = {m.left, m.bottom}; break;
    case AnchorPoint::BOTTOM_RIGHT: first = {-su - hu, sv + hv}, shift = {-m.right, m.bottom}; break;
    }
    // Rows grow downwards, so a higher row lowers the second axis.
    const Vec2 offset{column * cellSize.x, -row * cellSize.y};
    return origin + Lift(first + shift + offset);
}

// Spans the centres of the two opposite corner cells and widens them by half a cell, so 5 columns
// of 0.2 measure 1.0 across.
Bounds MapScreenGrid::GetBounds(bool includeMargins) const {
    const Vec2 a = Flat(GetWorldPositionOnCoordinates(0, 0));
    const Vec2 b = Flat(GetWorldPositionOnCoordinates(rows - 1, columns - 1));
    Vec2 topLeft = a + Vec2(-cellSize.x / 2, cellSize.y / 2);
    Vec2 bottomRight = b + Vec2(cellSize.x / 2, -cellSize.y / 2);
    if (includeMargins) {
        topLeft += Vec2(-margins.left, margins.top);
        bottomRight += Vec2(margins.right, -margins.bottom);
    }
    const Vec3 origin = transform->Position() + anchorOffset;
    Vec3 center = Lift((topLeft + bottomRight) * 0.5f);
    // Lift left 0 on the axis across the plane, so the centre takes the grid's own depth there.
    if (plane == GridPlane::XZ)
        center.y = origin.y;
    else
        center.z = origin.z;
    return {center, Lift(Vec2(bottomRight.x - topLeft.x, topLeft.y - bottomRight.y))};
}

Coordinate MapScreenGrid::GetCoordinatesOnWorldPosition(Vec3 point) const {
    const Bounds b = GetBoundsWithoutMargins();
    // The distance from the plane is discarded, so a point above or below a cell still finds it.
    if (plane == GridPlane::XZ)
        point.y = b.center.y;
    else
        point.z = b.center.z;
    const Vec3 low = b.Min(), high = b.Max();
    // Tolerance for rounding, so that a point on the very edge is not refused.
    constexpr float EDGE = 1e-5f;
    if (point.x < low.x - EDGE || point.x > high.x + EDGE || Flat(point).y < Flat(low).y - EDGE ||
        Flat(point).y > Flat(high).y + EDGE)
        return Coordinate::Invalid;
    // The clamp belongs to that tolerance: on the right edge of a grid 1.0 wide, 1.0 / 0.2 gives
    // 5, which becomes column 4.
    const int column = std::clamp(static_cast<int>((point.x - low.x) / cellSize.x), 0, columns - 1);
    const int row = std::clamp(static_cast<int>((Flat(high).y - Flat(point).y) / cellSize.y), 0, rows - 1);
    return {row, column};
}

Vec2 MapScreenGrid::CellSizeForWidth(float gridWidth, float checkAspect) const {
    const float w = (gridWidth - margins.left - margins.right) / columns;
    return {w, w / checkAspect};
}

Vec2 MapScreenGrid::CellSizeForHeight(float gridHeight, float checkAspect) const {
    const float h = (gridHeight - margins.top - margins.bottom) / rows;
    return {h * checkAspect, h};
}

// The aspect of 1 has no influence, since the side derived from it is dropped in both calls.
Vec2 MapScreenGrid::CellSizeFor(float gridWidth, float gridHeight) const {
    return {CellSizeForWidth(gridWidth, 1).x, CellSizeForHeight(gridHeight, 1).y};
}

void MapScreenGrid::Register(Component& observer) {
    // NotifyObservers casts by reference and relies on this check.
    if (!dynamic_cast<IObserver*>(&observer)) throw ArgumentException("Only an IObserver can observe the grid");
    for (const Ref<Component>& known : observers)
        if (known.Get() == &observer) return;
    observers.emplace_back(&observer);
}

bool MapScreenGrid::Unregister(const Component& observer) {
    const auto found =
        std::ranges::find_if(observers, [&](const Ref<Component>& known) { return known.Get() == &observer; });
    if (found == observers.end()) return false;
    observers.erase(found);
    return true;
}

void MapScreenGrid::NotifyObservers() {
    // Iterates over a copy, because an observer may register or unregister while being told.
    const std::vector<Ref<Component>> listeners = observers;
    for (const Ref<Component>& observer : listeners)
        if (observer) dynamic_cast<IObserver&>(*observer).Notify(*this);
}

void MapScreenGrid::OnUpdate() {
    if (!renderingCamera) {
        for (const Ref<Camera>& camera : Camera::All())
            if (camera->cullingMask.Contains(sceneObject->layer)) {
                renderingCamera = camera;
                break;
            }
    }
    const float aspect = renderingCamera ? renderingCamera->Aspect() : 0;
    // The old_ row and column counts start at 0, so a grid with cells notifies on its first
    // update.
    if (plane == old_plane && anchor == old_anchor && cellSize == old_cellSize && margins == old_margins &&
        rows == old_rows && columns == old_columns && anchorOffset == old_anchorOffset &&
        std::abs(aspect - old_cameraAspect) <= std::numeric_limits<float>::denorm_min())
        return;
    // Recorded before notifying, so one change is announced once.
    old_plane = plane, old_anchor = anchor, old_cellSize = cellSize, old_margins = margins;
    old_rows = rows, old_columns = columns, old_anchorOffset = anchorOffset, old_cameraAspect = aspect;
    NotifyObservers();
}

void GridPositioner::Describe(Description<GridPositioner>& d) {
    d.Field("row", &GridPositioner::row);
    d.Field("column", &GridPositioner::column);
    d.Field("grid", &GridPositioner::grid);
}

void GridPositioner::SetPosition(int newRow, int newColumn) {
    row = newRow, column = newColumn;
    UpdatePosition();
}

// While disabled, the cell can be changed without moving the object; MapScreen uses this during a
// walk.
void GridPositioner::UpdatePosition() {
    if (!grid || !Enabled()) return;
    const Vec3 position = grid->GetWorldPositionOnCoordinates(row, column);
    // With a pivot in use, the pivot is placed instead of the object itself.
    if (faceScript && faceScript->createPivot)
        faceScript->Pivot()->SetPosition(position);
    else
        transform->SetPosition(position);
}

void GridPositioner::OnEnable() {
    faceScript = GetComponent<FaceCamera>();
}

void GridPositioner::OnUpdate() {
    // Registration follows old_grid, the grid last registered with, so a changed grid field cannot
    // leave this observer behind on the former one.
    if (grid.Get() != old_grid.Get()) {
        if (old_grid) old_grid->Unregister(*this);
        if (grid) grid->Register(*this);
        old_grid = grid;
    }
    // Catches direct writes to row and column. The old values start at -1, so cell (0, 0) is also
    // applied on the first update.
    if (row != old_row || column != old_column) {
        old_row = row, old_column = column;
        UpdatePosition();
    }
}

void GridPositioner::OnDestroy() {
    if (old_grid && !Game::Exited()) old_grid->Unregister(*this);
}

namespace CoordinateReader {

Coordinate GetCoordinates(const SceneObject* object) {
    const Ref<GridPositioner> positioner = object ? object->GetComponent<GridPositioner>() : nullptr;
    return positioner ? positioner->GetPosition() : Coordinate::Invalid;
}

// Does nothing for a null object or one without a positioner.
void SetCoordinates(const SceneObject* object, const Coordinate& cell) {
    if (const Ref<GridPositioner> positioner = object ? object->GetComponent<GridPositioner>() : nullptr)
        positioner->SetPosition(cell);
}

}

}
