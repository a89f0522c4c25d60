/*
 * Runs one layer of a state machine as weighted runs in a cross fader, whose last entry is the
 * newest state. Advance moves the runs on and collects clip events, TakeTransition looks at the
 * newest run's time before and after that step, and AddToPose mixes the runs' clips into a rig.
 * TakeTransition therefore belongs after Advance. States are entered through Enter, which leaves a
 * flag that NotifyEntered uses up. Run times are normalised, so they are multiplied by a clip's
 * length wherever seconds are needed.
 */
#include "engine/animation/LayerMachine.h"

#include "engine/animation/Rig.h"

namespace WendraGame {

namespace {

using Condition = AnimatorController::Condition;
using Motion = AnimatorController::Motion;
using Transition = AnimatorController::Transition;

/// The length of a state with nothing to play, or only a still pose.
constexpr float STILL_LENGTH = 1;

/// Calls `visit(clip, weight)` for the clips that the motion mixes at these parameter values.
template <class Visit>
void ForEachClip(const Motion& motion, LayerMachine::Values values, float weight, const Visit& visit) {
    // A neighbour with share 0 stops here, so visitors see only clips with a weight above 0.
    if (weight <= 0) return;
    if (motion.clip) visit(motion.clip, weight);
    if (motion.children.empty()) return;

    const float value = values[motion.parameter];
    // Needs the children in rising order of threshold. With thresholds 0, 2 and 6 and a value of
    // 3, `next` is the child at 6 and `below` the one at 2; the share is 0.25, so they get 0.25
    // and 0.75 of the weight. Before the first threshold or past the last, both names stand for
    // the same child.
    const auto next = std::ranges::upper_bound(motion.children, value, {}, &Motion::threshold);
    const Motion& below = next == motion.children.begin() ? *next : *std::prev(next);
    const Motion& above = next == motion.children.end() ? below : *next;
    const float share = Math::InverseLerp(below.threshold, above.threshold, value);
    ForEachClip(below, values, weight * (1 - share), visit);
    ForEachClip(above, values, weight * share, visit);
}

/// Blended clips run in step, over the weighted mean of their lengths.
float LengthOf(const Motion& motion, LayerMachine::Values values) {
    float sum = 0;
    float total = 0;
    ForEachClip(motion, values, 1, [&](const AnimationClipPtr& clip, float weight) {
        sum += clip->length * weight;
        // A clip without length stays out of the total, so a still pose does not shorten the
        // blend: 2 seconds at weight 0.5 beside a still pose at 0.5 gives 1 / 0.5 = 2.
        total += clip->length > 0 ? weight : 0;
    });
    return total > 0 ? sum / total : STILL_LENGTH;
}

/// Of a blend only the strongest clip fires events, or a walk blended with a run would step twice.
const AnimationClip* StrongestClip(const Motion& motion, LayerMachine::Values values) {
    const AnimationClip* strongest = nullptr;
    float most = 0;
    ForEachClip(motion, values, 1, [&](const AnimationClipPtr& clip, float weight) {
        // Strictly greater, so of equally strong clips the first one visited wins.
        if (weight > most) strongest = clip.get();
        most = std::max(most, weight);
    });
    return strongest;
}

bool Holds(const Condition& condition, float value) {
    switch (condition.test) {
    case Condition::Test::Equal: return value == condition.value;
    case Condition::Test::NotEqual: return value != condition.value;
    case Condition::Test::Less: return value < condition.value;
    case Condition::Test::Greater: return value > condition.value;
    case Condition::Test::AtMost: return value <= condition.value;
    case Condition::Test::AtLeast: return value >= condition.value;
    }
    return false;
}

}

LayerMachine::LayerMachine(const AnimatorController& controller, int layerIndex)
    : layer(controller.layers[layerIndex]), weight(layer.weight), controller(controller), layerIndex(layerIndex) {
    // The start state goes in without a fade, so that the fader has a newest entry for the methods
    // that read `entries.back()`.
    Enter(layer.startState, 0, 0);
}

void LayerMachine::Enter(int state, float fadeSeconds, float normalizedTime) {
    // Both times begin equal, so a state entered halfway does not seem to have just passed the
    // part before.
    fader.Start({&layer.states[state], normalizedTime, normalizedTime}, fadeSeconds);
    entered = true;
}

void LayerMachine::Advance(float seconds, Values values, std::vector<ClipEvent>& events) {
    fader.Advance(seconds);
    for (Run& run : fader.entries) {
        const AnimatorController::State& state = *run.state;
        const float speed = state.speed * (state.speedParameter >= 0 ? values[state.speedParameter] : 1);
        run.timeBefore = run.time;
        // A step in shares of the length: 0.1 seconds at speed 2 in a motion of 0.5 seconds adds
        // 0.4. The length is taken anew at each step, as the parameters may have shifted the
        // blend.
        run.time += seconds * speed / LengthOf(state.motion, values);

        // A run that begins at 0 collects events from -1, so that its range starts before an event
        // at time 0. The exchange comes first in the condition, so the flag is cleared even for a
        // run that begins later.
        const bool fromStart = std::exchange(run.justStarted, false) && run.timeBefore == 0;
        const AnimationClip* clip = StrongestClip(state.motion, values);
        // A layer without weight fires no events, though its time runs on.
        if (clip && weight > 0)
            clip->CollectEvents(fromStart ? -1 : run.timeBefore * clip->length, run.time * clip->length, clip->wrap,
                                events);
    }
}

// An empty list of conditions holds, so a transition with neither conditions nor exit time is due
// at once.
bool LayerMachine::IsDue(const Transition& transition, Values values) const {
    const auto holds = [&](const Condition& condition) { return Holds(condition, values[condition.parameter]); };
    if (!std::ranges::all_of(transition.conditions, holds)) return false;
    if (!transition.exitTime) return true;

    const Run& run = fader.entries.back();
    const double exit = *transition.exitTime;
    if (run.time < exit) return false;
    // A loop that waits for a condition leaves at that point of a cycle, not as soon as the condition holds.
    const AnimationClip* clip = StrongestClip(run.state->motion, values);
    if (transition.conditions.empty() || !clip || !Repeats(clip->wrap)) return true;
    // True only in the step that passes the exit point of a cycle. With an exit at 0.75, going
    // from 2.7 to 2.8 lifts the floor from 1 to 2; going from 2.8 to 2.9 leaves it at 2.
    return std::floor(run.time - exit) > std::floor(run.timeBefore - exit);
}

bool LayerMachine::NeedsTrigger(const Transition& transition) const {
    return std::ranges::any_of(transition.conditions, [this](const Condition& condition) {
        return controller.parameters[condition.parameter].kind == ParameterKind::Trigger;
    });
}

const Transition* LayerMachine::TakeTransition(Values values) {
    const AnimatorController::State* newest = fader.entries.back().state;
    const auto take = [this](const Transition& transition) {
        // The transition's own fade goes before that of the target state.
        Enter(transition.target, transition.fade.value_or(layer.states[transition.target].fade), 0);
        return &transition;
    };

    // These are tried first and even during a fade, so they can interrupt one. Within a list, the
    // first that is due wins.
    for (const Transition& transition : layer.fromAnyState) {
        if (!IsDue(transition, values)) continue;
        // Without a trigger, a condition that stays true would enter the newest state again at
        // each call and keep it at its start.
        if (&layer.states[transition.target] != newest || NeedsTrigger(transition)) return take(transition);
    }
    if (IsInTransition()) return nullptr;
    for (const Transition& transition : newest->transitions) {
        if (IsDue(transition, values)) return take(transition);
    }
    return nullptr;
}

void LayerMachine::AddToPose(Rig& rig, Ref<SceneObject> animated, Values values) const {
    if (weight <= 0) return;
    for (const Run& run : fader.entries) {
        ForEachClip(run.state->motion, values, run.weight, [&](const AnimationClipPtr& clip, float share) {
            // The clips share one normalised time, each scaled by its own length, which keeps a
            // blend in step: at 0.5, a clip of 1 second is read at 0.5 seconds and one of 0.6 at
            // 0.3.
            rig.Add(animated, clip, clip->LocalTime(run.time * clip->length, clip->wrap), share);
        });
    }
    rig.FinishLayer(weight);
}

void LayerMachine::NotifyEntered(Animator& animator, Values values) {
    const AnimatorController::State* state = fader.entries.back().state;
    // The flag is cleared before the behaviours run, so an Enter during their calls stays marked
    // for the next time. Of several states entered between two calls, only the newest is told.
    if (!std::exchange(entered, false) || state->behaviours.empty()) return;

    // Instances are made when their state is first notified and kept for later entries, so their
    // fields last between visits.
    auto& instances = behaviours[state];
    while (instances.size() < state->behaviours.size())
        instances.push_back(StateBehaviour::Create(state->behaviours[instances.size()]));

    const AnimatorStateInfo info = NewestState(values);
    for (const auto& behaviour : instances)
        behaviour->OnStateEnter(animator, info, layerIndex);
}

AnimatorStateInfo LayerMachine::Describe(const Run& run, Values values) const {
    const AnimatorController::State& state = *run.state;
    return {state.name, state.id, state.fullPath, static_cast<float>(run.time), LengthOf(state.motion, values)};
}

std::vector<AnimationClipPtr> LayerMachine::CurrentClips(Values values) const {
    std::vector<AnimationClipPtr> clips;
    // The weights are dropped here, and a clip that two mixed children share is listed twice.
    ForEachClip(Current().state->motion, values, 1,
                [&](const AnimationClipPtr& clip, float) { clips.push_back(clip); });
    return clips;
}

}
