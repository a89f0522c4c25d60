#pragma once

#include "engine/scene/Description.h"

namespace WendraGame {

/// What the probes have seen, as "Object.Hook".
inline std::vector<std::string> trace;

/// A component that records its hooks and lets a test act inside them.
class Probe : public Component {
public:
    static void Describe(Description<Probe>& d) {
        d.Field("number", &Probe::number);
        d.Field("other", &Probe::other);
        d.Field("others", &Probe::others);
        d.Field("poked", &Probe::poked);
        d.Operation("SetNumber", &Probe::SetNumber);
    }

    void SetNumber(int value) { number = value; }
    void Note(const std::string& hook) {
        trace.push_back(sceneObject->name + "." + hook);
        if (const auto action = actions.find(hook); action != actions.end()) action->second();
    }

    int number = 0;
    Ref<Probe> other;
    std::vector<Ref<SceneObject>> others;
    Event<int> poked;
    std::map<std::string, std::function<void()>> actions;

protected:
    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override { Note("Start"); }
    void OnUpdate() override { Note("Update"); }
    void OnLateUpdate() override { Note("Late"); }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
};

inline Ref<Probe> NewProbe(std::string name, Ref<SceneObject> parent = {}) {
    return SceneObject::Create(std::move(name), parent)->AddComponent<Probe>();
}

/// The trace so far, separated by spaces; it then starts afresh.
inline std::string TakeTrace() {
    return fmt::format("{}", fmt::join(std::exchange(trace, {}), " "));
}

}
