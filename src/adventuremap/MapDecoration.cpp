/*
 * Keeps a map's ground and the things standing on it in step with the camera, and shows the score.
 * The ground's mesh is cut into pieces when it's created, each piece gets a bounding box, and in
 * the late update the pieces outside the view are switched off; a separate test tells whether the
 * ground fills the whole view. Billboards register with one manager, which turns those in view
 * towards the camera and stops the drawing of the rest. Shadows and placed objects share one
 * downward probe that returns a ground point and an averaged normal. The remaining components turn
 * an object by a random angle once, play an appearing effect once and count points up on a sliding
 * panel.
 */
#include "adventuremap/MapDecoration.h"

#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapPaths.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(TerrainChunks);
WENDRA_COMPONENT(MapBillboard);
WENDRA_COMPONENT(RandomAngle);
WENDRA_COMPONENT(AlignedBlobShadow);
WENDRA_COMPONENT(AppearEffect);
WENDRA_COMPONENT(MapBillboardManager);
WENDRA_COMPONENT(PlaceOnTerrain);
WENDRA_COMPONENT(PropGenerator);
WENDRA_COMPONENT(PropPlacement);

namespace {

/// The camera moves this far, or turns this many degrees, before the pieces are sorted out again.
constexpr float RECULL_DISTANCE = 0.5f;
constexpr float RECULL_DEGREES = 1;
/// Widens every piece's box, so that a piece comes into view before its edge can show inside the screen while the
/// camera is still within the distances above.
constexpr float CULL_MARGIN = 1.5f;

// The lowest three bits of the index choose the corner: bit 0 the right side, bit 1 the top, bit 2
// the far plane. Index 5, binary 101, is therefore the right, bottom, far corner.
std::array<Vec3, 8> ViewCorners(const Camera& camera) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; i++) {
        corners[i] = camera.ViewportToWorldPoint(
            Vec3(static_cast<float>(i & 1), static_cast<float>(i >> 1 & 1), i & 4 ? camera.farClip : camera.nearClip));
    }
    return corners;
}

/// The pieces of the ground last cut. The ground of a map comes again at each visit, an unedited copy of the same
/// mesh, and cutting it anew took a fortieth of a robot's hour; the ground of one map is kept, which the next visit
/// mostly finds.
struct CutGround {
    std::uint64_t revision = 0;
    int columns = 0;
    int rows = 0;
    std::vector<Mesh> pieces;
};

// The returned reference points into the one kept entry, so a later call for another ground or
// grid replaces what it refers to. A caller that needs the pieces for longer has to copy them, as
// CutOwnMesh does.
const std::vector<Mesh>& PiecesOf(const Mesh& ground, int columns, int rows) {
    static CutGround last;
    // Revision 0 can't tell one mesh from another, so such a ground is cut again at each call,
    // even when the kept entry also has revision 0.
    if (ground.Revision() == 0 || last.revision != ground.Revision() || last.columns != columns || last.rows != rows)
        last = {ground.Revision(), columns, rows, SplitIntoPieces(ground, columns, rows)};
    return last.pieces;
}

}

void TerrainChunks::Describe(Description<TerrainChunks>& d) {
    d.Field("terrainChunks", &TerrainChunks::terrainChunks);
    d.Field("lowQualityTerrainMat", &TerrainChunks::lowQualityTerrainMat);
    d.Field("chunkExtraHeight", &TerrainChunks::chunkExtraHeight);
    d.Field("mapCamera", &TerrainChunks::mapCamera);
    d.Field("waterPlane", &TerrainChunks::waterPlane);
    d.Field("coveredBy", &TerrainChunks::coveredBy);
    d.Field("pieceColumns", &TerrainChunks::pieceColumns);
    d.Field("pieceRows", &TerrainChunks::pieceRows);
}

// Errs towards visible: a true result means a plane separates the box from the view, while false
// may still be returned for a box that is just outside. Drawing a piece too many costs a little
// time, but dropping one that shows would leave a hole in the ground.
bool TerrainChunks::IsOutside(const Bounds& box, const std::array<Vec4, 6>& planes,
                              const std::array<Vec3, 8>& corners) {
    const Vec3 min = box.Min(), max = box.Max();
    for (const Vec4& plane : planes) {
        bool allBehind = true;
        for (int i = 0; i < 8 && allBehind; i++) {
            // The bits of the index pick the larger or smaller bound on each axis. One corner in
            // front of the plane is enough to end the inner loop and move on to the next plane.
            const Vec3 corner(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z);
            allBehind = glm::dot(Vec3(plane), corner) + plane.w < 0;
        }
        if (allBehind) return true;
    }
    // A large box beside the view can reach across several of the endless planes without touching
    // the view itself, so the test is repeated the other way round. If the box ends at x = 20 and
    // all eight corners of the view have x above 20, it's outside.
    for (int axis = 0; axis < 3; axis++) {
        const auto beyond = [&](auto test) { return std::ranges::all_of(corners, test); };
        if (beyond([&](const Vec3& p) { return p[axis] > max[axis]; })) return true;
        if (beyond([&](const Vec3& p) { return p[axis] < min[axis]; })) return true;
    }
    return false;
}

// Cutting comes before measuring, because the measured lists are built from terrainChunks. Without
// a camera the component switches itself off, and the bake listener then does nothing either,
// since it checks for the camera first.
void TerrainChunks::OnCreate() {
    if (terrainChunks.empty()) CutOwnMesh();
    MeasurePieces();
    MapPathManager::OnNavMeshCollectSurfaces.AddUnique(this, &TerrainChunks::ShowAllForBake);
    if (!mapCamera) {
        Log::Warning("Didn't find map camera, disabling chunk culling..");
        SetEnabled(false);
    }
}

