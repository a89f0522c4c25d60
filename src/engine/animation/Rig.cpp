/*
 * Gathers what clips want of each property in a slot, then writes the result to the objects once
 * per pose. Add sums weighted changes against the layers beneath, FinishLayer folds them into the
 * pose, and Apply writes it out; changes that were not finished are not written. Clips that drive
 * the same property share a slot, which also remembers the value to return to. Bindings are kept
 * by clip alone, so one rig serves one animated root.
 */
#include "engine/animation/Rig.h"

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

constexpr bool Has(unsigned channels, int channel) {
    return (channels >> channel) & 1;
}

}

void Rig::Slot::Drive(unsigned channels) {
    if (!driven) pose = rest;
    // Channels driven by neither this pose nor the last. This must be worked out before `driven`
    // takes in the new bits.
    const unsigned taken = channels & ~(driven | lastDriven);
    driven |= channels;
    if (!taken) return;

    // A value that was left as a clip wrote it keeps its old rest; one that the game has set since rests there.
    const Vec4 current = property.Read();
    for (int i = 0; i < 4; ++i) {
        if (Has(taken, i) && current[i] != written[i]) pose[i] = rest[i] = current[i];
    }
}

void Rig::Slot::Write(Released released) {
    // With `lastDriven` 0b0011 and `driven` 0b0010, only channel 0 goes back to its rest.
    const unsigned restored = released == Released::Restore ? lastDriven & ~driven : 0;
    lastDriven = std::exchange(driven, 0);
    if (!(lastDriven | restored) || !property.IsAlive()) return;

    const Vec4 current = property.Read();
    Vec4 value = current;
    for (int i = 0; i < 4; ++i) {
        if (Has(lastDriven, i)) written[i] = value[i] = pose[i];
        if (Has(restored, i)) written[i] = value[i] = rest[i];
    }
    // The masks and `written` are settled by now, so hooks that run on this write and drive the
    // slot again already belong to the next pose.
    if (value != current) property.Write(value);
}

Rig::Slot* Rig::SlotFor(const AnimatedProperty& property) {
    if (!property.IsAlive()) return nullptr;
    const auto same = std::ranges::find_if(slots, [&](const Slot& slot) { return slot.property.IsSameAs(property); });
    // Bindings hold pointers to slots, which stay valid because a deque does not move its elements
    // when one is added at the end.
    return same != slots.end() ? &*same : &slots.emplace_back(Slot{property});
}

Rig::Binding& Rig::Bind(Ref<SceneObject> animated, const AnimationClipPtr& clip) {
    const auto [entry, isNew] = bindings.try_emplace(clip);
    // A clip added in this pose or the last keeps its binding. The initial -2 lies below -1, so a
    // new binding is filled even at pose 0.
    Binding& binding = entry->second;
    // Objects come and go, so missing targets are looked for again whenever the clip starts anew.
    if (std::exchange(binding.lastPose, poseCount) >= poseCount - 1) return binding;

    binding.slots.resize(clip->tracks.size());
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        Slot*& slot = binding.slots[i];
        if (slot && slot->property.IsAlive()) continue;
        const ClipTrack& track = clip->tracks[i];
        slot = SlotFor(AnimatedProperty::Find(animated, track.property));
        if (!slot && isNew && !track.optional) {
            Log::Warning("Clip {} finds no '{} {}{}' under {}", clip->name, track.property.object,
                         track.property.component, track.property.name, animated->Path());
        }
    }
    return binding;
}

void Rig::Add(Ref<SceneObject> animated, const AnimationClipPtr& clip, float time, float weight) {
    const Binding& binding = Bind(animated, clip);
    for (size_t t = 0; t < clip->tracks.size(); ++t) {
        Slot* slot = binding.slots[t];
        if (!slot || !slot->property.IsAlive()) continue;

        const ClipTrack& track = clip->tracks[t];
        const Vec4 value = track.curve.Evaluate(time);
        // Drive comes before `pose` is read below, as it resets the pose to the rest values for
        // the slot's first clip.
        slot->Drive(track.channels);
        for (int i = 0; i < 4; ++i) {
            if (!Has(track.channels, i)) continue;
            const float change = track.relative             ? value[i]
                                 : slot->property.IsAngle() ? Math::DeltaAngle(slot->pose[i], value[i])
                                                            : value[i] - slot->pose[i];
            // Over a pose of 10, clips at 20 with weight 0.75 and 30 with 0.25 add 7.5 + 5, which
            // makes 22.5. Weights below 1 leave the rest to the layers beneath.
            slot->change[i] += change * weight;
        }
    }
}

void Rig::FinishLayer(float weight) {
    // Clearing the change lets the next layer start from nothing and measure against the new pose.
    for (Slot& slot : slots)
        slot.pose += std::exchange(slot.change, Vec4(0)) * weight;
}

void Rig::Apply(Released released) {
    ++poseCount;
    // By index: a write runs hooks, which may play another clip and so add slots.
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].Write(released);
}

}
