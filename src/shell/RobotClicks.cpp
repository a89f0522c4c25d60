/*
 * Finds or creates the robot's mark through registered names, so this code needs no type from the
 * robots' side. SetProbability relies on FindOrAdd and does nothing when that returns empty.
 */
#include "shell/RobotClicks.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame::RobotClicks {

namespace {

constexpr std::string_view MARK_CLASS = "TestRobotClickable";
constexpr std::string_view SET_PROBABILITY = "SetClickProbability";

}

Ref<Component> FindOrAdd(const Ref<SceneObject>& object) {
    if (!object) return nullptr;
    for (const Ref<Component>& component : object->GetComponents<Component>()) {
        const ClassInfo* info = component ? ClassInfo::Of(*component) : nullptr;
        // Recognises a mark by its operation, whatever its class is called.
        if (info && info->FindOperation(SET_PROBABILITY)) return component;
    }
    const ClassInfo* mark = ClassInfo::Find(MARK_CLASS);
    if (!mark || !mark->create) return nullptr;
    std::unique_ptr<Component> made = mark->create();
    // The reference is taken before the move, after which `made` is null.
    const Ref<Component> added(made.get());
    object->AddComponent(std::move(made));
    return added;
}

void SetProbability(const Ref<SceneObject>& object, float probability) {
    if (FindOrAdd(object)) CallOperation(object, SET_PROBABILITY, static_cast<double>(probability));
}

}