// Fills terrainChunks from the object's own mesh, and runs only when the scene lists no pieces. A
// grid of one square or less leaves the whole mesh as it is.
void TerrainChunks::CutOwnMesh() {
    const Ref<MeshRenderer> whole = GetComponent<MeshRenderer>();
    if (!whole || !whole->mesh || pieceColumns * pieceRows <= 1) return;
    const std::vector<Mesh>& cut = PiecesOf(*whole->mesh, pieceColumns, pieceRows);
    for (size_t i = 0; i < cut.size(); i++) {
        // Squares without triangles get no object, so an index in terrainChunks can differ from
        // the square's index i. The name still tells the square: with 4 columns, i = 6 gives
        // column 2 and row 1.
        if (cut[i].triangles.empty()) continue;
        const Ref<SceneObject> piece = SceneObject::Create(
            fmt::format("{} {} {}", sceneObject->name, i % pieceColumns, i / pieceColumns), sceneObject);
        piece->layer = sceneObject->layer;
        // The vertices of a piece stay in the space of the whole mesh, so the child needs an
        // identity transform for the ground to lie where it lay before.
        piece->transform->SetLocalPosition(Vec3(0));
        piece->transform->SetLocalRotation(Math::NO_ROTATION);
        piece->transform->SetLocalScale(Vec3(1));
        const Ref<MeshRenderer> renderer = piece->AddComponent<MeshRenderer>();
        // The mesh is copied out of the kept entry, so the piece stays whole when PiecesOf later
        // replaces that entry with another ground.
        renderer->mesh = std::make_shared<Mesh>(cut[i]);
        for (int m = 0; m < whole->MaterialCount(); m++) {
            renderer->SetSharedMaterial(whole->SharedMaterial(m), m);
        }
        renderer->castShadows = whole->castShadows;
        renderer->receiveShadows = whole->receiveShadows;
        renderer->color = whole->color;
        terrainChunks.push_back(piece);
    }
    // The collider keeps the whole mesh; only the drawing moves to the pieces.
    if (!terrainChunks.empty()) whole->SetEnabled(false);
}

// Builds two lists with different rules: pieces holds only entries with a mesh renderer and keeps
// their true bounds, while chunkBounds gets one widened box for each entry of terrainChunks, null
// ones included. Cull relies on that and looks up both with the same index.
void TerrainChunks::MeasurePieces() {
    MeasureSheet();
    // The remembered answer of CoversView belongs to the ground as it was measured before, and the
    // camera matrix alone wouldn't show that the ground has changed.
    groundMet.reset();
    pieces.clear();
    for (const Ref<SceneObject>& piece : terrainChunks) {
        const Ref<MeshRenderer> renderer = piece ? piece->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        if (renderer) pieces.push_back({renderer, renderer->WorldBounds()});
    }
    const bool lowQuality = lowQualityTerrainMat && (Platform::IsMobile() || Quality::Level() <= 1);
    const float water = waterPlane ? waterPlane->Position().y : 0;
    for (const Ref<SceneObject>& piece : terrainChunks) {
        const Ref<Renderer> renderer = piece ? piece->GetComponent<Renderer>() : Ref<Renderer>();
        Bounds box =
            renderer ? renderer->WorldBounds() : Bounds{.center = piece ? piece->transform->Position() : Vec3(0)};
        Vec3 min = box.Min(), max = box.Max();
        // Ground below the water level doesn't count towards the box. The inner minimum keeps the
        // box from turning inside out: with water at 2 and a piece from -5 to 1, the bottom rises
        // to 1, not to 2.
        if (waterPlane && min.y < water) min.y = std::min(water, max.y);
        // Children are switched on and off with their piece, so the box must reach up over what
        // stands on the ground, or a tall object would vanish while its top is still in view.
        if (piece && !piece->Children().empty()) max.y += chunkExtraHeight;
        chunkBounds.push_back(Bounds::FromMinMax(min - CULL_MARGIN, max + CULL_MARGIN));
        if (lowQuality && renderer) renderer->SetSharedMaterial(lowQualityTerrainMat);
    }
}

// Reuses the last measurement when each piece has the same mesh revision and the same world
// matrix, in the same order. The matrix has to be part of the comparison because the rectangle,
// the heights and the floors are all in world space.
void TerrainChunks::MeasureSheet() {
    // The same ground comes again at each visit of a map, in unedited copies of the same pieces where they lay.
    static struct {
        std::vector<std::pair<std::uint64_t, Mat4>> pieces;
        std::optional<Rect> sheet;
        float lowest = 0;
        float highest = 0;
        std::vector<float> floors;
    } last;
    std::vector<std::pair<std::uint64_t, Mat4>> pieces;
    for (const Ref<SceneObject>& piece : terrainChunks) {
        const Ref<MeshRenderer> renderer = piece ? piece->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        const std::uint64_t revision = renderer && renderer->mesh ? renderer->mesh->Revision() : 0;
        pieces.emplace_back(revision, piece ? piece->transform->LocalToWorld() : Mat4(1));
    }
    // A single piece without a mesh or with revision 0 makes the ground unrecognisable, so the
    // result is then neither looked up nor kept.
    const bool known =
        !pieces.empty() && std::ranges::none_of(pieces, [](const auto& piece) { return piece.first == 0; });
    if (known && pieces == last.pieces) {
        sheet = last.sheet;
        lowest = last.lowest;
        highest = last.highest;
        floors = last.floors;
        return;
    }
    MeasureSheetAnew();
    // An empty sheet is kept too, so a ground that has failed the measurement isn't measured again
    // at its next visit.
    if (known) last = {std::move(pieces), sheet, lowest, highest, floors};
}

