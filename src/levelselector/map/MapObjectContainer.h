/*
 * Holds a list of components, keeps their scene objects under its own, and fades chosen ones
 * through a single tween. The public fade routines differ in the target list they hand to Fade,
 * which stores it in alphaTargets; the tween then calls SetAlpha, and that reaches the objects
 * through the virtual SetObjectAlpha. The tween, the targets and the destroy flag are shared by
 * all fades of a container, so two groups can't fade independently at the same time.
 */
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace WendraGame {

/// A group of map objects under one parent that fade in and out together: all of them, some, or all but some, and
/// are destroyed after a fade-out when asked. A new fade replaces the running one.
template <class T>
class MapObjectContainer : public Component {
public:
    float Alpha() const { return currentAlpha; }
    /// Only the objects of the last fade, or all before the first.
    void SetAlpha(float value) {
        if (std::abs(value - currentAlpha) <= std::numeric_limits<float>::denorm_min()) return;
        // A target that has left containerObjects in the meantime is no longer touched, because
        // the loop runs over the container and not over the targets.
        for (const Ref<T>& object : containerObjects)
            if (object && (!alphaTargets || Contains(*alphaTargets, object))) SetObjectAlpha(*object, value);
        currentAlpha = value;
    }

    int Count() const { return static_cast<int>(containerObjects.size()); }
    const Ref<T>& operator[](int index) const { return containerObjects.at(index); }
    const std::vector<Ref<T>>& Objects() const { return containerObjects; }

    void AddObject(const Ref<T>& object) {
        if (!object) return;
        object->sceneObject->SetParent(sceneObject);
        containerObjects.push_back(object);
    }

    // Destroys the scene object as well as dropping the entry. An index out of range throws from
    // at() before anything changes.
    void RemoveObjectAt(int index) {
        const Ref<T> object = containerObjects.at(index);
        if (object) Destroy(object->sceneObject);
        containerObjects.erase(containerObjects.begin() + index);
    }

    bool RemoveObject(const Ref<T>& object) {
        const auto found = std::ranges::find(containerObjects, object);
        if (found == containerObjects.end()) return false;
        RemoveObjectAt(static_cast<int>(found - containerObjects.begin()));
        return true;
    }

    void Clear() {
        // The tween is stopped before the objects go, and the targets are emptied, so a Fade still
        // waiting wakes up, finds nothing to remove and ends.
        alphaTween.Stop();
        if (alphaTargets) alphaTargets->clear();
        for (const Ref<T>& object : containerObjects)
            if (object) Destroy(object->sceneObject);
        containerObjects.clear();
    }

    Routine FadeOutAll(float duration, bool destroyAfter) { return Fade(0, duration, containerObjects, destroyAfter); }
    Routine FadeInAll(float duration) { return Fade(1, duration, containerObjects, false); }
    Routine FadeOutOnly(std::vector<Ref<T>> objects, float duration, bool destroyAfter) {
        return Fade(0, duration, std::move(objects), destroyAfter);
    }
    Routine FadeInOnly(std::vector<Ref<T>> objects, float duration) {
        return Fade(1, duration, std::move(objects), false);
    }
    Routine FadeOutExcept(std::vector<Ref<T>> objects, float duration, bool destroyAfter) {
        return Fade(0, duration, AllBut(objects), destroyAfter);
    }
    Routine FadeInExcept(std::vector<Ref<T>> objects, float duration) {
        return Fade(1, duration, AllBut(objects), false);
    }

    /// The fade itself: a linear tween of Alpha over the targets.
    Routine Fade(float alpha, float duration, std::vector<Ref<T>> targets, bool destroyAfter) {
        // With no targets the call returns before touching shared state, so a fade already running
        // goes on.
        if (targets.empty()) co_return;
        destroyAlphaTargetsAfterFading = destroyAfter;
        alphaTween.Stop();
        alphaTargets = targets;
        if (duration == 0) {
            SetAlpha(alpha);
            co_return;
        }
        // currentAlpha still describes the targets of the last fade. Reading the first new target
        // avoids a jump: after group A faded to 0, a fade of group B at 0.7 starts from 0.7.
        currentAlpha = targets.front() ? GetObjectAlpha(*targets.front()) : currentAlpha;
        alphaTween = TweenValue(
            Ref<Object>(this), [this] { return currentAlpha; }, [this](float value) { SetAlpha(value); }, alpha,
            duration);
        while (alphaTween.IsRunning())
            co_await NextFrame();
        if (!destroyAlphaTargetsAfterFading || !alphaTargets) co_return;
        // RemoveObjectAt shifts the later entries down, so the loop runs backwards and the indices
        // still to come stay valid.
        for (int i = Count() - 1; i >= 0; --i)
            if (Contains(*alphaTargets, containerObjects[i])) RemoveObjectAt(i);
    }

protected:
    virtual float GetObjectAlpha(T& object) = 0;
    virtual void SetObjectAlpha(T& object, float alpha) = 0;

    std::vector<Ref<T>> containerObjects;
    /// None until the first fade.
    std::optional<std::vector<Ref<T>>> alphaTargets;
    // Stays set while the fade runs, which lets a subclass tell the objects about to be destroyed
    // from the others.
    bool destroyAlphaTargetsAfterFading = false;

private:
    static bool Contains(const std::vector<Ref<T>>& list, const Ref<T>& object) {
        return std::ranges::find(list, object) != list.end();
    }

    // Keeps the container's order and lists an object once even if it was added twice.
    std::vector<Ref<T>> AllBut(const std::vector<Ref<T>>& excluded) const {
        std::vector<Ref<T>> rest;
        for (const Ref<T>& object : containerObjects)
            if (!Contains(excluded, object) && !Contains(rest, object)) rest.push_back(object);
        return rest;
    }

    Tween alphaTween;
    float currentAlpha = 1;
};

}
