/*
 * Small components that pass on or silence animator events, and one that blinks a group of
 * objects.
 */
#include "ui/objects/AnimationRelays.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AnimatorEventDispatcher);
WENDRA_COMPONENT(AnimEvent);
WENDRA_COMPONENT(DisableAnimatorEvents);
WENDRA_COMPONENT(Blink);

void AnimEvent::Describe(Description<AnimEvent>& d) {
    d.Field("animFinishedListener", &AnimEvent::animFinishedListener);
    d.Operation("AnimationFinished", &AnimEvent::AnimationFinished);
}

// Acts once, at creation, and does nothing without an animator.
void DisableAnimatorEvents::OnCreate() {
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->fireEvents = false;
}

void Blink::Describe(Description<Blink>& d) {
    d.Field("objects", &Blink::objects);
    d.Field("interval", &Blink::interval);
}

// The overshoot is dropped: with an interval of 1 and steps of 0.4, the switch comes at 1.2 and
// counting restarts from 0.
void Blink::OnUpdate() {
    if ((timer += Time::deltaTime) < interval) return;
    timer = 0;
    for (const Ref<SceneObject>& object : objects)
        object->SetActive(!object->ActiveSelf());
}

void Blink::ShowAll(bool shown) {
    // Gives the first phase after enabling its full length.
    timer = 0;
    for (const Ref<SceneObject>& object : objects)
        if (object) object->SetActive(shown);
}

}