// Finds out whether the pieces together form one gapless sheet over a rectangle in x and z. The
// sheet is cleared first and set only after all checks pass, so each early return leaves it empty,
// and CoversView then answers false.
void TerrainChunks::MeasureSheetAnew() {
    sheet.reset();
    floors.clear();
    std::vector<std::array<Vec3, 3>> triangles;
    Vec3 min(Math::INFINITE), max(-Math::INFINITE);
    for (const Ref<SceneObject>& piece : terrainChunks) {
        const Ref<MeshRenderer> renderer = piece ? piece->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        if (!renderer || !renderer->mesh) return;
        const Mesh& mesh = *renderer->mesh;
        const Mat4 toWorld = piece->transform->LocalToWorld();
        for (size_t first = 0; first + 2 < mesh.triangles.size(); first += 3) {
            std::array<Vec3, 3>& corners = triangles.emplace_back();
            for (int corner = 0; corner < 3; corner++) {
                corners[corner] = Vec3(toWorld * Vec4(mesh.vertices[mesh.triangles[first + corner]], 1));
                min = glm::min(min, corners[corner]);
                max = glm::max(max, corners[corner]);
            }
        }
    }
    // One sheet: every triangle turned the same way in x and z, and all of them as large as the rectangle.
    double area = 0;
    int turn = 0;
    for (const auto& [a, b, c] : triangles) {
        // This is twice the signed area of the triangle seen from above: sides of 2 along x and 3
        // along z give 6, so an area of 3. The sign tells which way the triangle is turned, and
        // zero means it stands upright or has no area.
        const double across =
            static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x);
        const int sign = across > 0 ? 1 : across < 0 ? -1 : 0;
        if (sign == 0 || (turn != 0 && sign != turn)) return;
        turn = sign;
        area += std::abs(across) / 2;
    }
    // A hole makes the summed area smaller than the rectangle and an overlap makes it larger. The
    // tolerance grows with the size: for 100 by 100 units, a difference of up to 1 square unit
    // passes as rounding.
    const double rectangle = static_cast<double>(max.x - min.x) * (max.z - min.z);
    if (!(rectangle > 0) || std::abs(area - rectangle) > 1e-4 * rectangle) return;
    // Has to be set before the floors are filled in, because SquareAt works from the sheet's
    // corner and size.
    sheet = Rect::FromMinMax({min.x, min.z}, {max.x, max.z});
    lowest = min.y;
    highest = max.y;
    // A triangle is nowhere lower than its lowest corner, within the squares that its box reaches.
    floors.assign(FLOOR_GRID * FLOOR_GRID, Math::INFINITE);
    for (const auto& [a, b, c] : triangles) {
        // The triangle's whole box in x and z is marked, including squares the triangle itself
        // misses. That can only make a floor lower than the real ground, which errs on the
        // cautious side for GroundMeetsEveryRay.
        const glm::ivec2 first = SquareAt({std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z})});
        const glm::ivec2 last = SquareAt({std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
        for (int z = first.y; z <= last.y; z++)
            for (int x = first.x; x <= last.x; x++)
                floors[z * FLOOR_GRID + x] = std::min(floors[z * FLOOR_GRID + x], std::min({a.y, b.y, c.y}));
    }
}

// Needs a sheet with a size above zero. A place on the far edge comes out as FLOOR_GRID, one past
// the last square, and the clamp brings it back; places beyond the sheet land in the nearest edge
// square.
glm::ivec2 TerrainChunks::SquareAt(Vec2 place) const {
    const Vec2 square = glm::floor((place - sheet->Min()) / sheet->Size() * static_cast<float>(FLOOR_GRID));
    return glm::clamp(glm::ivec2(square), 0, FLOOR_GRID - 1);
}

// Tells whether opaque ground fills every pixel of the view, and answers false wherever that can't
// be shown. The state of the pieces and their materials is checked at each call, because it can
// change while the camera stands still; only the costlier ray test is remembered.
bool TerrainChunks::CoversView() const {
    if (!sheet || !mapCamera || mapCamera->orthographic || mapCamera->draws) return false;
    const Camera& camera = *mapCamera;
    const Frustum frustum = camera.ViewFrustum();
    for (const auto& [renderer, bounds, covered] : pieces) {
        // Covered pieces have to be skipped here, since Cull switches them off and the next check
        // would otherwise take them for missing ground. Pieces outside the view can't leave a gap
        // in it.
        if (!renderer || covered || !frustum.Touches(bounds)) continue;
        if (!renderer->IsActiveAndEnabled() || !camera.cullingMask.Contains(renderer->sceneObject->layer)) return false;
        for (int m = 0; m < renderer->MaterialCount(); m++) {
            const std::shared_ptr<Material> material = renderer->SharedMaterial(m);
            if (!material || material->blend != BlendMode::Opaque || !material->depthTest ||
                material->GetFloat("_SliceAmount") > 0 || (renderer->color * material->ShownColor()).a < 1) {
                return false;
            }
        }
    }
    const Mat4 worldToClip = camera.ProjectionMatrix() * camera.ViewMatrix();
    // The ray test depends only on the camera and the measured sheet, so its answer holds for as
    // long as the combined matrix is exactly the same. MeasurePieces clears it when the ground is
    // measured again.
    if (!groundMet || groundMet->first != worldToClip) groundMet = {worldToClip, GroundMeetsEveryRay(camera)};
    return groundMet->second;
}

