#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/resources/DataNode.h"

#include <optional>

namespace WendraGame {

/// The hashed name of a parameter or a state. A name converts to it, so either can be passed; keep a constexpr one
/// for what is used every frame.
struct AnimationId {
    uint32_t hash = 0;
    /// The beginning of the name, for messages.
    char label[28] = {};

    constexpr AnimationId() = default;
    constexpr AnimationId(std::string_view name) : hash(2166136261u) {
        for (const char letter : name)
            hash = (hash ^ static_cast<uint8_t>(letter)) * 16777619u;
        name.copy(label, sizeof label - 1);
    }
    constexpr AnimationId(const char* name) : AnimationId(std::string_view(name)) {}
    AnimationId(const std::string& name) : AnimationId(std::string_view(name)) {}

    constexpr bool operator==(const AnimationId& other) const { return hash == other.hash; }
};

WENDRA_ENUM(ParameterKind, int, Float, Int, Flag, Trigger);

/// A state machine as its files describe it (docs/motion.md), shared by every Animator that runs it.
struct AnimatorController {
    struct Parameter {
        AnimationId id;
        ParameterKind kind = ParameterKind::Float;
        float initial = 0;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater, AtMost, AtLeast };

        int parameter = 0;
        Test test = Test::NotEqual;
        float value = 0;
    };

    struct Transition {
        int target = 0;
        std::vector<Condition> conditions;
        /// Not before this share of the source state has played.
        std::optional<float> exitTime;
        /// In seconds; none takes the target state's.
        std::optional<float> fade;
    };

    /// A clip, a blend of motions along a parameter, or nothing.
    struct Motion {
        AnimationClipPtr clip;
        int parameter = -1;
        /// In the order of their thresholds.
        std::vector<Motion> children;
        float threshold = 0;
    };

    struct State {
        std::string name;
        AnimationId id;
        /// Of "Layer.State".
        AnimationId fullPath;
        Motion motion;
        float speed = 1;
        int speedParameter = -1;
        float fade = 0.15f;
        std::vector<Transition> transitions;
        /// Entries of class name and fields.
        std::vector<DataNode> behaviours;
    };

    struct Layer {
        std::string name;
        float weight = 1;
        std::vector<State> states;
        int startState = 0;
        std::vector<Transition> fromAnyState;

        /// By name or full path; -1 when there is none.
        int FindState(AnimationId id) const;
    };

    static AnimatorController FromData(const DataNode& node, const ReadContext& context);
    /// Null when there is no such resource.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);

    /// -1 when there is none.
    int FindParameter(AnimationId id) const;

    std::vector<Parameter> parameters;
    /// The first is "Base Layer". None is without a state.
    std::vector<Layer> layers;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}
