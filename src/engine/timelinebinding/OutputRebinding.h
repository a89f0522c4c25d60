#pragma once

#include "engine/animation/Timeline.h"
#include "engine/scene/Object.h"

#include <optional>
#include <span>

namespace WendraGame {

class SceneObject;
class TimelinePlayer;

/// Which outputs of a timeline a rule takes, and what it binds them to. A rule without a name takes outputs of any
/// name, one without a kind outputs of any kind.
struct OutputRule {
    std::optional<std::string> name;
    std::optional<Timeline::OutputKind> kind;
    /// None silences the outputs it takes.
    Ref<SceneObject> target;

    bool Fits(const Timeline::Output& output) const;
};

/// Binds each output of `timeline` on `player` to the target of the first rule that fits it, so that one timeline
/// written against stand-in names plays on whichever objects the scene has now. Outputs that no rule fits keep their
/// bindings. Returns how many outputs were bound.
int RebindOutputs(TimelinePlayer& player, const Timeline& timeline, std::span<const OutputRule> rules);

/// RebindOutputs, then plays the timeline from its start.
void RebindAndPlay(TimelinePlayer& player, TimelinePtr timeline, std::span<const OutputRule> rules);

}