// Shows that each ray of the view starts above the ground and ends at or below it while still over
// the sheet. As the sheet has no gaps, the ray must cross it somewhere between. False means only
// that this couldn't be shown.
bool TerrainChunks::GroundMeetsEveryRay(const Camera& camera) const {
    // Inside the rectangle by a margin, so that no rounding at its edge can leave a pixel uncovered.
    constexpr float MARGIN = 0.5f;
    const Rect inside = Rect::FromMinMax(sheet->Min() + MARGIN, sheet->Max() - MARGIN);
    const Vec3 eye = camera.transform->Position();
    // The eye must be above the highest point, or a ray could start beneath the ground.
    if (!inside.Contains({eye.x, eye.z}) || !(eye.y > highest)) return false;
    // Steps of one unit along the view's depth, through the corners of a grid over the view.
    constexpr int TILES = 8;
    std::array<Vec3, (TILES + 1) * (TILES + 1)> steps;
    for (int i = 0; i < std::ssize(steps); i++) {
        const Vec2 at = Vec2(i % (TILES + 1), i / (TILES + 1)) / static_cast<float>(TILES);
        // Subtracting the eye from a point at depth 1 gives a step whose multiple by d lies at
        // depth d, so the depths found below can be compared directly with the clip planes.
        steps[i] = camera.ViewportToWorldPoint(Vec3(at, 1)) - eye;
        // A ray that is level or rises might never meet the ground. Ground nearer than the near
        // plane would be cut away, so even the highest level must lie beyond it: an eye at 20, a
        // highest point of 4 and a step of -0.5 give a depth of 32.
        if (!(steps[i].y < 0 && (eye.y - highest) / -steps[i].y > camera.nearClip)) return false;
    }
    // For each tile of the grid, a level low enough to lie under the ground where the rays through its corners reach
    // it, and high enough for them to reach it within the rectangle: a view may look over a valley in its middle at
    // the hills along the map's edge.
    const auto reachesGround = [&](std::array<const Vec3*, 4> corners) {
        for (int step = 0; step <= 8; step++) {
            // Tries levels from the highest point down to the lowest in eight equal steps; for
            // ground between 2 and 10 these are 10, 9, 8 and so on to 2.
            const float level = highest - (highest - lowest) * static_cast<float>(step) / 8;
            Vec2 low(Math::INFINITE), high(-Math::INFINITE);
            bool within = true;
            for (const Vec3* along : corners) {
                const float depth = (eye.y - level) / -along->y;
                const Vec3 end = eye + *along * depth;
                within = within && depth < camera.farClip && inside.Contains({end.x, end.z});
                // The four ends span a box that holds the ends of all rays within the tile, so
                // checking the squares under that box covers the rays between the corners too.
                low = glm::min(low, Vec2(end.x, end.z));
                high = glm::max(high, Vec2(end.x, end.z));
            }
            if (!within) continue;
            const glm::ivec2 first = SquareAt(low), last = SquareAt(high);
            float floor = Math::INFINITE;
            for (int z = first.y; z <= last.y; z++)
                for (int x = first.x; x <= last.x; x++)
                    floor = std::min(floor, floors[z * FLOOR_GRID + x]);
            // The ground under the whole box is at or above the level that the rays have reached
            // there. With a level of 5, a floor of 5.5 passes, while a floor of 4 sends the search
            // on to a lower level.
            if (floor >= level) return true;
        }
        return false;
    };
    for (int row = 0; row < TILES; row++)
        for (int column = 0; column < TILES; column++) {
            // A row of the grid has TILES + 1 corners, which is 9. The tile in row 1, column 2
            // starts at corner 11 and uses 11, 12, 20 and 21.
            const Vec3* corner = &steps[row * (TILES + 1) + column];
            if (!reachesGround({corner, corner + 1, corner + TILES + 1, corner + TILES + 2})) return false;
        }
    return true;
}

void TerrainChunks::OnStart() {
    KeepCollidersApart();
    MeasureCover();
}

// Marks what lies wholly beneath the box of coveredBy: within it in x and z, and with a top no
// higher than its top. The true bounds are used, not the widened ones, so the margin can't keep a
// hidden piece from counting. Without coveredBy, coveredChunks stays empty.
void TerrainChunks::MeasureCover() {
    if (!coveredBy) return;
    const Bounds floor = coveredBy->WorldBounds();
    const auto under = [&](const Bounds& box) {
        return box.Min().x >= floor.Min().x && box.Max().x <= floor.Max().x && box.Min().z >= floor.Min().z &&
               box.Max().z <= floor.Max().z && box.Max().y <= floor.Max().y;
    };
    for (Piece& piece : pieces)
        piece.covered = under(piece.bounds);
    coveredChunks.assign(terrainChunks.size(), false);
    for (size_t i = 0; i < terrainChunks.size(); i++) {
        const Ref<MeshRenderer> renderer =
            terrainChunks[i] ? terrainChunks[i]->GetComponent<MeshRenderer>() : Ref<MeshRenderer>();
        coveredChunks[i] = renderer && under(renderer->WorldBounds());
    }
}

// Moves the first mesh collider of each piece to an object of its own beside the pieces. Cull
// switches whole pieces off, and a collider left on one would go with it, so rays and physics
// would miss the ground outside the view. Pieces cut by CutOwnMesh get no collider here, because
// the whole mesh keeps its own.
void TerrainChunks::KeepCollidersApart() {
    const Ref<SceneObject> holder = SceneObject::Create("_TerrainColliders_", sceneObject);
    holder->layer = Layers::Index("Terrain");
    holder->transform->SetLocalPosition(Vec3(0));
    holder->transform->SetLocalScale(Vec3(1));
    for (const Ref<SceneObject>& piece : terrainChunks) {
        if (!piece) continue;
        for (const Ref<MeshCollider>& original : piece->GetComponentsInChildren<MeshCollider>(Inactive::Include)) {
            const Ref<SceneObject> kept = SceneObject::Create(piece->name, holder);
            kept->layer = holder->layer;
            kept->transform->SetPosition(piece->transform->Position());
            kept->transform->SetRotation(piece->transform->Rotation());
            kept->transform->SetLocalScale(piece->transform->LocalScale());
            const Ref<MeshCollider> collider = kept->AddComponent<MeshCollider>();
            collider->mesh = original->mesh;
            collider->convex = original->convex;
            collider->isTrigger = original->isTrigger;
            Destroy(original);
            break;
        }
    }
}

// Distance and angle are measured from the camera's place at the last sorting, not from the last
// frame, so a slow drift adds up: two steps of 0.3 in one direction do nothing at the first and
// sort at the second, at 0.6.
void TerrainChunks::OnLateUpdate() {
    if (!mapCamera) return;
    const Vec3 position = mapCamera->transform->Position();
    const Quat rotation = mapCamera->transform->Rotation();
    const bool turned = glm::degrees(Math::Angle(rotation, lastCameraRotation)) >= RECULL_DEGREES;
    if (glm::distance(position, lastCameraPos) < RECULL_DISTANCE && !turned) return;
    lastCameraPos = position;
    lastCameraRotation = rotation;
    if (terrainChunks.size() <= 1) return;
    Cull();
}

// While surfaces are being collected, all pieces are active, covered ones included, so that the
// bake isn't limited to what the camera happens to see. The call with false sorts them again at
// once, without waiting for the camera to move.
void TerrainChunks::ShowAllForBake(bool collecting) {
    if (!mapCamera || terrainChunks.size() <= 1) return;
    if (!collecting) return Cull();
    for (const Ref<SceneObject>& piece : terrainChunks)
        if (piece) piece->SetActive(true);
}

