/*
 * Walks a canvas's objects depth first, either to paint them or to collect what lies under a
 * screen point. Both walks sort an object's components into Parts, stop at the same inner canvases
 * and hand the group effect down by value, so that siblings do not affect one another. Drawing
 * paints an object before its children and wraps the children in its mask; Casting goes through
 * children backwards and ahead of their parent, which puts the frontmost hit first. A change to
 * the order of one walk needs the matching change in the other.
 */
#include "engine/canvas/CanvasTree.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/PointerFilter.h"
#include "engine/canvas/Quads.h"
#include "engine/canvas/StillGraphics.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <ranges>

namespace WendraGame::CanvasTree {
namespace {

// The ring around what has the keyboard, in canvas units.
constexpr float FOCUS_GAP = 6;
constexpr float FOCUS_WIDTH = 3;

/// The components of one object that matter to its canvas. Disabled graphics and masks do not.
struct Parts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;
    CanvasRaycaster* raycaster = nullptr;
    StillGraphics* still = nullptr;

    explicit Parts(const SceneObject& object) {
        for (const auto& owned : object.ComponentList() | std::views::drop(1)) {
            Component* component = owned.get();
            // These four are taken even when disabled, because a disabled group, canvas or
            // raycaster has its own meaning, which AppliedTo, Ends and Casting::Visit look into.
            if (Take(rect, component) || Take(group, component) || Take(canvas, component) ||
                Take(raycaster, component))
                continue;
            if (component->Enabled() && !Take(mask, component) && !Take(still, component)) Take(graphic, component);
        }
    }

    template <class T>
    static bool Take(T*& part, Component* component) {
        // The first component of a kind wins; a filled slot refuses later ones.
        return !part && (part = dynamic_cast<T*>(component));
    }

    /// Whether the walk over `walked` stops here.
    bool Ends(const Canvas& walked) const {
        // The walked canvas does not end its own walk, even with overrideSorting set; only another
        // canvas met on the way down can.
        return canvas && canvas != &walked && (!canvas->Enabled() || canvas->overrideSorting);
    }
    CanvasGroup::Effect Grouped(CanvasGroup::Effect inherited) const {
        return group ? group->AppliedTo(inherited) : inherited;
    }
};

// Starts at the parent, since Visit applies the group on the canvas's own object and would
// otherwise count it twice.
CanvasGroup::Effect EffectAbove(const Canvas& canvas) {
    const Ref<SceneObject> parent = canvas.sceneObject->Parent();
    return parent ? CanvasGroup::EffectOn(*parent) : CanvasGroup::Effect{};
}

float PlaneScale(const Mat4& toWorld) {
    // The geometric mean of the two axis lengths: 2 and 8 give 4. If either axis is scaled to
    // nothing the result is 0, which VisitPlaced takes as a reason to stop.
    return std::sqrt(glm::length(Vec3(toWorld[0])) * glm::length(Vec3(toWorld[1])));
}

class Drawing {
public:
    Drawing(const Canvas& canvas, Painter& painter, const SceneObject* only)
        : canvas(canvas), painter(&painter), only(only) {
        if (EventSystem::IsKeyboardInUse() && !only) focused = EventSystem::Selected().Get();
        const Camera* camera = painter.CurrentCamera();
        if (!camera) return;
        const float distance = camera->WorldToViewportPoint(canvas.transform->Position()).z;
        // World units to a screen pixel at the canvas's distance: a half height of 5 on a painter
        // 1000 pixels high gives 0.01. Without a camera it stays 1.
        worldPixel = 2 * camera->HalfViewSize(distance).y / painter.Size().y;
    }

    void Run() { Visit(*canvas.sceneObject, {.effect = EffectAbove(canvas), .drawn = !only}); }

private:
    /// What an object hands down to its children.
    struct Inherited {
        CanvasGroup::Effect effect;
        /// The draw scales above, in world space.
        std::optional<Mat4> warp;
        /// The innermost mask's box in the world.
        std::optional<Bounds> window;
        /// Whether its graphics are drawn, or only walked past on the way to those that are.
        bool drawn = true;
    };

