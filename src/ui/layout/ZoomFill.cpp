/*
 * Scales a sprite by its zoom and sets four black squares against its edges. Creation wraps the
 * object and makes the hidden borders beside it, enabling places and then shows them, and later
 * updates place them again only when the zoom changes. The same border boxes serve to tell whether
 * an area around the sprite is fully black.
 */
#include "ui/layout/ZoomFill.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// Each border starts at a corner of the sprite and runs along one side, so that the four make a pinwheel. The
/// pivots lie just inside the borders, which leaves no seam.
struct Border {
    const char* name;
    Vec2 corner;
    Vec2 pivot;
};

// The corner is a direction from the sprite's middle, the pivot the border's point that is put
// there. "Top" hangs by its lower right at the sprite's upper right corner and reaches left and
// up. The order matches that of the borders array.
constexpr Border BORDERS[] = {{"Top", {1, 1}, {0.9999f, 0.0001f}},
                              {"Right", {1, -1}, {0.0001f, 0.0001f}},
                              {"Bottom", {-1, -1}, {0.0001f, 0.9999f}},
                              {"Left", {-1, 1}, {0.9999f, 0.9999f}}};
// Also limits the sprite: over one 16 wide, the top border runs 24 past the left edge, but over
// one wider than 40 it would fall short.
constexpr float BORDER_SIZE = 40;

std::shared_ptr<Texture> BlackTexture() {
    static const std::shared_ptr<Texture> texture = Texture::FromPicture(Picture(4, 4, Color32{0, 0, 0, 255}));
    return texture;
}

}

WENDRA_COMPONENT(ZoomFill);

void ZoomFill::Describe(Description<ZoomFill>& d) {
    d.Field("zoom", &ZoomFill::zoom);
    d.Field("scaleMul", &ZoomFill::scaleMul);
    d.Field("materialOverride", &ZoomFill::materialOverride);
}

void ZoomFill::OnCreate() {
    target = GetComponent<SpriteRenderer>();
    // The target and the wrapper must be set before the borders are made, as CreateSprite reads
    // both. The borders become the object's siblings, so its zoom does not scale them.
    wrapper = GameObjectExtensions::Wrap(sceneObject);
    for (size_t i = 0; i < borders.size(); ++i)
        borders[i] = CreateSprite(BORDERS[i].name, BORDERS[i].pivot);
}

Ref<SpriteRenderer> ZoomFill::CreateSprite(std::string name, Vec2 pivot) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), wrapper);
    object->layer = sceneObject->layer;
    object->SetActive(false);
    const Ref<SpriteRenderer> border = object->AddComponent<SpriteRenderer>();
    border->sprite = Sprite::Create(BlackTexture(), pivot);
    border->size = Vec2(BORDER_SIZE);
    border->sortingLayer = target->sortingLayer;
    border->sortingOrder = target->sortingOrder;
    if (materialOverride) border->SetSharedMaterial(materialOverride);
    return border;
}

void ZoomFill::OnEnable() {
    ApplyZoom();
    ShowBorders(true);
}

void ZoomFill::OnUpdate() {
    // Only the zoom is watched; a new scaleMul waits for the next change of zoom or the next
    // enabling.
    if (zoom != updatedZoom) ApplyZoom();
}

void ZoomFill::ApplyZoom() {
    updatedZoom = zoom;
    transform->SetLocalScale(scaleMul * zoom);
    // Half the sprite's size in the wrapper's units: 10 by 6 at a scale of 2 gives 10 and 6, which
    // puts the top border at (10, 6).
    const Vec2 extents = target->ShownSize() / 2.0f * Vec2(transform->LocalScale());
    for (size_t i = 0; i < borders.size(); ++i)
        borders[i]->transform->SetLocalPosition({BORDERS[i].corner * extents, 0});
}

bool ZoomFill::CoversAround(const Rect& area) const {
    // Another material may let through what lies behind the black.
    if (!IsActiveAndEnabled() || !target || materialOverride) return false;
    std::vector<Rect> uncovered{area}, next;
    const auto cover = [&](const SpriteRenderer& sprite) {
        const Bounds box = sprite.WorldBounds();
        next.clear();
        // Each piece is replaced by what is left of it outside the box, so the list runs empty
        // once the boxes together hold the whole area.
        for (const Rect& piece : uncovered)
            piece.AddOutside(Rect::FromMinMax(Vec2(box.Min()), Vec2(box.Max())), next);
        std::swap(uncovered, next);
    };
    // The sprite's own box is taken out first, since only what lies around it has to be black.
    cover(*target);
    for (const Ref<SpriteRenderer>& border : borders) {
        // A turned border's box would hold more than the border covers.
        if (!border || !border->IsActiveAndEnabled() || border->color.a < 1 ||
            border->transform->Rotation() != Quat(1, 0, 0, 0)) {
            return false;
        }
        cover(*border);
    }
    return uncovered.empty();
}

void ZoomFill::ShowBorders(bool shown) {
    for (const Ref<SpriteRenderer>& border : borders)
        if (border) border->sceneObject->SetActive(shown);
}

}
