#include "engine/render/DrawList.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gpu/GlPainter.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

int StageOf(SortingLayer layer) {
    return 1 + static_cast<int>(layer);
}

const SortingGroup* ParentGroup(const SortingGroup& group) {
    return SortingGroup::Around(group.sceneObject->Parent().Get());
}

/// Whether `inner` is `outer` or lies within it. No group at all stands for the whole scene.
bool IsWithin(const SortingGroup* inner, const SortingGroup* outer) {
    while (inner && inner != outer)
        inner = ParentGroup(*inner);
    return inner == outer;
}

void DrawSpriteMasks(Painter& painter, const SortingGroup* group) {
    for (const Ref<SpriteMask>& mask : SpriteMask::All()) {
        if (!mask->sprite || !IsWithin(group, SortingGroup::Around(mask->sceneObject.Get()))) continue;
        painter.DrawQuads({.texture = mask->sprite->texture.get(), .cutoff = mask->threshold},
                          mask->transform->LocalToWorld(), mask->Quad());
    }
}

/// Whether it draws the same wherever it stands among the solid meshes: it is one of them, and what it hides or shows
/// of them is decided by depth alone.
bool DrawnAlikeInAnyOrder(const Renderer& renderer) {
    if (renderer.Queue() > RenderQueue::LAST_OPAQUE) return false;
    for (int index = 0; index < std::max(renderer.MaterialCount(), 1); index++) {
        const std::shared_ptr<Material> material = renderer.SharedMaterial(index);
        if (material && (material->blend != BlendMode::Opaque || !material->depthTest)) return false;
    }
    return true;
}

}

DrawList::DrawList(const Camera& camera, bool shown) : forward(camera.transform->Forward()) {
    const Frustum frustum = camera.ViewFrustum();
    items.reserve(Renderer::All().size());
    ranks.reserve(Renderer::All().size());
    for (Renderer* renderer : Renderer::All()) {
        if (!camera.cullingMask.Contains(renderer->sceneObject->layer) ||
            (camera.draws && !shown && !camera.draws(*renderer)))
            continue;
        // Bounds that are not numbers touch nothing, so they never reach the sort. A solid figure posed anew every
        // frame would have its whole mesh skinned for its bounds: it is found in view and placed among the other
        // solid meshes, where its place changes nothing drawn, by a box sure to hold them, from its bones.
        if (DrawnAlikeInAnyOrder(*renderer)) {
            const Bounds outer = renderer->OuterWorldBounds();
            if (frustum.Touches(outer)) Add(*renderer, outer.center);
            continue;
        }
        const Bounds bounds = renderer->WorldBounds();
        if (frustum.Touches(bounds)) Add(*renderer, bounds.center);
    }
    const auto ranksOf = [this](const Item& item) { return std::span(ranks).subspan(item.firstRank, item.rankCount); };
    std::ranges::sort(items, [&](const Item& a, const Item& b) {
        return std::ranges::lexicographical_compare(ranksOf(a), ranksOf(b));
    });
}

std::vector<Renderer*> DrawList::Renderers() const {
    std::vector<Renderer*> renderers;
    renderers.reserve(items.size());
    for (const Item& item : items) {
        renderers.push_back(item.renderer);
    }
    return renderers;
}

void DrawList::Draw(gpu::GlPainter& painter) const {
    std::optional<const SortingGroup*> maskedGroup;
    for (const Item& item : items) {
        // Outside the parts of the screen drawn it would paint nothing; a view painted whole has no such parts. A posed
        // figure is told from the box of its bones, not its skinned whole: one that reaches a part by that box alone
        // finds its drawn form's bounds outside them as it is drawn, and paints nothing there either.
        if (!painter.PaintsWhole() && painter.Misses(item.renderer->OuterWorldBounds())) continue;
        if (item.renderer->maskInteraction != MaskInteraction::None && maskedGroup != item.group) {
            maskedGroup = item.group;
            painter.ReplaceSpriteMask([&] { DrawSpriteMasks(painter, item.group); });
        }
        painter.SetMaskInteraction(item.renderer->maskInteraction);
        try {
            item.renderer->Draw(painter);
        } catch (const std::exception& exception) {
            Log::Exception(exception, "Drawing " + item.renderer->sceneObject->Path());
            painter.PopAll();
        }
    }
    painter.SetMaskInteraction(MaskInteraction::None);
}

void DrawList::Trace(Painter& painter) const {
    std::optional<const SortingGroup*> maskedGroup;
    for (const Item& item : items) {
        if (item.renderer->maskInteraction != MaskInteraction::None && maskedGroup != item.group) {
            maskedGroup = item.group;
            DrawSpriteMasks(painter, item.group);
        }
        try {
            item.renderer->Draw(painter);
        } catch (const std::exception&) {
            // Drawing the frame reports it.
        }
    }
}

void DrawList::ReportVisibility() {
    std::vector<Ref<Renderer>> changed;
    for (Renderer* renderer : Renderer::All()) {
        if (!renderer->visibilityChanged.HasListeners() || renderer->IsVisible() == renderer->wasVisible) continue;
        renderer->wasVisible = !renderer->wasVisible;
        changed.push_back(renderer);
    }
    for (const Ref<Renderer>& renderer : changed) {
        if (renderer) renderer->visibilityChanged.Raise(renderer->wasVisible);
    }
}

void DrawList::Add(Renderer& renderer, Vec3 center) {
    const auto first = static_cast<std::uint32_t>(ranks.size());
    const SortingGroup* group = SortingGroup::Around(renderer.sceneObject.Get());
    AddGroupRanks(group);
    const int queue = renderer.Queue();
    if (queue <= RenderQueue::LAST_OPAQUE) {
        ranks.push_back({0, 0, queue, DepthOf(center), renderer.creationOrder});
    } else {
        ranks.push_back(
            {StageOf(renderer.sortingLayer), renderer.sortingOrder, queue, -DepthOf(center), renderer.creationOrder});
    }
    items.push_back({&renderer, group, first, static_cast<std::uint32_t>(ranks.size()) - first});
}

void DrawList::AddGroupRanks(const SortingGroup* group) {
    if (!group) return;
    AddGroupRanks(ParentGroup(*group));
    ranks.push_back({StageOf(group->sortingLayer), group->sortingOrder, RenderQueue::TRANSPARENT,
                     -DepthOf(group->transform->Position()), group->creationOrder});
}

float DrawList::DepthOf(Vec3 point) const {
    // Rounded, so that things in one plane keep their order of creation despite rounding errors.
    constexpr float STEPS_PER_UNIT = 16384;
    const float depth = std::floor(glm::dot(point, forward) * STEPS_PER_UNIT + 0.5f);
    return std::isnan(depth) ? 0 : depth;
}

}