    void Visit(const SceneObject& object, Inherited state) {
        if (!object.ActiveSelf()) return;
        const Parts parts(object);
        if (parts.Ends(canvas)) return;
        state.effect = parts.Grouped(state.effect);
        if (&object == only) state.drawn = true;
        // Without a rectangle there is nothing to place or mask, but the group effect still
        // reaches the children.
        if (!parts.rect) return VisitChildren(object, state);
        if (parts.still && state.drawn) {
            return parts.still->Draw(*painter, [&](Painter& into) {
                // The whole subtree paints into the painter it is given, so the member is swapped
                // for the length of the callback and put back for the siblings that follow.
                Painter* const outer = std::exchange(painter, &into);
                VisitPlaced(object, parts, state);
                painter = outer;
            });
        }
        VisitPlaced(object, parts, state);
    }

    void VisitPlaced(const SceneObject& object, const Parts& parts, Inherited state) {
        // The warp is applied in world space after the ordinary placement, and nested ones
        // multiply. It is for drawing only: Casting has no such step, so an enlarged object
        // catches the pointer where it was laid out.
        if (parts.rect->drawScale != 1) state.warp = state.warp.value_or(Mat4(1)) * Enlargement(*parts.rect);
        const Mat4& placed = object.transform->LocalToWorld();
        const float scale = PlaneScale(placed);
        // Leaves out the subtree too, and keeps the division by scale below from meeting a zero.
        // Written this way round, it also stops on a NaN.
        if (!(scale > 0)) return;
        const GraphicContext context{*painter, state.warp ? *state.warp * placed : placed,
                                     canvas.color.WithAlpha(canvas.color.a * state.effect.alpha), worldPixel / scale};
        // Only the object's own graphic is skipped here. The children are still visited, since
        // they may lie elsewhere, and a hidden mask graphic still gives its shape to VisitMasked.
        if (state.drawn && parts.graphic && (!parts.mask || parts.mask->showGraphic) && IsInWindow(*parts.rect, state))
            DrawGraphic(*parts.graphic, context);
        if (parts.mask)
            VisitMasked(object, parts, context, state);
        else
            VisitChildren(object, state);
        // Kept for the parent's VisitChildren, which draws it after the siblings. By then this
        // object's own mask is popped but the parent's is not, so only the masks above cut the
        // ring.
        if (&object == focused) focusRing.emplace(parts, context);
    }

    void VisitChildren(const SceneObject& object, const Inherited& state) {
        for (const auto& child : object.ChildList())
            Visit(*child, state);
        // The ring reaches over its object's neighbours, so it waits for them.
        if (focusRing && focused->Parent() == &object) DrawFocus(focusRing->first, focusRing->second);
    }

    void VisitMasked(const SceneObject& object, const Parts& parts, const GraphicContext& context, Inherited state) {
        // Replaces the outer window without intersecting the two. That is enough for skipping
        // work, as the clipping itself is left to the painter. Masks are pushed even when nothing
        // is drawn yet, so those above `only` still cut it.
        state.window = parts.rect->WorldBounds();
        if (parts.mask->useGraphic && parts.graphic) {
            parts.graphic->PushMask(context);
            VisitChildren(object, state);
            parts.graphic->PopMask(context);
        } else {
            painter->PushClip(parts.rect->LocalRect(), context.toWorld);
            VisitChildren(object, state);
            painter->PopClip();
        }
    }

    static Mat4 Enlargement(const RectTransform& rect) {
        // Keeps the centre in place: at 100 with a scale of 1.1, the scaling moves it to 110 and
        // the offset of -10 brings it back.
        return Math::TRS(rect.WorldCenter() * (1 - rect.drawScale), Math::NO_ROTATION, Vec3(rect.drawScale));
    }

    /// Spares a long list the rows that are far out of view; the slack is for shadows and overflowing text.
    static bool IsInWindow(const RectTransform& rect, const Inherited& state) {
        if (!state.window) return true;
        Bounds box = rect.WorldBounds();
        box.Expand(std::min(state.window->size.x, state.window->size.y));
        return box.Intersects(*state.window);
    }

    static void DrawGraphic(Graphic& graphic, GraphicContext context) {
        // The context is a copy, so this tint colours neither the mask nor the focus ring, which
        // use the caller's.
        context.tint *= graphic.Tint();
        if (context.tint.a > 0) graphic.Draw(context);
    }

