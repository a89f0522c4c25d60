/*
 * Keeps track of the enabled renderers and sorting groups, and of the materials each renderer
 * wears. A renderer enters the list when enabled and leaves it when disabled or destroyed,
 * remembering its place there so that leaving needs no search. Renderers and groups draw their
 * creation order from one counter, which puts both on the same scale. Material slots hold either a
 * shared material or a copy of the renderer's own, and that difference decides what a clone
 * receives.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SortingGroup);

namespace {

// Never destroyed, since components may outlive other statics at exit.
auto& enabledRenderers = *new std::vector<Renderer*>;
// Keyed by object, so that Around can ask for each ancestor in turn.
auto& enabledGroups = *new std::unordered_map<const SceneObject*, const SortingGroup*>;
/// Steps of two, so that a renderer can take the place right after another (SortRightAfter).
std::uint64_t lastCreationOrder = 0;

}

void Renderer::Describe(Description<Renderer>& d) {
    d.Base<Component>();
    d.Field("color", &Renderer::color);
    d.Field("sortingLayer", &Renderer::sortingLayer);
    d.Field("sortingOrder", &Renderer::sortingOrder);
    d.Field("maskInteraction", &Renderer::maskInteraction);
    d.Field("castShadows", &Renderer::castShadows);
    d.Field("receiveShadows", &Renderer::receiveShadows);
    d.Field("seamless", &Renderer::seamless);
    // A property and not a field, because a clone must get copies of the materials that this
    // renderer owns.
    d.Property("materials", &Renderer::MaterialsForClone, &Renderer::SetMaterials);
    d.Shorthand("material", [](Renderer& renderer, const DataNode& node, const ReadContext& context) {
        std::shared_ptr<Material> material;
        Codec::Read(material, node, context);
        renderer.SetSharedMaterial(std::move(material));
    });
}

Renderer::Renderer() : creationOrder(lastCreationOrder += 2) {}

Renderer::~Renderer() {
    Unlist();
}

void Renderer::SortRightAfter(const Renderer& other) {
    sortingLayer = other.sortingLayer;
    sortingOrder = other.sortingOrder;
    // The constructors hand out even numbers, so after a renderer with 6 this one takes 7, ahead
    // of the next created with 8.
    creationOrder = other.creationOrder + 1;
}

std::span<Renderer* const> Renderer::All() {
    // The order is not that of creation, since Unlist moves the last renderer into a gap. Enabling
    // or disabling a renderer changes the list beneath the span.
    return enabledRenderers;
}

Bounds Renderer::WorldBounds() const {
    return LocalBounds().Transformed(transform->LocalToWorld());
}

// Tests the world box against each camera that shows this layer. The box may reach into a view
// where the shape itself does not, and what hides it is not considered.
bool Renderer::IsVisible() const {
    if (!IsActiveAndEnabled()) return false;
    const Bounds bounds = WorldBounds();
    return std::ranges::any_of(Camera::All(), [&](const Ref<Camera>& camera) {
        return camera->cullingMask.Contains(sceneObject->layer) && camera->ViewFrustum().Touches(bounds);
    });
}

std::shared_ptr<Material> Renderer::SharedMaterial(int index) const {
    return index >= 0 && index < MaterialCount() ? materials[index].material : nullptr;
}

// Slots added on the way to `index` stay empty. The whole slot is replaced, its mark of ownership
// included. A negative index makes at() throw.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material, int index) {
    if (index >= MaterialCount()) materials.resize(index + 1);
    materials.at(index) = {std::move(material)};
}

std::shared_ptr<Material> Renderer::OwnMaterial(int index) {
    if (index >= MaterialCount()) materials.resize(index + 1);
    MaterialSlot& slot = materials.at(index);
    // The first call copies the shared material, or makes a plain one for an empty slot, so that
    // changes don't reach others that wear it. Later calls return the same copy.
    if (!slot.own) slot = {std::make_shared<Material>(slot.material ? *slot.material : Material()), true};
    return slot.material;
}

int Renderer::Queue() const {
    const Material* material = materials.empty() ? nullptr : materials[0].material.get();
    // Unlike Material::Queue this ignores the blend mode: even an opaque material counts as
    // transparent unless it sets a queue itself.
    return material && material->renderQueue >= 0 ? material->renderQueue : RenderQueue::TRANSPARENT;
}

void Renderer::OnEnable() {
    listIndex = static_cast<int>(enabledRenderers.size());
    enabledRenderers.push_back(this);
}

void Renderer::OnDisable() {
    Unlist();
    wasVisible = false;
}

Brush Renderer::FlatBrush(const Texture* texture) const {
    Brush brush{.texture = texture, .seamless = seamless};
    if (const auto material = SharedMaterial()) {
        // Opaque and Cutout come before Alpha in BlendMode and leave the brush at its default,
        // Alpha.
        if (material->blend >= BlendMode::Alpha) brush.blend = material->blend;
        brush.depthTest = material->depthTest;
        brush.greyscale = material->greyscale;
    }
    return brush;
}

Color Renderer::FlatColor() const {
    const auto material = SharedMaterial();
    return material ? color * material->ShownColor() : color;
}

std::vector<std::shared_ptr<Material>> Renderer::MaterialsForClone() const {
    std::vector<std::shared_ptr<Material>> shared;
    for (const MaterialSlot& slot : materials) {
        // An own material is copied once more, or a change to the original would show on the
        // clone; a shared one stays shared.
        shared.push_back(slot.own ? std::make_shared<Material>(*slot.material) : slot.material);
    }
    return shared;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> shared) {
    materials.clear();
    for (std::shared_ptr<Material>& material : shared) {
        materials.push_back({std::move(material)});
    }
}

// Fills the gap with the last renderer: when place 1 of four is left, the one at 3 moves to 1 and
// is told so. The destructor may call this after OnDisable already has, and then the negative
// index ends it at once. The index is cleared last because the renderer leaving may itself be the
// last one.
void Renderer::Unlist() {
    if (listIndex < 0) return;
    enabledRenderers[listIndex] = enabledRenderers.back();
    enabledRenderers[listIndex]->listIndex = listIndex;
    enabledRenderers.pop_back();
    listIndex = -1;
}

void SortingGroup::Describe(Description<SortingGroup>& d) {
    d.Base<Component>();
    d.Field("sortingLayer", &SortingGroup::sortingLayer);
    d.Field("sortingOrder", &SortingGroup::sortingOrder);
}

SortingGroup::SortingGroup() : creationOrder(lastCreationOrder += 2) {}

// Finds the nearest enabled group, beginning with the object itself and going up through its
// parents; groups further out are not reported. With no group enabled the walk is spared.
const SortingGroup* SortingGroup::Around(const SceneObject* object) {
    if (enabledGroups.empty()) return nullptr;
    for (; object; object = object->Parent().Get()) {
        if (const auto found = enabledGroups.find(object); found != enabledGroups.end()) return found->second;
    }
    return nullptr;
}

void SortingGroup::OnEnable() {
    enabledGroups[sceneObject.Get()] = this;
}

void SortingGroup::OnDisable() {
    enabledGroups.erase(sceneObject.Get());
}

}