void TerrainChunks::Cull() {
    const std::array<Vec4, 6> planes = mapCamera->ViewFrustum().planes;
    const std::array<Vec3, 8> corners = ViewCorners(*mapCamera);
    for (size_t i = 0; i < terrainChunks.size(); i++) {
        if (!terrainChunks[i]) continue;
        // The size check is needed because coveredChunks is empty until MeasureCover has run, and
        // stays so when nothing covers the ground.
        const bool covered = i < coveredChunks.size() && coveredChunks[i];
        terrainChunks[i]->SetActive(!covered && !IsOutside(chunkBounds[i], planes, corners));
    }
}
WENDRA_COMPONENT(PointsCounter);

void MapBillboard::Describe(Description<MapBillboard>& d) {
    d.Field("billboard", &MapBillboard::billboard);
    d.Field("autoRotated", &MapBillboard::autoRotated);
    d.Field("autoRotationSpeed", &MapBillboard::autoRotationSpeed);
    d.Field("cullingRadius", &MapBillboard::cullingRadius);
    d.Field("shadow", &MapBillboard::shadow);
    d.Field("terrainLayer", &MapBillboard::terrainLayer);
    d.Field("shadowOffset", &MapBillboard::shadowOffset);
}

// A random head start keeps billboards with the same speed from turning in step.
void MapBillboard::OnCreate() {
    if (autoRotated)
        autoRotated->SetLocalRotation(autoRotated->LocalRotation() * Math::Euler(autoRotationSpeed * Random::Value()));
}

// Registers as OnEnable does, for the case that no manager existed yet when this was enabled. The
// manager ignores a second registration.
void MapBillboard::OnStart() {
    if (MapBillboardManager* manager = MapBillboardManager::Instance()) manager->RegisterBillboard(this);
    if (shadow) LayShadow();
}

// Lays the shadow from a probe that starts 3 units up. If any ray of the probe misses, as at the
// edge of the ground, the shadow is switched off instead of hanging over it. The rotation points
// the shadow's forward axis along the normal, so its plane lies flat on the slope.
void MapBillboard::LayShadow() {
    const PlaceOnTerrain::Placement ground =
        PlaceOnTerrain::GetTerrainPlacement(transform->Position() + Vec3(0, 3, 0), terrainLayer, 0.5f);
    shadow->SetEnabled(ground.found);
    if (!ground.found) return;
    shadow->transform->SetPosition(ground.point + ground.normal * shadowOffset);
    shadow->transform->SetRotation(Math::LookRotation(ground.normal, transform->Forward()));
}

void MapBillboard::OnEnable() {
    if (MapBillboardManager* manager = MapBillboardManager::Instance()) manager->RegisterBillboard(this);
}

void MapBillboard::OnDisable() {
    if (MapBillboardManager* manager = MapBillboardManager::Instance()) manager->UnregisterBillboard(this);
}

void MapBillboard::OnLateUpdate() {
    // With a manager, it turns only the billboards that can be seen.
    if (MapBillboardManager::HasInstance()) return;
    if (const Ref<Camera> camera = Camera::Main()) Face(camera->transform->Forward(), Time::deltaTime);
}

// The billboard takes the camera's direction, not the direction towards the camera's position, so
// all billboards stand parallel to the screen. Zero seconds turns it to the camera without moving
// the automatic rotation on.
void MapBillboard::Face(Vec3 cameraForward, float seconds) {
    if (billboard) billboard->SetRotation(Math::LookRotation(cameraForward));
    if (autoRotated)
        autoRotated->SetLocalRotation(autoRotated->LocalRotation() * Math::Euler(autoRotationSpeed * seconds));
}

// Hiding notes exactly the renderers it switches off, and showing switches only those on again. A
// renderer that something else had disabled therefore stays disabled.
void MapBillboard::IsVisible(bool visible) {
    if (visible == _isVisible) return;
    _isVisible = visible;
    if (visible) {
        for (const Ref<Renderer>& renderer : std::exchange(hiddenRenderers, {}))
            if (renderer) renderer->SetEnabled(true);
        return;
    }
    // Only the drawing stops: what the parts carry, such as the state of an animation, goes on as before.
    for (const Ref<Transform>& part : {billboard, shadow ? shadow->transform : Ref<Transform>()}) {
        if (!part) continue;
        for (const Ref<Renderer>& renderer : part->GetComponentsInChildren<Renderer>(Inactive::Include)) {
            if (!renderer->Enabled()) continue;
            renderer->SetEnabled(false);
            hiddenRenderers.push_back(renderer);
        }
    }
}

void MapBillboardManager::Describe(Description<MapBillboardManager>& d) {
    // After the camera, which it looks for when it is created.
    d.Priority(-900);
}

void MapBillboardManager::OnCreate() {
    instance = Ref<MapBillboardManager>(this);
    mainCam = Camera::Main();
    if (!mainCam) {
        Log::Error("Couldn't find main camera for billboards!");
        SetEnabled(false);
        return;
    }
    cullingGroup = std::make_unique<SphereVisibility>(mainCam);
    cullingGroup->onStateChanged = Bind(this, &MapBillboardManager::OnStateChanged);
}

// The shared instance is cleared only if it's still this one, so destroying an old manager doesn't
// remove a newer one.
void MapBillboardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    cullingGroup.reset();
}

void MapBillboardManager::RegisterBillboard(MapBillboard* billboard) {
    if (std::ranges::find(billboards, billboard, &Ref<MapBillboard>::Get) != billboards.end()) return;
    // Face would turn the whole object here, and with it its children. This is only logged; the
    // billboard is registered all the same.
    if (billboard->billboard == billboard->transform)
        Log::Warning("Billboard target cannot be in the same transform as the billboard script: {}",
                     billboard->sceneObject->name);
    billboards.emplace_back(billboard);
    rebuildCulling = true;
    // Faces the camera at once, so that the billboard isn't seen at its old angle before the next
    // late update.
    if (mainCam) billboard->Face(mainCam->transform->Forward(), 0);
}

// Drops references to destroyed billboards on the way. Each removal shifts the indices behind it,
// and spheres are matched to billboards by index, so the spheres have to be rebuilt.
void MapBillboardManager::UnregisterBillboard(MapBillboard* billboard) {
    if (std::erase_if(billboards, [&](const Ref<MapBillboard>& b) { return b.Get() == billboard || !b; }) > 0)
        rebuildCulling = true;
}