    void DrawFocus(const Parts& parts, const GraphicContext& context) {
        const auto* image = dynamic_cast<const Image*>(parts.graphic);
        const Quads::RoundedEdge edge{parts.rect->LocalRect(), image ? image->radius : 0, Palette::PLUM, Palette::PLUM};
        std::vector<Vertex> quads;
        Quads::AddRim(quads, edge.Offset(FOCUS_GAP), FOCUS_WIDTH, context.pixel);
        // Uses the walk's current painter and not the context's: if the focused object has
        // StillGraphics, its context refers to the inner painter, while the ring is drawn after
        // that one has been swapped out.
        painter->DrawQuads({}, context.toWorld, quads, context.tint);
    }

    const Canvas& canvas;
    Painter* painter;
    const SceneObject* only;
    const SceneObject* focused = nullptr;
    std::optional<std::pair<Parts, GraphicContext>> focusRing;
    float worldPixel = 1;
};

class Casting {
public:
    Casting(const Canvas& canvas, Vec2 screenPoint, std::vector<PointerHit>& hits)
        : canvas(canvas), camera(canvas.ViewCamera()), screenPoint(screenPoint), hits(hits) {
        ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{Vec3(screenPoint, 0)};
    }

    void Visit(const SceneObject& object, CanvasGroup::Effect effect) {
        if (!object.ActiveSelf()) return;
        const Parts parts(object);
        if (parts.Ends(canvas) || (parts.raycaster && !parts.raycaster->Enabled())) return;
        effect = parts.Grouped(effect);
        const std::optional<float> distance =
            parts.rect && (parts.graphic || parts.mask) ? DistanceTo(*parts.rect) : std::nullopt;
        // A miss on the mask's rectangle rules out everything below it. The rectangle decides even
        // when the mask takes its drawn shape from a graphic.
        if (parts.mask && !distance) return;
        for (const auto& child : object.ChildList() | std::views::reverse)
            Visit(*child, effect);
        // `interactable` plays no part here: a graphic that is not interactable still catches the
        // pointer and covers what is behind it.
        if (distance && parts.graphic && effect.blocksRaycasts && parts.graphic->CatchesPointer() &&
            PassesFilters(object))
            hits.push_back({parts.rect->sceneObject, camera, ray.GetPoint(*distance), *distance, true});
    }

private:
    bool PassesFilters(const SceneObject& object) const {
        return std::ranges::all_of(object.GetComponentsInParent<PointerFilter>(),
                                   [&](const Ref<PointerFilter>& filter) {
                                       return !filter.As<Component>()->Enabled() || filter->AcceptsPointer(screenPoint);
                                   });
    }

    /// Solves ray = origin + x * right + y * up, which has no answer for a rectangle that is scaled to nothing.
    std::optional<float> DistanceTo(const RectTransform& rect) const {
        const Mat4& toWorld = rect.transform->LocalToWorld();
        // The unknowns are x and y in the rectangle's own units and the distance along the ray. A
        // ray that starts 10 in front of the plane and points straight at it gets 10. The
        // determinant is also 0 for a ray parallel to the plane.
        const glm::mat3 system(Vec3(toWorld[0]), Vec3(toWorld[1]), -ray.direction);
        if (glm::determinant(system) == 0) return std::nullopt;
        const Vec3 answer = glm::inverse(system) * (ray.origin - Vec3(toWorld[3]));
        // A negative distance is behind the ray's start, which rules out a hit only when there is
        // a camera.
        if (!rect.LocalRect().Contains(answer) || (camera && answer.z < 0)) return std::nullopt;
        return answer.z;
    }

    const Canvas& canvas;
    const Ref<Camera> camera;
    const Vec2 screenPoint;
    std::vector<PointerHit>& hits;
    Ray ray;
};

}

void Draw(const Canvas& canvas, Painter& painter, const SceneObject* only) {
    Drawing(canvas, painter, only).Run();
}

void Cast(const Canvas& canvas, Vec2 screenPoint, std::vector<PointerHit>& hits) {
    Casting(canvas, screenPoint, hits).Visit(*canvas.sceneObject, EffectAbove(canvas));
}

}
