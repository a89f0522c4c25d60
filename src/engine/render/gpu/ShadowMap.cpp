#include "engine/render/gpu/ShadowMap.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/gpu/Device.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace WendraGame::gpu {

namespace {

/// How far from where it falls, in texels, a filtered read of the map takes texels.
constexpr float FILTER_REACH = 2;

/// In texels of the shadow map: a caster no larger is taken to reach all of its box, as near as its nearest point.
/// A larger one is followed triangle by triangle: a patch of bushes that is one mesh covers far less than its box.
constexpr float SMALL_CASTER = 16 * 16;
constexpr float MOVING_CASTER = 64 * 64;

/// The map's side grows and shrinks in steps of this ratio, and so stays the same while things merely move.
constexpr float SIDE_STEP = 1.2f;
/// Room for the clear margin at the map's edge.
constexpr float SIDE_MARGIN = 1.08f;
/// The share of the map's side at each edge that every caster keeps clear of, and how far in texels beyond that a
/// caster's shadow reaches: the filtered read and the offset along the surface's normal. So no read at the edge, nor
/// one beyond it that takes the edge's texels, finds a shadow, and the shaders need not fade shadows out there.
constexpr float EDGE_CLEAR = 1.0f / 40;
constexpr float SHADE_TEXELS = 4;

/// The map's depth range grows and shrinks in steps of this share of its side, and so stays the same while things
/// merely move.
constexpr float DEPTH_STEP = 0.05f;

/// In nanoseconds: longer than any map takes to draw.
constexpr GLuint64 DEPTHS_WAIT = 1'000'000'000;

/// The meshes that shade what a camera sees, and the box around them in the light's space.
struct Casters {
    std::vector<const MeshRenderer*> renderers;
    Bounds bounds;
    float floor = 0;
};

const Light* ShadowLight(const Camera& camera) {
    for (const Ref<Light>& light : Light::All()) {
        const bool lightsView = light->cullingMask.bits & camera.cullingMask.bits;
        if (light->type == LightType::Directional && light->shadows && lightsView) return light.Get();
    }
    return nullptr;
}

Bounds ViewInLightSpace(const Camera& camera, float distance, const Mat4& worldToLight) {
    Bounds view{.center = Math::MultiplyPoint(worldToLight, camera.ViewportToWorldPoint({0, 0, camera.nearClip}))};
    for (int corner = 1; corner < 8; corner++) {
        const Vec3 point(corner & 1, corner >> 1 & 1, corner & 4 ? distance : camera.nearClip);
        view.Encapsulate(Math::MultiplyPoint(worldToLight, camera.ViewportToWorldPoint(point)));
    }
    return view;
}

/// The lowest point of what takes shadows in the camera's view, down to which a shadow can fall; none when nothing
/// in view takes shadows.
std::optional<float> LowestReceiver(const Frustum& frustum, LayerMask layers) {
    std::optional<float> lowest;
    for (const Renderer* renderer : Renderer::All()) {
        if (!renderer->receiveShadows || !layers.Contains(renderer->sceneObject->layer)) continue;
        const Bounds bounds = renderer->WorldBounds();
        if (frustum.Touches(bounds)) lowest = std::min(lowest.value_or(Math::INFINITE), bounds.Min().y);
    }
    return lowest;
}

/// Whether the shadow that the box throws along `toGround` down to `floor` can fall into the view.
bool ShadesView(const Bounds& box, Vec3 toGround, float floor, const Frustum& frustum) {
    if (toGround.y >= -1e-3f) return true;
    Bounds swept = box;
    swept.Encapsulate(
        Bounds{.center = box.center + toGround * ((box.Max().y - floor) / -toGround.y), .size = box.size});
    return frustum.Touches(swept);
}

Casters FindCasters(const Camera& camera, const Light& light, const Mat4& worldToLight) {
    const Bounds view = ViewInLightSpace(camera, std::min(light.shadowDistance, camera.farClip), worldToLight);
    const LayerMask layers{camera.cullingMask.bits & light.cullingMask.bits};
    const Frustum frustum = camera.ViewFrustum();
    const std::optional<float> floor = LowestReceiver(frustum, layers);
    Casters casters;
    if (!floor) return casters;
    casters.floor = *floor;
    const Vec3 toGround = light.transform->Forward();
    for (const Renderer* renderer : Renderer::All()) {
        if (!renderer->castShadows || !layers.Contains(renderer->sceneObject->layer)) continue;
        const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer);
        if (!meshRenderer || !meshRenderer->mesh || renderer->Queue() > RenderQueue::LAST_OPAQUE) continue;
        // Only what throws its shadow into the view counts, however far away it is itself.
        if (!ShadesView(renderer->WorldBounds(), toGround, *floor, frustum)) continue;

        const Bounds own = renderer->LocalBounds().Transformed(worldToLight * renderer->transform->LocalToWorld());
        const Vec3 min(glm::max(Vec2(own.Min()), Vec2(view.Min())), own.Min().z);
        const Vec3 max = glm::min(own.Max(), view.Max());
        if (glm::any(glm::greaterThan(min, max))) continue;
        if (casters.renderers.empty()) casters.bounds.center = min;
        casters.bounds.Encapsulate(Bounds::FromMinMax(min, max));
        casters.renderers.push_back(meshRenderer);
    }
    return casters;
}

