/*
 * Points a timeline's outputs at scene objects by matching each against an ordered list of rules.
 */
#include "engine/timelinebinding/OutputRebinding.h"

#include "engine/animation/TimelinePlayer.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

bool OutputRule::Fits(const Timeline::Output& output) const {
    return (!name || *name == output.name) && (!kind || *kind == output.kind);
}

int RebindOutputs(TimelinePlayer& player, const Timeline& timeline, std::span<const OutputRule> rules) {
    int bound = 0;
    for (const Timeline::Output& output : timeline.outputs) {
        // The first fit wins, so a narrow rule must stand before a broad one.
        const auto rule = std::ranges::find_if(rules, [&](const OutputRule& each) { return each.Fits(output); });
        if (rule == rules.end()) continue;
        player.SetBinding(output.name, rule->target);
        ++bound;
    }
    return bound;
}

void RebindAndPlay(TimelinePlayer& player, TimelinePtr timeline, std::span<const OutputRule> rules) {
    if (!timeline) return;
    // Bindings are set before playback starts, and while `timeline` still holds the pointer that
    // is moved away next.
    RebindOutputs(player, *timeline, rules);
    player.Play(std::move(timeline));
}

}
