#pragma once

#include "engine/base/Math.h"
#include "engine/render/gpu/Handle.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace WendraGame {
class Camera;
class Light;
class Mesh;
class MeshRenderer;
}

namespace WendraGame::gpu {

/// How to look shadows up in the map that was drawn last.
struct Shadows {
    const Light* light = nullptr;
    /// To the map's texture coordinates and depth.
    Mat4 worldToMap{1};
    /// The side of a texel in the world, and its length in depth.
    float worldTexel = 0;
    float depthTexel = 0;
    /// The map's side in texels, and for each of its squares of `CELL` texels, row by row, how many of those up to
    /// it along its row a caster's depth may reach: a square's own count is its difference from the one before it.
    /// Every other texel holds the cleared depth, where a look-up finds the sun unshaded.
    static constexpr int CELL = 4;
    int size = 0;
    std::vector<std::uint32_t> castUpTo;
    /// For each square, row by row, the least depth in the map of the casters' triangles that reach it, infinite
    /// where none does: a look-up from no deeper finds the sun unshaded there, as what the light meets first lies no
    /// nearer. Empty when unknown.
    std::vector<float> nearest;
    /// Counts the maps that differ from the one before: one whose casters all stood still keeps its number. From the
    /// one before, only the squares within `changed`, in texels, took other casters or depths, unless `changedAll`.
    std::uint64_t generation = 0;
    Rect changed;
    bool changedAll = true;

    /// Whether look-ups from anywhere within the rectangle, in texels of the map, may find the sun shaded.
    bool MayShade(const Rect& texels) const;
    /// The same for the triangle of those corners and all within `reach` texels of it: a triangle takes only half of
    /// its box, and the squares a caster reaches in the other half do not shade it, nor do those whose casters all
    /// lie deeper than `deepest`, the most that a look-up from the triangle compares with the map.
    bool MayShade(Vec2 a, Vec2 b, Vec2 c, float reach, float deepest = Math::INFINITE) const;

private:
    /// How many squares up to this one along its row a caster reaches; 0 before the row's first.
    int UpTo(int x, int y) const;
};

/// Where a directional light's shadow map lies, found without drawing it: what shades the camera's view and how far
/// down a shadow can fall.
struct ShadowFit {
    const Light* light = nullptr;
    std::vector<const MeshRenderer*> casters;
    /// From the world to the map's clip space.
    Mat4 worldToClip{1};
    /// The side of a texel in the world.
    float texel = 0;
    /// Its depth range in the light's space. The map moves in whole texels, which changes no shadow, but one that
    /// grows or shrinks, or whose depth range moves, may change every shadow.
    float near = 0;
    float far = 0;
    /// The lowest point of what takes shadows in view, and the light's direction.
    float floor = 0;
    Vec3 toGround{0, -1, 0};
    /// The map's lower corner and side in the light's space, across its rays.
    Vec2 corner{0};
    float side = 0;
};

/// The map that ShadowMap::Draw would draw for the camera now; none when it would draw none. Given the map that was
/// drawn before, it keeps that one's place while its casters still lie within it clear of its edge:
/// the same shadows, and what stands still need not be drawn again. Its scale and depth range are the same either way.
std::optional<ShadowFit> FitShadows(const Camera& camera, const ShadowFit* before = nullptr);

/// The depth of meshes as a directional light sees them.
class ShadowMap {
public:
    /// The indices of the triangles that no look-up may find shaded, and of those that one may.
    struct SortedIndices {
        std::span<const std::uint32_t> plain;
        std::span<const std::uint32_t> shaded;
    };
    /// Sorts the triangles of the mesh between the indices of each run into those whose look-ups, from anywhere
    /// within `reach` texels of them, cannot find the sun shaded in the map and those whose may. What it found is
    /// kept for the mesh where it stands, and only the triangles near squares of the map that changed are looked at
    /// again. The lists hold until the next call.
    SortedIndices SortTriangles(const Shadows& shadows, const Mesh& mesh, const Mat4& toWorld,
                                std::span<const std::pair<int, int>> runs, float reach);

    /// Draws the shadows that the camera can see and binds the map. Nothing when there are none. It leaves its own
    /// framebuffer bound. The map keeps what it holds from one frame to the next: where the same map is fitted
    /// again, only the texels under casters that moved, changed shape, came or went are drawn anew, which gives the
    /// same depths as drawing it whole. What it returns holds until the next call or Free.
    const Shadows* Draw(const Camera& camera);
    void Free() {
        storage.reset();
        drawn.reset();
        held.reset();
        reaches.clear();
        sorted.clear();
    }

private:
    struct Storage {
        explicit Storage(int size);

        int size;
        TextureHandle texture;
        Framebuffer framebuffer;
    };

    std::optional<Storage> storage;
    /// How to look up what the map's texture holds, and for which camera and frame of the device it was drawn or, where
    /// nothing changed, kept.
    struct Drawn {
        const Camera* camera = nullptr;
        std::uint64_t frame = 0;
        Shadows shadows;
    };
    std::optional<Drawn> drawn;

    /// A caster as it was drawn into the map, and the texels it covered there.
    struct Caster {
        const MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        std::uint64_t revision = 0;
        Mat4 toWorld{1};
        Rect texels;
    };
    /// What the map's texture holds, whatever frame drew it.
    struct Held {
        ShadowFit fit;
        std::vector<Caster> casters;
    };
    std::optional<Held> held;

    /// The squares of the map that a caster's depth reaches, as it stood and the map lay then, each with the least
    /// depth in the map of its triangles there.
    struct Reach {
        const Mesh* mesh = nullptr;
        std::uint64_t revision = 0;
        Mat4 toWorld{1};
        Mat4 worldToClip{1};
        std::vector<std::uint32_t> cells;
        std::vector<float> nearest;
    };
    std::unordered_map<const MeshRenderer*, Reach> reaches;
    /// Counts the casters' squares from low to high, both included, anew in the shadows' tables, which hold the
    /// same elsewhere.
    void CountReaches(Shadows& shadows, const std::vector<Caster>& casters, glm::ivec2 low, glm::ivec2 high) const;

    /// How many maps were drawn.
    std::uint64_t generation = 0;
    /// Numbers the map and notes where its squares may differ from the one before: within the texels that changed,
    /// or, without them, anywhere.
    void NoteChanges(Shadows& shadows, const std::optional<Rect>& changed);

    /// Which of a mesh's triangles may be shaded, where it stands, as of a map.
    struct Sorted {
        Mat4 toWorld{1};
        Mat4 worldToMap{1};
        std::uint64_t generation = 0;
        std::uint64_t used = 0;
        /// In the map's texels, with depth.
        std::vector<Vec3> places;
        /// For each triangle, the texels whose squares decide it, and 0 while not known, 1 when none may be shaded
        /// there, 2 when one may.
        std::vector<Rect> reads;
        /// Those of all its triangles together.
        Rect allReads;
        std::vector<std::uint8_t> verdicts;
        /// The lists of the runs sorted last, while their verdicts stand.
        bool listed = false;
        std::vector<std::pair<int, int>> runs;
        std::vector<std::uint32_t> plain;
        std::vector<std::uint32_t> shaded;
    };
    /// By the mesh's revision, which no other mesh shares.
    std::unordered_map<std::uint64_t, std::vector<Sorted>> sorted;
};

}
