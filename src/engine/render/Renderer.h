#pragma once

#include "engine/render/Painter.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <span>

namespace WendraGame {

/// Where a renderer shows, relative to the sprite masks of its sorting group.
WENDRA_ENUM(MaskInteraction, int, None, Inside, Outside);

/// Something that cameras draw while it is enabled.
///
/// Opaque meshes are drawn first. Everything else follows by sorting layer, sorting order and render queue, then
/// from far to near, and last in the order of creation.
class Renderer : public Component {
public:
    static void Describe(Description<Renderer>& d);

    Renderer();
    ~Renderer() override;

    /// Every enabled renderer on an active object, in no order.
    static std::span<Renderer* const> All();

    /// The box around what it draws now, in the object's space.
    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    /// A box sure to hold WorldBounds, which may be larger but cheaper to find: a figure's from its bones, without
    /// posing its mesh.
    virtual Bounds OuterWorldBounds() const { return WorldBounds(); }
    /// Whether it is enabled and its bounds reach into the view of an enabled camera.
    bool IsVisible() const;

    /// The material that it may share with others; none when it has the default look.
    std::shared_ptr<Material> SharedMaterial(int index = 0) const;
    void SetSharedMaterial(std::shared_ptr<Material> material, int index = 0);
    /// A material that no other renderer has, copied from the shared one on first use.
    std::shared_ptr<Material> OwnMaterial(int index = 0);
    int MaterialCount() const { return static_cast<int>(materials.size()); }

    virtual int Queue() const;

    /// Takes the other's sorting layer and order, and the place right after it among renderers that sort alike: for one
    /// that draws again, in its bounds, what the other draws.
    void SortRightAfter(const Renderer& other);

    /// Paints what it would draw for the painter's camera into a painter that only looks at it, as tracing does.
    void Trace(Painter& painter) { Draw(painter); }

    /// Multiplies everything it draws.
    Color color;
    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    /// These two matter to meshes only.
    bool castShadows = true;
    bool receiveShadows = true;
    /// The author's word that where it lies cannot be seen to differ by a calm step, two pixels, even along the edge
    /// of a part of the screen drawn anew: a soft glow whose every pixel is all but the same as its neighbours. What
    /// is drawn anew over it while it drifts then draws it anew there alone, and leaves the rest of it to its own
    /// beat. Flat things only.
    bool seamless = false;
    /// Raised after the frame's updates when IsVisible has changed.
    Event<bool> visibilityChanged;

protected:
    /// Called for each camera that sees it. It must not change the scene.
    virtual void Draw(Painter& painter) = 0;

    /// A class that overrides these calls them too.
    void OnEnable() override;
    void OnDisable() override;

    /// For flat things: a brush with the material's blend mode and depth test, and `color` times the material's.
    Brush FlatBrush(const Texture* texture) const;
    Color FlatColor() const;

private:
    friend class DrawList;

    struct MaterialSlot {
        std::shared_ptr<Material> material;
        bool own = false;
    };

    /// Own materials are copied, so that a clone does not follow its original.
    std::vector<std::shared_ptr<Material>> MaterialsForClone() const;
    void SetMaterials(std::vector<std::shared_ptr<Material>> shared);
    void Unlist();

    std::vector<MaterialSlot> materials;
    std::uint64_t creationOrder;
    int listIndex = -1;
    bool wasVisible = false;
};

/// Makes the renderers on and below its object sort as one thing, in their own order within it. A sprite mask
/// inside a group affects that group only.
class SortingGroup final : public Component {
public:
    static void Describe(Description<SortingGroup>& d);

    SortingGroup();

    /// The innermost enabled group on or above the object, or null.
    static const SortingGroup* Around(const SceneObject* object);

    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawList;

    std::uint64_t creationOrder;
};

}
