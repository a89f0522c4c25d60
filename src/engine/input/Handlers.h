#pragma once

#include "engine/scene/Guarded.h"
#include "engine/scene/SceneObject.h"

/// Finding and calling the components that handle a kind of input event.
namespace WendraGame::Handlers {

/// The nearest object, from `object` upwards, that has an enabled handler.
template <class Handler>
Ref<SceneObject> Nearest(Ref<SceneObject> object) {
    for (; object; object = object->Parent())
        for (const auto& component : object->ComponentList())
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return object;
    return {};
}

/// Calls each enabled handler on the object. One that throws is logged, and the rest still run.
template <class Handler, class Call>
void ForEach(Ref<SceneObject> object, Call call) {
    if (!object) return;
    for (const Ref<Component>& component : object->GetComponents<Component>()) {
        auto* handler = dynamic_cast<Handler*>(component.Get());
        if (handler && component->IsActiveAndEnabled())
            Guarded(component.Get(), "an input event", [&] { call(*handler); });
    }
}

template <class Handler, class... Parameters, class... Arguments>
void Send(Ref<SceneObject> object, void (Handler::*method)(Parameters...), Arguments&&... arguments) {
    ForEach<Handler>(object, [&](Handler& handler) { (handler.*method)(arguments...); });
}

}