// Rebuilding comes before following, because the latter takes sphere i to belong to billboard i,
// which holds only once pending changes to the list are worked in.
void MapBillboardManager::OnLateUpdate() {
    if (!mainCam || !cullingGroup) return;
    if (rebuildCulling) Rebuild();
    FollowMovedBillboards();
    const Vec3 forward = mainCam->transform->Forward();
    for (const Ref<MapBillboard>& billboard : billboards)
        if (billboard && billboard->IsVisible()) billboard->Face(forward, Time::deltaTime);
}

void MapBillboardManager::Rebuild() {
    rebuildCulling = false;
    std::erase_if(billboards, [](const Ref<MapBillboard>& b) { return !b; });
    const size_t count = billboards.size();
    // The buffer grows to a power of two, at least 64, and doesn't shrink here: 70 billboards make
    // it 128. Only the first count spheres are handed on, so leftover ones aren't tested.
    if (cullingSpheres.size() < count) cullingSpheres.resize(std::max<size_t>(64, std::bit_ceil(count)));
    for (size_t i = 0; i < count; i++)
        cullingSpheres[i] = {billboards[i]->transform->Position(), billboards[i]->cullingRadius};
    billboardCount = static_cast<int>(count);
    cullingGroup->SetBoundingSpheres(std::span(cullingSpheres).first(count));
    StartRoutine(ShowAfterTwoFrames());
}

void MapBillboardManager::FollowMovedBillboards() {
    for (int i = 0; i < billboardCount && i < std::ssize(billboards); i++) {
        if (!billboards[i]) continue;
        const Vec3 position = billboards[i]->transform->Position();
        // The limit is a squared distance, so it stands for 0.1 units. A move of 0.05 is ignored,
        // but the sphere keeps its old place, and the next small moves add to it until it follows.
        if (Math::SqrMagnitude(position - cullingSpheres[i].position) < 0.01f) continue;
        cullingSpheres[i].position = position;
        cullingGroup->SetBoundingSphere(i, cullingSpheres[i]);
    }
}

// Applies the current state to each live billboard, so that one whose state doesn't change after
// the rebuild gets its right visibility as well.
Routine MapBillboardManager::ShowAfterTwoFrames() {
    co_await NextFrame();
    co_await NextFrame();
    for (int i = 0; i < std::ssize(billboards); i++)
        if (billboards[i]) billboards[i]->IsVisible(cullingGroup->IsVisible(i));
}

void MapBillboardManager::OnStateChanged(const SphereVisibilityChange& change) {
    // The list may have become shorter since the spheres were last set, so an index can point past
    // its end.
    if (change.index >= std::ssize(billboards) || !billboards[change.index]) return;
    MapBillboard& billboard = *billboards[change.index];
    billboard.IsVisible(change.isVisible);
    // Hidden billboards aren't turned in the late update, so the angle is out of date when one
    // comes back into view.
    if (change.isVisible && mainCam) billboard.Face(mainCam->transform->Forward(), 0);
}

void PlaceOnTerrain::Describe(Description<PlaceOnTerrain>& d) {
    d.Field("offset", &PlaceOnTerrain::offset);
    d.Field("terrainLayer", &PlaceOnTerrain::terrainLayer);
    d.Field("runtime", &PlaceOnTerrain::runtime);
    d.Field("Align", &PlaceOnTerrain::Align);
    d.Field("normalSampleArea", &PlaceOnTerrain::normalSampleArea);
    d.Field("forceUpright", &PlaceOnTerrain::forceUpright);
    d.Field("rayStart", &PlaceOnTerrain::rayStart);
    d.Field("aligned", &PlaceOnTerrain::aligned);
}

// Casts nine rays down, in a square of three by three around the start, each 100 units long. The
// middle ray gives the point and the layer, and the sum of all normals gives an average that evens
// out small bumps. A single miss makes found false and the normal straight up.
PlaceOnTerrain::Placement PlaceOnTerrain::GetTerrainPlacement(Vec3 start, LayerMask mask, float spacing) {
    Placement placement{.point = start};
    Vec3 normals{0};
    bool missed = false;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const Vec3 from = start + Vec3(static_cast<float>(dx) * spacing, 0, static_cast<float>(dz) * spacing);
            const std::optional<RaycastHit> hit = Physics::Raycast({from, Math::DOWN}, 100, mask);
            if (!hit) {
                // The loop goes on after a miss, so the point can still come from the middle ray;
                // a caller that needs ground on all sides has to check found.
                missed = true;
                continue;
            }
            normals += hit->normal;
            if (dx == 0 && dz == 0) {
                placement.point = hit->point;
                placement.layer = hit->collider->sceneObject->layer;
            }
        }
    placement.found = !missed;
    placement.normal = missed ? Math::UP : Math::Normalized(normals);
    return placement;
}

// The ray starts 5 above the position and is 50 long, so it finds ground down to 45 below it.
// Without a hit the position comes back unchanged, and the offset isn't added either.
Vec3 PlaceOnTerrain::SpawnPoint(Vec3 position, const SceneObject& original) {
    const std::optional<RaycastHit> hit =
        Physics::Raycast({position + Vec3(0, 5, 0), Math::DOWN}, 50, LayerMask::Only(Layers::Index("Terrain")));
    if (!hit) return position;
    const Ref<PlaceOnTerrain> placement = original.GetComponent<PlaceOnTerrain>();
    return placement ? hit->point + placement->offset : hit->point;
}

// With runtime set, the object is placed again whenever its transform has changed; otherwise it's
// placed only until it has been aligned once, and not at all without Align.
void PlaceOnTerrain::OnUpdate() {
    if (!runtime && (!Align || aligned)) return;
    if (placedVersion == transform->Version()) return;
    Place();
    // Read after Place, because Place changes the transform itself and would otherwise set off
    // another placement in the next frame. After a miss the version is noted too, so the next
    // attempt waits until the object moves.
    placedVersion = transform->Version();
}

