#pragma once

#include "ui/layout/relative/BoundsReader.h"

namespace WendraGame {

/// Places or sizes a flat object against the box of another, or else against the view of its orthographic camera.
class RelativeTransformerBase : public Component {
public:
    static void Describe(Description<RelativeTransformerBase>& d);

    Ref<SceneObject> RelativeTo() const { return relativeTo; }
    /// The object itself counts as none. Changes of a reference that is set after start do not start a layout pass.
    void SetRelativeTo(Ref<SceneObject> value);

    BoundsReader& OwnBoundsReader();
    Ref<Camera> RenderingCamera() { return OwnBoundsReader().RenderingCamera(); }
    Bounds OwnBounds() { return OwnBoundsReader().ObjectBounds(); }
    Bounds ParentBounds();
    void Invalidate();

    /// One step of layout; the updater calls it.
    virtual void OrderedUpdate() = 0;

    /// Raised when its own box or its reference changes.
    Event<Ref<RelativeTransformerBase>> ChangedListeners;

protected:
    template <class T>
    void ApplyPropertyValue(T& property, const T& value) {
        if (std::exchange(property, value) != value) PropertyChanged();
    }

    void PropertyChanged();

    /// Forces one placement although no box has changed, as the first must be.
    bool changedViaProperty = true;

private:
    void OnStart() override;
    void HandleBoundsChanged() { ChangedListeners.Raise(this); }
    Ref<BoundsReader> ParentBoundsReader() const;
    /// The reader that an object gets when it has none.
    static BoundsReader& ReaderOf(SceneObject& object);

    Ref<SceneObject> relativeTo;
    Ref<BoundsReader> ownBounds;
};

/// Runs a scene's scalers and then its positioners, late in the frame and only after a change, until nothing moves.
class RelativeTransformerUpdater : public Component {
public:
    /// Made on first use; throws once the game has exited.
    static RelativeTransformerUpdater& Instance();

    void Register(Ref<RelativeTransformerBase> transformer);
    static void Unregister(Ref<RelativeTransformerBase> transformer);
    void Invalidate() { requiresUpdate = true; }

private:
    using Transformers = std::vector<Ref<RelativeTransformerBase>>;

    void OnStart() override;
    void OnLateUpdate() override;
    Transformers& ListFor(Ref<RelativeTransformerBase> transformer);
    static void UpdateTransformers(Transformers& transformers);

    static inline Ref<RelativeTransformerUpdater> instance;

    Transformers transformerRescalers;
    Transformers transformerPositioners;
    bool requiresUpdate = true;
};

}
