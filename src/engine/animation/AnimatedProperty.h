#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/base/Math.h"

namespace WendraGame {

class Component;
struct FieldInfo;

/// Reads and writes one value of one object as up to four numbers.
class AnimatedProperty {
public:
    /// The result is not alive when `animated` has no such object, component or blend shape.
    static AnimatedProperty Find(Ref<SceneObject> animated, const PropertyPath& path);

    bool IsAlive() const { return static_cast<bool>(component); }
    bool IsAngle() const { return kind == PropertyPath::Kind::Rotation; }
    bool IsSameAs(const AnimatedProperty& other) const;

    Vec4 Read() const;
    void Write(Vec4 value);

private:
    PropertyPath::Kind kind = PropertyPath::Kind::Position;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    int blendShape = -1;
    /// A rotation has many sets of angles; as long as it is the one written, it reads back as it was given.
    Vec3 writtenAngles{0};
    Quat writtenRotation = Math::NO_ROTATION;
};

}