void PlaceOnTerrain::Place() {
    const Placement ground = GetTerrainPlacement(transform->Position() + rayStart, terrainLayer, normalSampleArea);
    if (!ground.found) return;
    transform->SetPosition(ground.point + offset);
    if (!Align) return;
    // Blends between the slope and straight up. With forceUpright 0.5 and a normal of (0.6, 0.8,
    // 0), the sum is (0.3, 0.9, 0), which normalises to about (0.32, 0.95, 0).
    const Vec3 up = forceUpright > 0 ? Math::Normalized(forceUpright * Math::UP + (1 - forceUpright) * ground.normal)
                                     : ground.normal;
    // Adds the turn from the present up direction to the wanted one on top of the present
    // rotation, so the object tilts with the slope instead of being given a new heading.
    transform->SetRotation(Math::FromToRotation(transform->Up(), up) * transform->Rotation());
    aligned = true;
}

void PointsCounter::Describe(Description<PointsCounter>& d) {
    d.Field("sound", &PointsCounter::sound);
    d.Field("text", &PointsCounter::text);
}

int PointsCounter::StoredScore() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress()->GetSetting<int32_t>(ProgressID::score, 0) : 0;
}

// The search includes inactive objects because the counter switches itself off once it has slid
// away. With no counter in the scene the points go straight into the stored score; with collecting
// turned off they are dropped.
void PointsCounter::Increase(int points) {
    if (!GameSettings::adventureMapSettings.collectPoints) return;
    if (!counter) counter = FindComponent<PointsCounter>(Inactive::Include);
    if (counter) {
        counter->IncreaseA(points);
        return;
    }
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->SetSetting(ProgressID::score, StoredScore() + points);
}

// The new score is stored at once and only the display counts up to it. The former target is kept
// as the starting point for the sound's rise.
void PointsCounter::IncreaseA(int points) {
    sceneObject->SetActive(true);
    const int score = StoredScore();
    numberVelocity = 0;
    valueBeforeLastIncrease = visibleValueTarget;
    visibleValueTarget = score + points;
    if (const Shared<Player>& player = PlayerHandler::CurrentPlayer())
        player->progress()->SetSetting(ProgressID::score, score + points);
}

void PointsCounter::OnStart() {
    counter = Ref<PointsCounter>(this);
    // All three values start equal, so the stored score appears without being counted up.
    visibleValue = static_cast<float>(visibleValueTarget = visibleValueLastInt = StoredScore());
    if (text) text->text = std::to_string(visibleValueLastInt);
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    yValueWhenVisible = rect->AnchoredPosition().y;
    // The hidden place is the visible height with its sign reversed: a panel shown at -40 waits at
    // 40.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -yValueWhenVisible});
}

void PointsCounter::OnUpdate() {
    const float dt = Time::unscaledDeltaTime;
    // While the number is more than 2 behind, the timer is held at 1; then it runs down, so the
    // panel stays for about a second after the counting is nearly done. Unscaled time keeps this
    // going when game time is slowed or stopped.
    if (visibleValue < static_cast<float>(visibleValueTarget) - 2)
        visibleTimer = 1;
    else
        visibleTimer -= dt;
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    const float goal = visibleTimer > 0 ? yValueWhenVisible : -yValueWhenVisible;
    Vec2 position = rect->AnchoredPosition();
    // This is a squared distance, so the limits below stand for roots: 1 for 1 unit, 1000 for
    // about 32 units and 100 for 10 units.
    const float heightGap = (position.y - goal) * (position.y - goal);
    if (heightGap > 1) {
        position = Math::SmoothDamp(position, Vec2(position.x, goal), textVelocity, 0.1f, dt, 1000);
        rect->SetAnchoredPosition(position);
    }
    // The number starts to count only when the panel is nearly in place, so the player doesn't
    // miss the start of it.
    if (heightGap < 1000) {
        if (visibleValue < static_cast<float>(visibleValueTarget) - 0.1f)
            visibleValue =
                Math::SmoothDamp(visibleValue, static_cast<float>(visibleValueTarget), numberVelocity, 1, dt);
        else
            visibleValue = static_cast<float>(visibleValueTarget);
        const int shown = static_cast<int>(std::ceil(visibleValue));
        if (shown != visibleValueLastInt) {
            visibleValueLastInt = shown;
            if (text) text->text = std::to_string(shown);
            // At least 1, so that the division below can't be by zero. From 100 to 110, the value
            // passed with the sound at 105 is 0.95, on its way from 0.9 to 1.
            const float span = static_cast<float>(std::max(1, visibleValueTarget - valueBeforeLastIncrease));
            if (sound && SoundEngine::HasInstance())
                SoundEngine::Instance()->Play(sound, 1,
                                              0.9f + 0.1f * static_cast<float>(shown - valueBeforeLastIncrease) / span);
        }
    }
    if (heightGap < 100 && visibleTimer <= 0) sceneObject->SetActive(false);
}

void RandomAngle::Describe(Description<RandomAngle>& d) {
    d.Base<SaveableScript>();
    d.Field("rotated", &RandomAngle::rotated);
}

// Enabling can happen many times, but the angle is drawn only once: the flag is saved with the
// object and keeps a restored one from being turned anew. Only the angle about y changes.
void RandomAngle::OnEnable() {
    if (rotated) return;
    const Vec3 angles = transform->LocalEulerAngles();
    transform->SetLocalEulerAngles({angles.x, static_cast<float>(Random::Range(0, 360)), angles.z});
    rotated = true;
}

std::optional<Bytes> RandomAngle::SerializeBytes() {
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteByte(rotated ? 1 : 0);
    return writer.bytes;
}

// Reads in the order that SerializeBytes writes: a number that is skipped, then the flag. The flag
// is assigned only after both reads succeed, so data that is too short leaves it as it was.
void RandomAngle::DeserializeBytes(ByteSpan bytes) {
    try {
        ByteReader reader(bytes);
        reader.ReadInt32();
        rotated = reader.ReadByte() == 1;
    } catch (const std::exception& exception) {
        Log::Error("Couldn't read the random angle of {}: {}", sceneObject->name, exception.what());
    }
}

