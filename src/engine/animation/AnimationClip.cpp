/*
 * Finds where a playhead stands in a clip, which events it passes and which object a clip's path
 * means, and keeps clips by name. A player lets its time run on past the clip's length and passes
 * it to LocalTime for the pose and to CollectEvents for the events; both must fold cycles alike,
 * or events would drift from the motion.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/scene/Description.h"
#include "engine/scene/Guarded.h"

namespace WendraGame {

Ref<SceneObject> FindAnimated(Ref<SceneObject> animated, std::string_view path) {
    if (path.empty()) return animated;
    if (const Ref<SceneObject> child = animated->FindChild(path)) return child;

    const size_t slash = path.find('/');
    // For "Arm/Hand" without such a direct child, the first "Arm" found below is taken and must
    // have the "Hand"; no second "Arm" is tried.
    const Ref<SceneObject> first = animated->FindDescendant(path.substr(0, slash));
    return first && slash != path.npos ? first->FindChild(path.substr(slash + 1)) : first;
}

void ClipEvent::Fire(Ref<SceneObject> animated) const {
    const Ref<SceneObject> receiver = animated ? FindAnimated(animated, object) : nullptr;
    if (!receiver) return;
    const Argument passed = argument.empty() ? Argument() : Argument(argument);
    Guarded(receiver.Get(), operation, [&] { CallOperation(receiver, operation, passed); });
}

float AnimationClip::LocalTime(double time, WrapMode mode) const {
    if (length <= 0) return 0;
    if (!Repeats(mode)) return static_cast<float>(std::clamp<double>(time, 0, length));

    // With a length of 2, time 3.5 is cycle 1 and 1.5 within it: Loop gives 1.5, PingPong runs
    // back and gives 0.5.
    const double cycle = std::floor(time / length);
    const auto within = static_cast<float>(time - cycle * length);
    return mode == WrapMode::PingPong && std::fmod(cycle, 2) != 0 ? length - within : within;
}

void AnimationClip::CollectEvents(double from, double to, WrapMode mode, std::vector<ClipEvent>& passed) const {
    if (events.empty()) return;
    const bool repeats = Repeats(mode) && length > 0;
    const auto cycleAt = [&](double time) { return repeats && time > 0 ? static_cast<int64_t>(time / length) : 0; };

    for (int64_t cycle = cycleAt(from); cycle <= cycleAt(to); ++cycle) {
        const bool backwards = mode == WrapMode::PingPong && cycle % 2 == 1;
        for (size_t i = 0; i < events.size(); ++i) {
            // Backward cycles are walked from the last event to the first, which keeps the passed
            // events in time order.
            const ClipEvent& event = events[backwards ? events.size() - 1 - i : i];
            // An event at a turning point is passed once, by the forward run.
            if (backwards && (event.time <= 0 || event.time >= length)) continue;
            // With PingPong, a length of 2 and an event at 0.5, the first three times are 0.5, 3.5
            // and 4.5.
            const double time = static_cast<double>(cycle) * length + (backwards ? length - event.time : event.time);
            if (time > from && time <= to) passed.push_back(event);
        }
    }
}

ClipLibrary ClipLibrary::FromData(const DataNode& node, const ReadContext& context) {
    ClipLibrary library;
    if (node.IsScalar()) {
        std::shared_ptr<ClipLibrary> file;
        Codec::Read(file, node, context);
        library = *file;
    } else if (node.IsList()) {
        for (const DataNode& part : node.items) {
            const ClipLibrary more = FromData(part, context);
            for (const AnimationClipPtr& clip : more.clips)
                library.Add(clip);
        }
    } else {
        for (const DataNode& clip : node.AsMap())
            library.Add(std::make_shared<AnimationClip>(AnimationClip::FromData(clip, context)));
    }
    return library;
}

void ClipLibrary::Add(AnimationClipPtr clip) {
    // A replaced clip keeps its place in the list, so the first clip, which AnimationPlayer may
    // fall back on, stays first.
    const auto same = std::ranges::find(clips, clip->name, &AnimationClip::name);
    (same == clips.end() ? clips.emplace_back() : *same) = std::move(clip);
}

AnimationClipPtr ClipLibrary::Find(std::string_view name) const {
    const auto found = std::ranges::find(clips, name, &AnimationClip::name);
    return found == clips.end() ? nullptr : *found;
}

}
