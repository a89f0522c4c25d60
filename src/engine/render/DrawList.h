#pragma once

#include "engine/render/Renderer.h"

namespace WendraGame {

namespace gpu {
class GlPainter;
}

/// The renderers that one camera sees, in the order they are drawn.
class DrawList {
public:
    /// `shown`: also the renderers that the camera's still background shows for it, which it does not draw.
    explicit DrawList(const Camera& camera, bool shown = false);

    void Draw(gpu::GlPainter& painter) const;
    /// Paints the same triangles into a painter that only looks at them; the sprite masks come before what they mask.
    void Trace(Painter& painter) const;

    /// In the order they are drawn.
    std::vector<Renderer*> Renderers() const;

    /// Raises `visibilityChanged` on the renderers that came into view or left it.
    static void ReportVisibility();

private:
    /// The place of a renderer, or of a sorting group, among its peers.
    struct Rank {
        auto operator<=>(const Rank&) const = default;

        /// 0 for opaque meshes; the sorting layers follow.
        int stage = 0;
        int order = 0;
        int queue = 0;
        float depth = 0;
        std::uint64_t creation = 0;
    };

    struct Item {
        Renderer* renderer;
        const SortingGroup* group;
        /// Its stretch of `ranks`: those of its groups from the outermost in, then its own.
        std::uint32_t firstRank;
        std::uint32_t rankCount;
    };

    void Add(Renderer& renderer, Vec3 center);
    void AddGroupRanks(const SortingGroup* group);
    float DepthOf(Vec3 point) const;

    Vec3 forward;
    std::vector<Item> items;
    std::vector<Rank> ranks;
};

}