void AppearEffect::Describe(Description<AppearEffect>& d) {
    d.Base<SaveableScript>();
    d.Field("appearParticlesTemplate", &AppearEffect::appearParticlesTemplate);
    d.Field("appearSound", &AppearEffect::appearSound);
    d.Field("additionalSounds", &AppearEffect::additionalSounds);
    d.Field("playOnStart", &AppearEffect::playOnStart);
    d.Field("destroyAfterSeconds", &AppearEffect::destroyAfterSeconds);
    d.Field("effectOffset", &AppearEffect::effectOffset);
    d.Field("scaleTweenTransform", &AppearEffect::scaleTweenTransform);
    d.Field("scaleTweenDuration", &AppearEffect::scaleTweenDuration);
    d.Operation("PlayEffect", &AppearEffect::PlayEffect);
    d.Operation("ResetAppear", &AppearEffect::ResetAppear);
}

void AppearEffect::OnStart() {
    if (playOnStart) PlayEffect(false);
}

void AppearEffect::OnDestroy() {
    // An id of 0 means that no tween was started. A running one is stopped so that it doesn't
    // outlive this component.
    if (scaleTweenID != 0) Tween{scaleTweenID}.Stop();
}

// Plays at most once while appearAnimPlayed stays set. Exceptions end here in the log, so a
// failing effect doesn't disturb whoever triggered it.
void AppearEffect::PlayEffect(bool reverse) {
    if (appearAnimPlayed) return;
    try {
        Play(reverse);
    } catch (const std::exception& exception) {
        Log::Error("Error in {}: {}", sceneObject->name, exception.what());
    }
}

void AppearEffect::Play(bool reverse) {
    const AvatarNavigator* navigator = AvatarNavigator::Instance();
    const Vec3 at = transform->Position();
    // The limits are squared: particles within 30 units of the figure, sounds within 20. Without a
    // navigator the distance counts as 0, so particles still play, but the sounds need one. If
    // nothing plays and there is nothing to scale, the effect stays unplayed and a later call can
    // try again.
    const float distanceSquared = navigator ? Math::SqrMagnitude(navigator->transform->Position() - at) : 0;
    if (appearParticlesTemplate && distanceSquared <= 900) {
        Destroy(Clone(appearParticlesTemplate, at + effectOffset, Math::NO_ROTATION), destroyAfterSeconds);
        appearAnimPlayed = true;
    }
    if (appearSound && navigator && distanceSquared <= 400 && SoundEngine::HasInstance()) {
        SoundEngine::Instance()->Play3D(appearSound, sceneObject);
        for (const AudioClipPtr& sound : additionalSounds)
            if (sound) SoundEngine::Instance()->Play3D(sound, sceneObject);
        appearAnimPlayed = true;
    }
    if (!scaleTweenTransform) return;
    if (reverse) {
        scaleTweenID = TweenScale(scaleTweenTransform, Vec3(0.01f), scaleTweenDuration).Ease(Ease::BackOut).id;
    } else {
        // The full size has to be read before the transform is shrunk, or the object would grow
        // only to 0.01.
        const Vec3 full = scaleTweenTransform->LocalScale();
        // The callback holds its own reference and doesn't use this component. It checks that the
        // transform still exists and then sets the exact full size.
        const Ref<Transform> grown = scaleTweenTransform;
        scaleTweenTransform->SetLocalScale(Vec3(0.01f));
        scaleTweenID = TweenScale(scaleTweenTransform, full, scaleTweenDuration)
                           .Ease(Ease::BackOut)
                           .OnComplete([grown, full] {
                               if (grown) grown->SetLocalScale(full);
                           })
                           .id;
    }
    appearAnimPlayed = true;
}

void AlignedBlobShadow::Describe(Description<AlignedBlobShadow>& d) {
    d.Field("target", &AlignedBlobShadow::target);
    d.Field("terrainLayer", &AlignedBlobShadow::terrainLayer);
    d.Field("terrainOffset", &AlignedBlobShadow::terrainOffset);
    d.Field("normalSampleArea", &AlignedBlobShadow::normalSampleArea);
    d.Field("updateThreshold", &AlignedBlobShadow::updateThreshold);
}

float AlignedBlobShadow::HeadingOf(const Transform& followed) const {
    return followed.EulerAngles().y;
}

void AlignedBlobShadow::OnStart() {
    if (!target) return;
    transform->SetPosition(target->Position());
    Orient(target->Position(), HeadingOf(*target));
}

// Probing the ground takes nine rays, so it's repeated only after a move beyond updateThreshold or
// a turn of more than 10 degrees. In between, the shadow keeps its last tilt and its last height
// difference to the target. DeltaAngle handles the wrap, so 359 to 1 counts as 2 degrees.
void AlignedBlobShadow::OnLateUpdate() {
    if (!target) return;
    const Vec3 at = target->Position();
    const float heading = HeadingOf(*target);
    if (glm::distance(at, lastOrientPos) > updateThreshold || std::abs(Math::DeltaAngle(heading, lastOrientAngle)) > 10)
        Orient(at, heading);
    else
        transform->SetPosition(at - Vec3(0, lastHeightDiff, 0));
}

// Needs a target, which both callers check. The probe starts 5 units above it, so ground that
// rises a little over the target is still found. Without ground the shadow keeps its former height
// difference.
void AlignedBlobShadow::Orient(Vec3 at, float heading) {
    lastOrientAngle = heading;
    const PlaceOnTerrain::Placement ground =
        PlaceOnTerrain::GetTerrainPlacement(at + Vec3(0, 5, 0), terrainLayer, normalSampleArea);
    if (ground.found) {
        transform->SetPosition(ground.point + ground.normal * terrainOffset);
        transform->SetRotation(Math::LookRotation(ground.normal, target->Forward()));
    } else {
        transform->SetPosition(at - Vec3(0, lastHeightDiff, 0));
    }
    // The target's place, so that the ground is probed again only once it has moved on.
    lastOrientPos = at;
    // Measured from where the shadow has ended up: a target at 5 with the shadow at 4.9 gives 0.1,
    // which the late update subtracts until the next probe.
    lastHeightDiff = at.y - transform->Position().y;
}

}