/// How far the rasteriser may place a corner from where it is found here, in texels: it rounds corners to a 256th of
/// a texel and takes them through the matrices one by one, and a texel's centre is decided by the corners it takes.
constexpr float CORNER_ROUNDING = 1.0f / 64;

/// The indices of those of the mesh's triangles that DrawDepth could draw within `area`, in texels of a map of
/// `size`: those that face away from the light, as far as rounding leaves it in doubt, and reach over the centre of a
/// texel within the area. The others draw no texel there, so the depths come out the same without them. A figure's
/// triangles are mostly smaller than a texel, and most cover no texel's centre.
void TrianglesWithin(const Mesh& mesh, const Mat4& toClip, bool mirrored, int size, const Rect& area,
                     std::vector<std::uint32_t>& chosen) {
    chosen.clear();
    const float half = static_cast<float>(size) / 2;
    const Mat4 toTexels = Math::TRS(Vec3(half, half, 0), Math::NO_ROTATION, Vec3(half, half, 1)) * toClip;
    // The light's view is orthographic, so a corner's place across the map needs no division.
    const Vec4 across(toTexels[0][0], toTexels[1][0], toTexels[2][0], toTexels[3][0]);
    const Vec4 up(toTexels[0][1], toTexels[1][1], toTexels[2][1], toTexels[3][1]);
    std::vector<Vec2> places(mesh.vertices.size());
    for (size_t i = 0; i < places.size(); i++) {
        const Vec4 vertex(mesh.vertices[i], 1);
        places[i] = {glm::dot(across, vertex), glm::dot(up, vertex)};
    }
    // The centres of the area's texels lie half a texel within it.
    const Vec2 first = glm::ceil(area.Min() - 0.5f) + 0.5f, last = glm::floor(area.Max() - 0.5f) + 0.5f;
    for (size_t index = 0; index + 2 < mesh.triangles.size(); index += 3) {
        const std::uint32_t* corners = &mesh.triangles[index];
        if (corners[0] >= places.size() || corners[1] >= places.size() || corners[2] >= places.size()) continue;
        const Vec2 a = places[corners[0]], b = places[corners[1]], c = places[corners[2]];
        const Vec2 low = glm::max(glm::min(a, glm::min(b, c)) - CORNER_ROUNDING, first);
        const Vec2 high = glm::min(glm::max(a, glm::max(b, c)) + CORNER_ROUNDING, last);
        // The first texel centre at or past the low side, against the high side.
        const Vec2 centre = glm::ceil(low - 0.5f) + 0.5f;
        if (centre.x > high.x || centre.y > high.y) continue;
        // Turned towards the light beyond what rounding could turn the other way: culled.
        const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const Vec2 extent = glm::max(a, glm::max(b, c)) - glm::min(a, glm::min(b, c));
        const float doubt = 4 * CORNER_ROUNDING * (extent.x + extent.y + 1);
        if (mirrored ? turn > doubt : turn < -doubt) continue;
        chosen.insert(chosen.end(), corners, corners + 3);
    }
}

