/*
 * Steers one state machine per controller layer by a shared set of parameter values. Advance steps
 * the layers, poses the rig, tells the listeners, solves with what is in `ik` and fires the clip
 * events last. Restart swaps the whole Machine, values and layers together, so that the indices
 * found in the controller fit the values. Callbacks may reach back into this class in the middle
 * of a step, which is why StepMachine works on its own reference.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/LayerMachine.h"
#include "engine/animation/Rig.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(Animator);

/// One run of a controller. It is shared so that a callback may restart the animator in the middle of a step.
struct Animator::Machine {
    // Held here too, so that a step still under way after SetController reads the parameter kinds
    // that belong to its values.
    AnimatorControllerPtr controller;
    std::vector<float> values;
    std::vector<LayerMachine> layers;
};

void Animator::Describe(Description<Animator>& d) {
    d.Base<AnimationDriver>();
    d.Property("controller", &Animator::Controller, &Animator::SetController);
    d.Field("fireEvents", &Animator::fireEvents);
    d.Field("logWarnings", &Animator::logWarnings);
    d.Field("skeleton", &Animator::skeleton);
    d.Operation("SetTrigger", &Animator::FireTrigger);
    d.Operation("SetFlag", &Animator::FireTrigger);
    d.Operation("ClearFlag", &Animator::ClearFlag);
    d.Operation("PlayState", &Animator::PlayState);
}

Animator::Animator() : rig(std::make_unique<Rig>()) {
    // Gives even an animator without a controller a machine, as the other methods use it
    // unchecked; it then has no layers.
    Restart();
}

Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerPtr value) {
    controller = std::move(value);
    Restart();
}

void Animator::OnDisable() {
    AnimationDriver::OnDisable();
    overlays.clear();
    // Switching off just the component keeps its states and parameter values; it starts over when
    // the object itself is inactive.
    if (!sceneObject->ActiveInHierarchy()) Restart();
}

void Animator::Restart() {
    machine = std::make_shared<Machine>();
    machine->controller = controller;
    if (!controller) return;
    for (const AnimatorController::Parameter& parameter : controller->parameters)
        machine->values.push_back(parameter.initial);
    for (int layer = 0; layer < std::ssize(controller->layers); ++layer)
        machine->layers.emplace_back(*controller, layer);
}

void Animator::Warn(std::string_view kind, AnimationId id) const {
    // The kind is not compared, so a parameter and a state of the same id give one warning between
    // them.
    if (!logWarnings || std::ranges::count(warned, id) > 0) return;
    warned.push_back(id);
    Log::Warning("The animator of {} has no {} '{}'", sceneObject->Path(), kind, id.label);
}

bool Animator::HasParameter(AnimationId id) const {
    return controller && controller->FindParameter(id) >= 0;
}

int Animator::FindParameter(AnimationId id) const {
    const int index = controller ? controller->FindParameter(id) : -1;
    if (index < 0) Warn("parameter", id);
    return index;
}

float Animator::GetFloat(AnimationId id) const {
    const int index = FindParameter(id);
    return index < 0 ? 0 : machine->values[index];
}

void Animator::SetFloat(AnimationId id, float value) {
    const int index = FindParameter(id);
    if (index < 0) return;
    // A value of 2.7 stays 2.7 in a Float and becomes 2 in an Int; the other kinds turn it into 1.
    switch (controller->parameters[index].kind) {
    case ParameterKind::Float: machine->values[index] = value; break;
    case ParameterKind::Int: machine->values[index] = std::trunc(value); break;
    default: machine->values[index] = value != 0;
    }
}

int Animator::LayerCount() const {
    return static_cast<int>(machine->layers.size());
}

LayerMachine* Animator::FindLayer(int layer) const {
    if (layer >= 0 && layer < LayerCount()) return &machine->layers[layer];
    Warn("layer", std::to_string(layer));
    return nullptr;
}

float Animator::GetLayerWeight(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found ? found->weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerMachine* found = FindLayer(layer)) found->weight = Math::Clamp01(weight);
}

bool Animator::HasState(int layer, AnimationId state) const {
    return layer >= 0 && layer < LayerCount() && controller->layers[layer].FindState(state) >= 0;
}

void Animator::CrossFade(AnimationId state, float seconds, int layer, float normalizedTime) {
    // A negative layer means the first one that has the state; a given layer is the only one
    // tried.
    for (int i = 0; i < LayerCount(); ++i) {
        if ((layer >= 0 && layer != i) || !HasState(i, state)) continue;
        machine->layers[i].Enter(controller->layers[i].FindState(state), seconds, normalizedTime);
        return;
    }
    Warn("state", state);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found ? found->CurrentState(machine->values) : AnimatorStateInfo();
}

AnimatorStateInfo Animator::NextState(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found ? found->NewestState(machine->values) : AnimatorStateInfo();
}

std::vector<AnimationClipPtr> Animator::CurrentClips(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found ? found->CurrentClips(machine->values) : std::vector<AnimationClipPtr>();
}

bool Animator::IsInTransition(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found && found->IsInTransition();
}

float Animator::TransitionProgress(int layer) const {
    const LayerMachine* found = FindLayer(layer);
    return found ? found->TransitionProgress() : 0;
}

void Animator::Overlay(AnimationClipPtr clip, float time, float weight) {
    // Pose empties the list, so an overlay lasts for one pose and has to be given again for the
    // next.
    if (IsActiveAndEnabled()) overlays.push_back({std::move(clip), time, weight});
}

void Animator::Advance(float seconds) {
    // Callbacks may destroy the animator, so the pose, the listeners and the solver each wait on a
    // test of this reference.
    const Ref<Animator> alive = this;
    std::vector<ClipEvent> events;
    StepMachine(seconds * speed, events);
    if (alive) Pose();
    if (alive) NotifyListeners();
    // Listeners ran just before, so what they put into `ik` counts in this frame; it is emptied
    // here and must be set anew for the next.
    if (alive) solver.Solve(sceneObject, skeleton, std::exchange(ik, {}));

    if (!fireEvents) return;
    for (const ClipEvent& event : events)
        event.Fire(sceneObject);
}

void Animator::StepMachine(float seconds, std::vector<ClipEvent>& events) {
    // If a callback restarts the animator, the loops finish on the old run, while Pose already
    // uses the new one.
    const std::shared_ptr<Machine> running = machine;
    std::vector<const AnimatorController::Transition*> taken;
    for (LayerMachine& layer : running->layers) {
        layer.NotifyEntered(*this, running->values);
        layer.Advance(seconds, running->values, events);
        if (const auto* transition = layer.TakeTransition(running->values)) taken.push_back(transition);
    }

    // Only now, so that one trigger can move several layers.
    for (const AnimatorController::Transition* transition : taken) {
        for (const AnimatorController::Condition& condition : transition->conditions) {
            // Flags and numbers keep their values, and a trigger that no taken transition names
            // stays set.
            if (running->controller->parameters[condition.parameter].kind == ParameterKind::Trigger)
                running->values[condition.parameter] = 0;
        }
    }
    // After the reset, so that a trigger set by one of these callbacks is still there for the next
    // step.
    for (LayerMachine& layer : running->layers)
        layer.NotifyEntered(*this, running->values);
}

void Animator::Pose() {
    solver.Undo();
    for (const LayerMachine& layer : machine->layers)
        layer.AddToPose(*rig, sceneObject, machine->values);

    if (!overlays.empty()) {
        float total = 0;
        for (const OverlaidClip& overlay : overlays)
            total += overlay.weight;
        // Weights of 1 and 1 become 0.5 each, while 0.5 and 0.25 stay as they are; the floor of 1
        // also avoids dividing by zero.
        for (const OverlaidClip& overlay : overlays)
            rig->Add(sceneObject, overlay.clip, overlay.time, overlay.weight / std::max(total, 1.0f));
        rig->FinishLayer();
        overlays.clear();
    }
    rig->Apply(Rig::Released::Restore);
}

void Animator::NotifyListeners() {
    const auto isListening = [](const Ref<AnimatorListener>& listener) {
        return listener && listener.As<Component>()->IsActiveAndEnabled();
    };
    for (const Ref<AnimatorListener>& listener : GetComponents<AnimatorListener>()) {
        // Tested before either call, since OnAnimatorMove may switch off or destroy the listener.
        if (isListening(listener)) listener->OnAnimatorMove();
        if (isListening(listener)) listener->OnAnimatorIK(0);
    }
}

}
