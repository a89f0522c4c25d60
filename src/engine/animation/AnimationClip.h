#pragma once

#include "engine/animation/Track.h"
#include "engine/base/Enum.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>

namespace WendraGame {

class SceneObject;
struct DataNode;
struct ReadContext;

/// What happens at the end: Once stops, Hold stays on the last frame and goes on playing.
WENDRA_ENUM(WrapMode, int, Once, Loop, PingPong, Hold);

/// Names a value of an object below the animated one.
struct PropertyPath {
    enum class Kind { Position, Rotation, Scale, Active, BlendShape, Field };

    /// Empty for the animated object itself.
    std::string object;
    Kind kind = Kind::Position;
    std::string component;
    /// Of the field or the blend shape.
    std::string name;

    bool operator==(const PropertyPath&) const = default;
};

struct ClipTrack {
    PropertyPath property;
    /// One bit for each of the property's numbers that the track drives.
    unsigned channels = 0;
    /// Adds to the pose beneath instead of replacing it.
    bool relative = false;
    /// The object may be missing without a warning.
    bool optional = false;
    Track curve;
};

/// Calls an operation of the components on an object.
struct ClipEvent {
    float time = 0;
    std::string object;
    std::string operation;
    std::string argument;

    void Fire(Ref<SceneObject> animated) const;
};

/// Tracks and events over a stretch of time; docs/motion.md describes how one is written.
struct AnimationClip {
    static AnimationClip FromData(const DataNode& node, const ReadContext& context);

    /// Where in the clip a playhead is after running for `time` seconds.
    float LocalTime(double time, WrapMode mode) const;
    /// Appends the events that a playhead passes after `from`, up to and including `to`. A negative `from` takes in
    /// those at the very start.
    void CollectEvents(double from, double to, WrapMode mode, std::vector<ClipEvent>& passed) const;

    std::string name;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipTrack> tracks;
    /// In time order.
    std::vector<ClipEvent> events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline bool Repeats(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

/// Clips by name. In a file: a map of clips, the path of a resource that is one, or a list of either.
class ClipLibrary {
public:
    static ClipLibrary FromData(const DataNode& node, const ReadContext& context);

    /// Replaces a clip of the same name.
    void Add(AnimationClipPtr clip);
    /// Null when there is none.
    AnimationClipPtr Find(std::string_view name) const;
    const std::vector<AnimationClipPtr>& All() const { return clips; }

private:
    std::vector<AnimationClipPtr> clips;
};

/// The object that a clip means by `path`: its first name may lie at any depth below `animated`.
Ref<SceneObject> FindAnimated(Ref<SceneObject> animated, std::string_view path);

}
