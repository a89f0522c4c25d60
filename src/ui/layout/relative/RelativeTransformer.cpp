/*
 * Layout is driven by change notices: a bounds reader reports a changed box, the transformer
 * passes that on through ChangedListeners, and the updater notes that a pass is due. Its late
 * update then works through two lists, sizes before positions, since placing an object by its
 * anchor depends on how large it is. A transformer joins its list in OnStart, after it has begun
 * to listen to its own reader and to that of its reference.
 */
#include "ui/layout/relative/RelativeTransformer.h"

#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "ui/layout/ResolutionChange.h"
#include "ui/layout/relative/RelativeScaler.h"

#include <algorithm>

namespace WendraGame {

void RelativeTransformerBase::Describe(Description<RelativeTransformerBase>& d) {
    d.Field("relativeTo", &RelativeTransformerBase::relativeTo);
}

void RelativeTransformerBase::SetRelativeTo(Ref<SceneObject> value) {
    relativeTo = value == sceneObject ? nullptr : value;
}

// A spacer needs the reader that computes its box from fractions, so that case is tested before
// the general one.
BoundsReader& RelativeTransformerBase::ReaderOf(SceneObject& object) {
    if (object.GetComponent<RelativeSpacer>()) return *object.GetOrAddComponent<SpacerBoundsReader>();
    return *object.GetOrAddComponent<BoundsReader>();
}

BoundsReader& RelativeTransformerBase::OwnBoundsReader() {
    if (!ownBounds) ownBounds = &ReaderOf(*sceneObject);
    return *ownBounds;
}

// The self test is repeated here because the described field can be filled without going through
// SetRelativeTo. Null makes ParentBounds fall back to the camera's view.
Ref<BoundsReader> RelativeTransformerBase::ParentBoundsReader() const {
    return relativeTo && relativeTo != sceneObject ? &ReaderOf(*relativeTo) : nullptr;
}

Bounds RelativeTransformerBase::ParentBounds() {
    const Ref<BoundsReader> parent = ParentBoundsReader();
    return parent ? parent->ObjectBounds() : OwnBoundsReader().CameraBounds();
}

void RelativeTransformerBase::Invalidate() {
    if (const Ref<BoundsReader> reader = GetComponent<BoundsReader>()) reader->Invalidate();
}

void RelativeTransformerBase::PropertyChanged() {
    changedViaProperty = true;
    OwnBoundsReader().Invalidate();
}

void RelativeTransformerBase::OnStart() {
    OwnBoundsReader().ChangedListener.Add(this, &RelativeTransformerBase::HandleBoundsChanged);
    if (const Ref<BoundsReader> parent = ParentBoundsReader())
        parent->ChangedListener.Add(this, &RelativeTransformerBase::HandleBoundsChanged);
    RelativeTransformerUpdater::Instance().Register(this);
}

WENDRA_COMPONENT(RelativeTransformerUpdater);

RelativeTransformerUpdater& RelativeTransformerUpdater::Instance() {
    if (instance) return *instance;
    if (Game::Exited())
        throw InvalidOperationException("Trying to instantiate RelativeTransformerUpdater after game has exited");
    instance = SceneObject::Create("RelativeTransformerUpdater")->AddComponent<RelativeTransformerUpdater>();
    return *instance;
}

RelativeTransformerUpdater::Transformers&
RelativeTransformerUpdater::ListFor(Ref<RelativeTransformerBase> transformer) {
    // A RelativeSpacer is a RelativeScaler as well, so it lands in the first list, where its step
    // does nothing.
    return transformer.As<RelativeScaler>() ? transformerRescalers : transformerPositioners;
}

void RelativeTransformerUpdater::Register(Ref<RelativeTransformerBase> transformer) {
    Transformers& list = ListFor(transformer);
    // A second entry would run the step twice per pass and add a second listener.
    if (std::ranges::find(list, transformer) != list.end()) return;
    list.push_back(transformer);
    transformer->ChangedListeners.Add(this, &RelativeTransformerUpdater::Invalidate);
    Invalidate();
}

void RelativeTransformerUpdater::Unregister(Ref<RelativeTransformerBase> transformer) {
    // Reads the instance directly, so that a call during shutdown neither creates an updater nor
    // throws.
    if (!instance || !transformer || std::erase(instance->ListFor(transformer), transformer) == 0) return;
    transformer->ChangedListeners.Remove(instance.Get(), &RelativeTransformerUpdater::Invalidate);
    instance->Invalidate();
}

void RelativeTransformerUpdater::OnStart() {
    ResolutionChange::Instance().AttachListener(this, &RelativeTransformerUpdater::Invalidate, true);
}

void RelativeTransformerUpdater::OnLateUpdate() {
    constexpr int MAX_PASSES = 99;
    for (int pass = 0; pass < MAX_PASSES && requiresUpdate; ++pass) {
        // Cleared before the steps, so that a change they cause sets it again. If a scaler changes
        // a box in pass 0, the positioners are skipped; pass 1 runs the scalers again and, once
        // they leave the flag clear, the positioners. A flag still set after 99 passes carries
        // over to the next frame.
        requiresUpdate = false;
        UpdateTransformers(transformerRescalers);
        if (!requiresUpdate) UpdateTransformers(transformerPositioners);
    }
    if (requiresUpdate) Log::Error("Too many updates on relative updater!");
}

void RelativeTransformerUpdater::UpdateTransformers(Transformers& transformers) {
    // The loop tests each entry again, because a step may destroy an object further down the list.
    std::erase_if(transformers, [](const auto& transformer) { return !transformer; });
    // By index, since a step may register more.
    for (size_t i = 0; i < transformers.size(); ++i)
        if (transformers[i] && transformers[i]->IsActiveAndEnabled()) transformers[i]->OrderedUpdate();
}

}