/// Draws back faces, which keeps lit surfaces from shading themselves. Within `area` only, in texels, when given.
void DrawDepth(const std::vector<const MeshRenderer*>& casters, const Mat4& worldToClip, int size,
               std::optional<Rect> area = std::nullopt) {
    const DriverScope scope;
    Device& device = Device::Instance();
    for (const GLenum capability : {GL_STENCIL_TEST, GL_BLEND}) {
        glDisable(capability);
    }
    SetEnabled(GL_SCISSOR_TEST, area.has_value());
    if (area) {
        glScissor(static_cast<GLint>(area->x), static_cast<GLint>(area->y), static_cast<GLsizei>(area->width),
                  static_cast<GLsizei>(area->height));
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    device.NoteDrawn();
    Program& program = device.UseProgram(MESH | DEPTH_ONLY);
    program.Set("worldToClip", worldToClip);
    std::vector<std::uint32_t> chosen;
    for (const MeshRenderer* renderer : casters) {
        const Mat4& toWorld = renderer->transform->LocalToWorld();
        const Mesh& mesh = *renderer->PosedMesh();
        // Under a scissor, only what can draw there is sent: a walking figure's thousands of triangles are posed anew
        // each frame, and the rasteriser would take each through its corners and set-up to draw a few texels.
        if (area) {
            TrianglesWithin(mesh, worldToClip * toWorld, IsMirrored(toWorld), size, *area, chosen);
            if (chosen.empty()) continue;
        }
        glFrontFace(IsMirrored(toWorld) ? GL_CW : GL_CCW);
        program.Set("toWorld", toWorld);
        const int available = device.meshes.Bind(mesh);
        if (area && std::ssize(mesh.triangles) <= available) {
            device.meshes.DrawChosen(mesh, chosen);
        } else {
            device.DrawTriangles(0, available);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

/// The texels of a map of `size` that a box, in its clip space, covers, with a texel to spare on every side.
Rect TexelsOf(const Bounds& inClip, int size) {
    const float half = static_cast<float>(size) / 2;
    const Vec2 low = glm::floor((Vec2(inClip.Min()) + 1.0f) * half) - 1.0f;
    const Vec2 high = glm::ceil((Vec2(inClip.Max()) + 1.0f) * half) + 1.0f;
    return Rect::FromMinMax(low, high);
}

/// The smallest rectangle holding both; either may be empty.
Rect Joined(const Rect& a, const Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    return Rect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

/// The squares of the map that the texels touch, clamped to the map.
std::pair<glm::ivec2, glm::ivec2> CellsOf(const Rect& texels, int size) {
    const int cells = size / Shadows::CELL;
    const auto cell = [&](float texel) {
        return texel > 0
                   ? std::min(static_cast<int>(std::min(texel, static_cast<float>(size))) / Shadows::CELL, cells - 1)
                   : 0;
    };
    return {{cell(texels.x), cell(texels.y)}, {cell(texels.Max().x), cell(texels.Max().y)}};
}

/// Depth in clip space to depth in the map, as the depth buffer holds it.
float MapDepth(float clipDepth) {
    return clipDepth * 0.5f + 0.5f;
}

/// The squares of a map of `size` that the texels cover, row by row, each as near as `depth`, in the map.
void CellsCovered(const Rect& texels, float depth, int size, std::vector<std::uint32_t>& cells,
                  std::vector<float>& nearest) {
    if (texels.Max().x < 0 || texels.Max().y < 0 || texels.x >= size || texels.y >= size) return;
    const int across = size / Shadows::CELL;
    const auto [first, last] = CellsOf(texels, size);
    for (int y = first.y; y <= last.y; y++) {
        for (int x = first.x; x <= last.x; x++) {
            cells.push_back(static_cast<std::uint32_t>(y * across + x));
            nearest.push_back(depth);
        }
    }
}

/// The squares of a map of `size` that a caster's triangles reach, each with a texel to spare on every side, as the
/// rasteriser may round a texel's centre either way, and with the least depth of those triangles there. Only the
/// triangles that DrawDepth draws count, those that face away from the light: the half of a bush that lies in the
/// ground shades nothing on it. A long side seen aslant, such as a wall's, reaches only the squares along it, each
/// as near as it comes there, not all those of its box as near as its nearest corner.
void CellsReached(const Mesh& mesh, const Mat4& toClip, bool mirrored, int size, std::vector<std::uint32_t>& cells,
                  std::vector<float>& nearest) {
    const float half = static_cast<float>(size) / 2;
    const Mat4 toTexels = Math::TRS(Vec3(half, half, 0), Math::NO_ROTATION, Vec3(half, half, 1)) * toClip;
    std::vector<Vec3> places(mesh.vertices.size());
    for (size_t i = 0; i < places.size(); i++) {
        places[i] = Vec3(toTexels * Vec4(mesh.vertices[i], 1));
    }
    const int across = size / Shadows::CELL;
    std::vector<float> reached(static_cast<size_t>(across * across), Math::INFINITE);
    for (size_t index = 0; index + 2 < mesh.triangles.size(); index += 3) {
        const std::uint32_t* corners = &mesh.triangles[index];
        if (corners[0] >= places.size() || corners[1] >= places.size() || corners[2] >= places.size()) continue;
        const Vec3 a = places[corners[0]], b = places[corners[1]], c = places[corners[2]];
        const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (mirrored ? turn >= 0 : turn <= 0) continue;
        const Vec2 low = glm::floor(Vec2(glm::min(a, glm::min(b, c)))) - 1.0f;
        const Vec2 high = glm::ceil(Vec2(glm::max(a, glm::max(b, c)))) + 1.0f;
        if (high.x < 0 || high.y < 0 || low.x >= size || low.y >= size) continue;
        const float nearestCorner = std::min({a.z, b.z, c.z}), farthestCorner = std::max({a.z, b.z, c.z});
        // The triangle's depth over the map, a plane: least at a corner of any square.
        const Vec2 ab = Vec2(b - a), ac = Vec2(c - a);
        const Vec2 slope =
            Vec2((b.z - a.z) * ac.y - (c.z - a.z) * ab.y, (c.z - a.z) * ab.x - (b.z - a.z) * ac.x) / turn;
        const std::array<Vec2, 3> triangle{Vec2(a), Vec2(b), Vec2(c)};
        const auto [first, last] = CellsOf(Rect::FromMinMax(low, high), size);
        for (int y = first.y; y <= last.y; y++) {
            for (int x = first.x; x <= last.x; x++) {
                const Vec2 from = Vec2(x, y) * static_cast<float>(Shadows::CELL) - 1.0f;
                const Vec2 to = Vec2(x + 1, y + 1) * static_cast<float>(Shadows::CELL) + 1.0f;
                const std::array<Vec2, 4> ends{from, Vec2(to.x, from.y), to, Vec2(from.x, to.y)};
                // Apart where all the square's corners lie beyond one of the triangle's sides.
                bool apart = false;
                for (int side = 0; side < 3 && !apart; side++) {
                    const Vec2 start = triangle[side], along = triangle[(side + 1) % 3] - start;
                    apart = std::ranges::all_of(ends, [&](Vec2 end) {
                        return (along.x * (end.y - start.y) - along.y * (end.x - start.x)) * turn < 0;
                    });
                }
                if (apart) continue;
                float least = farthestCorner;
                for (const Vec2& end : ends)
                    least = std::min(least, a.z + glm::dot(slope, end - Vec2(a)));
                float& cell = reached[static_cast<size_t>(y * across + x)];
                cell = std::min(cell, MapDepth(std::clamp(least, nearestCorner, farthestCorner)));
            }
        }
    }
    for (size_t cell = 0; cell < reached.size(); cell++) {
        if (reached[cell] == Math::INFINITE) continue;
        cells.push_back(static_cast<std::uint32_t>(cell));
        nearest.push_back(reached[cell]);
    }
}

}

int Shadows::UpTo(int x, int y) const {
    return x < 0 ? 0 : static_cast<int>(castUpTo[static_cast<size_t>(y * (size / CELL) + x)]);
}

bool Shadows::MayShade(const Rect& texels) const {
    // A filtered read also takes the texels around the one it falls in; beyond the map's edge it takes the edge's
    // texels, which no caster reaches, and finds no shadow.
    const auto [low, high] = CellsOf(Rect::FromMinMax(texels.Min() - FILTER_REACH, texels.Max() + FILTER_REACH), size);
    for (int y = low.y; y <= high.y; y++) {
        if (UpTo(high.x, y) > UpTo(low.x - 1, y)) return true;
    }
    return false;
}

bool Shadows::MayShade(Vec2 a, Vec2 b, Vec2 c, float reach, float deepest) const {
    const Rect box = Rect::FromMinMax(glm::min(a, glm::min(b, c)) - reach, glm::max(a, glm::max(b, c)) + reach);
    if (!MayShade(box)) return false;
    // Each square a caster reaches near the box, grown by how far a look-up reaches, against the triangle: apart
    // when one of the triangle's sides has the whole square beyond it.
    const float grown = reach + FILTER_REACH;
    const Vec2 corners[] = {a, b, c};
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const auto [low, high] = CellsOf(Rect::FromMinMax(box.Min() - FILTER_REACH, box.Max() + FILTER_REACH), size);
    for (int y = low.y; y <= high.y; y++) {
        for (int x = low.x; x <= high.x; x++) {
            // A square that no caster reaches is as far as can be.
            const bool apartInDepth = nearest.empty() ? UpTo(x, y) == UpTo(x - 1, y)
                                                      : nearest[static_cast<size_t>(y * (size / CELL) + x)] >= deepest;
            if (apartInDepth) continue;
            const Vec2 centre = (Vec2(x, y) + 0.5f) * static_cast<float>(CELL);
            const float half = static_cast<float>(CELL) / 2 + grown;
            bool apart = false;
            for (int side = 0; side < 3 && !apart && turn != 0; side++) {
                const Vec2 from = corners[side], to = corners[(side + 1) % 3];
                // Outwards from the triangle, whichever way its corners turn.
                const Vec2 out = Vec2(to.y - from.y, from.x - to.x) * (turn > 0 ? 1.0f : -1.0f);
                const float gap = glm::dot(out, centre - from) - half * (std::abs(out.x) + std::abs(out.y));
                apart = gap > 0;
            }
            if (!apart) return true;
        }
    }
    return false;
}

ShadowMap::Storage::Storage(int size) : size(size) {
    glActiveTexture(GL_TEXTURE0 + SHADOW_TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
}

/// Whether the casters, in the light's space, lie within the map of that corner and side, clear of its edge.
bool FitsWithin(const Bounds& casters, Vec2 corner, float side, float texel) {
    const float clear = side * EDGE_CLEAR + SHADE_TEXELS * texel;
    return glm::all(glm::greaterThanEqual(Vec2(casters.Min()), corner + clear)) &&
           glm::all(glm::lessThanEqual(Vec2(casters.Max()), corner + side - clear));
}

std::optional<ShadowFit> FitShadows(const Camera& camera, const ShadowFit* before) {
    const int size = Quality::Current().shadowMapSize;
    const Light* light = ShadowLight(camera);
    if (size == 0 || !light) return std::nullopt;
    const Mat4 worldToLight = glm::mat4_cast(glm::inverse(light->transform->Rotation()));
    Casters casters = FindCasters(camera, *light, worldToLight);
    const float needed = std::max(casters.bounds.size.x, casters.bounds.size.y) * SIDE_MARGIN;
    if (!(needed > 0)) return std::nullopt;

    // Moving by whole texels keeps the shadows' edges from crawling.
    const float side = std::pow(SIDE_STEP, std::ceil(std::log(needed) / std::log(SIDE_STEP)));
    const float texel = side / size;
    const bool kept = before && before->light == light && before->side == side &&
                      FitsWithin(casters.bounds, before->corner, side, texel);
    const Vec2 low = kept ? before->corner : glm::round(Vec2(casters.bounds.center) / texel) * texel - side / 2;
    const float depthStep = side * DEPTH_STEP;
    const float near = (std::floor(casters.bounds.Min().z / depthStep) - 1) * depthStep;
    const float far = (std::ceil(casters.bounds.Max().z / depthStep) + 1) * depthStep;
    return ShadowFit{.light = light,
                     .casters = std::move(casters.renderers),
                     .worldToClip = glm::orthoLH_NO(low.x, low.x + side, low.y, low.y + side, near, far) * worldToLight,
                     .texel = texel,
                     .near = near,
                     .far = far,
                     .floor = casters.floor,
                     .toGround = light->transform->Forward(),
                     .corner = low,
                     .side = side};
}

void ShadowMap::NoteChanges(Shadows& shadows, const std::optional<Rect>& changed) {
    shadows.generation = ++generation;
    shadows.changedAll = !changed.has_value();
    if (changed) shadows.changed = *changed;
    // What was sorted for meshes no longer drawn, or drawn no more as they were: a mesh posed anew with each frame
    // has another revision every time.
    constexpr std::uint64_t KEPT_MAPS = 8;
    for (auto entry = sorted.begin(); entry != sorted.end();) {
        std::erase_if(entry->second, [&](const Sorted& one) { return one.used + KEPT_MAPS < shadows.generation; });
        entry = entry->second.empty() ? sorted.erase(entry) : std::next(entry);
    }
}

ShadowMap::SortedIndices ShadowMap::SortTriangles(const Shadows& shadows, const Mesh& mesh, const Mat4& toWorld,
                                                  std::span<const std::pair<int, int>> runs, float reach) {
    std::vector<Sorted>& forMesh = sorted[mesh.Revision()];
    auto found = std::ranges::find(forMesh, toWorld, &Sorted::toWorld);
    if (found == forMesh.end() || found->worldToMap != shadows.worldToMap) {
        // A mesh that moves takes the place of where it stood before, which no other drawing of it took.
        if (found == forMesh.end())
            found = std::ranges::find_if(forMesh, [&](const Sorted& one) { return one.used < shadows.generation; });
        if (found == forMesh.end()) found = forMesh.emplace(forMesh.end());
        Sorted& fresh = *found;
        fresh = {.toWorld = toWorld, .worldToMap = shadows.worldToMap, .generation = shadows.generation};
        const Mat4 toTexels = Math::TRS(Vec3(0), Math::NO_ROTATION, Vec3(Vec2(static_cast<float>(shadows.size)), 1)) *
                              shadows.worldToMap * toWorld;
        fresh.places.resize(mesh.vertices.size());
        for (size_t i = 0; i < fresh.places.size(); i++) {
            fresh.places[i] = Vec3(toTexels * Vec4(mesh.vertices[i], 1));
        }
        const size_t triangles = mesh.triangles.size() / 3;
        fresh.reads.resize(triangles);
        fresh.verdicts.assign(triangles, 0);
        // A triangle is decided by the squares that its box, grown by the reach and the filter's, touches.
        const float margin = reach + FILTER_REACH + static_cast<float>(Shadows::CELL);
        for (size_t triangle = 0; triangle < triangles; triangle++) {
            const std::uint32_t* corners = &mesh.triangles[triangle * 3];
            if (corners[0] >= fresh.places.size() || corners[1] >= fresh.places.size() ||
                corners[2] >= fresh.places.size())
                continue;
            const Vec2 a(fresh.places[corners[0]]), b(fresh.places[corners[1]]), c(fresh.places[corners[2]]);
            fresh.reads[triangle] =
                Rect::FromMinMax(glm::min(a, glm::min(b, c)) - margin, glm::max(a, glm::max(b, c)) + margin);
            fresh.allReads = Joined(fresh.allReads, fresh.reads[triangle]);
        }
    }
    Sorted& known = *found;
    // A look-up compares the map with a depth no greater than its corners' once moved along the normal, less the
    // bias; and the map holds its depths to within a step of its 16 bits.
    const float deeper = reach * shadows.depthTexel + 2.0f / 65535;
    // 0 for a triangle with a corner that the mesh lacks, which is never drawn.
    const auto decide = [&](size_t triangle) -> std::uint8_t {
        const std::uint32_t* corners = &mesh.triangles[triangle * 3];
        if (corners[0] >= known.places.size() || corners[1] >= known.places.size() || corners[2] >= known.places.size())
            return 0;
        const Vec3 a = known.places[corners[0]], b = known.places[corners[1]], c = known.places[corners[2]];
        const float deepest = std::max({a.z, b.z, c.z}) + deeper;
        return shadows.MayShade(a, b, c, reach, deepest) ? 2 : 1;
    };
    bool same = known.listed;
    if (known.generation != shadows.generation) {
        const bool fromLast = known.generation + 1 == shadows.generation && !shadows.changedAll;
        if (!fromLast) {
            std::ranges::fill(known.verdicts, 0);
            same = false;
        } else if (shadows.changed.width > 0 && known.allReads.Overlaps(shadows.changed)) {
            // Near a caster that moved, each triangle decided before is decided again: the lists hold while none
            // turns out otherwise, as is usual a little way from a figure that walks.
            for (size_t triangle = 0; triangle < known.verdicts.size(); triangle++) {
                std::uint8_t& verdict = known.verdicts[triangle];
                if (verdict == 0 || !known.reads[triangle].Overlaps(shadows.changed)) continue;
                const std::uint8_t again = decide(triangle);
                same = same && again == verdict;
                verdict = again;
            }
        }
        known.generation = shadows.generation;
    }
    known.used = shadows.generation;
    if (same && std::ranges::equal(runs, known.runs)) return {known.plain, known.shaded};
    known.runs.assign(runs.begin(), runs.end());
    known.plain.clear();
    known.shaded.clear();
    known.listed = true;

    for (const auto& [start, stop] : runs) {
        for (int index = start; index + 2 < stop; index += 3) {
            const size_t triangle = static_cast<size_t>(index / 3);
            std::uint8_t& verdict = known.verdicts[triangle];
            if (verdict == 0) verdict = decide(triangle);
            if (verdict == 0) continue;
            const std::uint32_t* corners = &mesh.triangles[static_cast<size_t>(index)];
            std::vector<std::uint32_t>& chosen = verdict == 2 ? known.shaded : known.plain;
            chosen.push_back(corners[0]);
            chosen.push_back(corners[1]);
            chosen.push_back(corners[2]);
        }
    }
    return {known.plain, known.shaded};
}

void ShadowMap::CountReaches(Shadows& shadows, const std::vector<Caster>& casters, glm::ivec2 low,
                             glm::ivec2 high) const {
    const int across = shadows.size / Shadows::CELL;
    const auto count = static_cast<size_t>(across * across);
    if (shadows.nearest.size() != count || shadows.castUpTo.size() != count) {
        shadows.nearest.assign(count, Math::INFINITE);
        shadows.castUpTo.assign(count, 0);
    }
    const auto at = [&](int x, int y) { return static_cast<size_t>(y * across + x); };
    for (int y = low.y; y <= high.y; y++) {
        std::fill(&shadows.nearest[at(low.x, y)], &shadows.nearest[at(high.x, y)] + 1, Math::INFINITE);
    }
    for (const Caster& caster : casters) {
        // A caster's squares all lie within those of its box.
        const auto [from, to] = CellsOf(caster.texels, shadows.size);
        if (to.x < low.x || from.x > high.x || to.y < low.y || from.y > high.y) continue;
        const Reach& reach = reaches.at(caster.renderer);
        for (size_t i = 0; i < reach.cells.size(); i++) {
            const auto cell = static_cast<int>(reach.cells[i]);
            const int x = cell % across, y = cell / across;
            if (x < low.x || x > high.x || y < low.y || y > high.y) continue;
            float& nearest = shadows.nearest[reach.cells[i]];
            nearest = std::min(nearest, reach.nearest[i]);
        }
    }
    for (int y = low.y; y <= high.y; y++) {
        std::uint32_t row = 0;
        for (int x = 0; x < across; x++) {
            row += shadows.nearest[at(x, y)] < Math::INFINITE ? 1 : 0;
            shadows.castUpTo[at(x, y)] = row;
        }
    }
}

const Shadows* ShadowMap::Draw(const Camera& camera) {
    const int size = Quality::Current().shadowMapSize;
    const Light* light = ShadowLight(camera);
    if (size == 0 || !light) return nullptr;
    const std::uint64_t frame = Device::Instance().frame;
    if (drawn && storage && storage->size == size && drawn->camera == &camera && drawn->frame == frame &&
        drawn->shadows.light == light) {
        glBindFramebuffer(GL_FRAMEBUFFER, storage->framebuffer);
        return &drawn->shadows;
    }
    std::optional<ShadowFit> fit = FitShadows(camera, held ? &held->fit : nullptr);
    if (!fit) return nullptr;

    if (!storage || storage->size != size) {
        storage.emplace(size);
        held.reset();
        drawn.reset();
    }
    std::vector<Caster> casters;
    casters.reserve(fit->casters.size());
    for (const MeshRenderer* renderer : fit->casters) {
        const Mesh* mesh = renderer->PosedMesh();
        const Mat4& toWorld = renderer->transform->LocalToWorld();
        casters.push_back({.renderer = renderer,
                           .mesh = mesh,
                           .revision = mesh->Revision(),
                           .toWorld = toWorld,
                           .texels = TexelsOf(mesh->LocalBounds().Transformed(fit->worldToClip * toWorld), size)});
    }
    // Where the map holds what it held for the same fit, only what changed is drawn anew; where nothing did, nothing.
    std::optional<Rect> changed;
    if (held && held->fit.worldToClip == fit->worldToClip) {
        changed = Rect{};
        std::vector<const Caster*> before;
        before.reserve(held->casters.size());
        for (const Caster& caster : held->casters)
            before.push_back(&caster);
        std::ranges::sort(before, {}, &Caster::renderer);
        std::vector<bool> kept(before.size());
        for (const Caster& caster : casters) {
            const auto found = std::ranges::lower_bound(before, caster.renderer, {}, &Caster::renderer);
            const size_t index = static_cast<size_t>(found - before.begin());
            const bool same = found != before.end() && (*found)->renderer == caster.renderer && !kept[index] &&
                              (*found)->mesh == caster.mesh && (*found)->revision == caster.revision &&
                              (*found)->toWorld == caster.toWorld;
            if (same) {
                kept[index] = true;
            } else {
                *changed = Joined(*changed, caster.texels);
            }
        }
        for (size_t i = 0; i < before.size(); i++)
            if (!kept[i]) *changed = Joined(*changed, before[i]->texels);
        *changed = changed->Intersection(Rect{0, 0, static_cast<float>(size), static_cast<float>(size)});
        // Most of the map is as quick to draw whole.
        if (changed->width * changed->height > 0.5f * static_cast<float>(size * size)) changed.reset();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, storage->framebuffer);
    const bool drawsDepths = !changed || (changed->width > 0 && changed->height > 0);
    // Nothing changed: the map, and what was counted of it, hold as they are, and so do the sortings made for them.
    if (!drawsDepths && drawn && drawn->shadows.light == light && drawn->shadows.size == size) {
        drawn->camera = &camera;
        drawn->frame = frame;
        fit->casters.clear();
        held = Held{std::move(*fit), std::move(casters)};
        return &drawn->shadows;
    }
    if (!changed) {
        DrawDepth(fit->casters, fit->worldToClip, size);
    } else if (drawsDepths) {
        std::vector<const MeshRenderer*> touching;
        for (const Caster& caster : casters)
            if (caster.texels.Overlaps(*changed)) touching.push_back(caster.renderer);
        DrawDepth(touching, fit->worldToClip, size, *changed);
    }
    // A software rasteriser that is asked to read the map while it still draws it first finishes everything it was
    // sent, the frame's first draws as well, while this thread waits. Waited for alone, once the squares that the
    // casters reach are counted here, the map holds up nothing else.
    Fence depthsDrawn;
    if (drawsDepths && Device::Instance().softwareRasteriser) {
        depthsDrawn.Place();
        glFlush();
        Device::Instance().NoteStarted();
    }
    // Which squares of the map each caster reaches, kept while it and the map keep their places.
    std::unordered_map<const MeshRenderer*, Reach> reached;
    for (const Caster& caster : casters) {
        const auto known = reaches.find(caster.renderer);
        const bool same = known != reaches.end() && known->second.mesh == caster.mesh &&
                          known->second.revision == caster.revision && known->second.toWorld == caster.toWorld &&
                          known->second.worldToClip == fit->worldToClip;
        Reach& reach = reached[caster.renderer];
        if (same) {
            reach = std::move(known->second);
        } else {
            reach = {caster.mesh, caster.revision, caster.toWorld, fit->worldToClip};
            const Mat4 toClip = fit->worldToClip * caster.toWorld;
            // One that moves is followed by its box, as it must be followed anew with every step.
            const float area = caster.texels.width * caster.texels.height;
            if (area <= SMALL_CASTER || (known != reaches.end() && area <= MOVING_CASTER)) {
                const float depth = MapDepth(caster.mesh->LocalBounds().Transformed(toClip).Min().z);
                CellsCovered(caster.texels, depth, size, reach.cells, reach.nearest);
            } else {
                CellsReached(*caster.mesh, toClip, IsMirrored(caster.toWorld), size, reach.cells, reach.nearest);
            }
        }
    }
    reaches = std::move(reached);
    // Where only a part of the map was drawn anew, only its squares are counted again.
    const Mat4 clipToMap = Math::TRS(Vec3(0.5f), Math::NO_ROTATION, Vec3(0.5f));
    const bool inPart = changed && drawn && drawn->shadows.size == size;
    Shadows shadows = inPart ? std::move(drawn->shadows) : Shadows{.size = size};
    shadows.light = light;
    shadows.worldToMap = clipToMap * fit->worldToClip;
    shadows.worldTexel = fit->texel;
    shadows.depthTexel = fit->texel / (fit->far - fit->near);
    const int across = size / Shadows::CELL;
    const auto [low, high] = inPart ? CellsOf(*changed, size) : std::pair{glm::ivec2(0), glm::ivec2(across - 1)};
    CountReaches(shadows, casters, low, high);
    NoteChanges(shadows, changed);
    depthsDrawn.Wait(DEPTHS_WAIT);
    drawn = Drawn{&camera, frame, std::move(shadows)};
    fit->casters.clear();
    held = Held{std::move(*fit), std::move(casters)};
    return &drawn->shadows;
}

}
