// Small values that scene files and data assets hold.
#pragma once

#include "engine/base/Curve.h"

#include <string>

namespace WendraGame {

struct DataNode;
struct ReadContext;
template <class T>
class Description;

/// A field that names a scene; in a file it is just the name.
struct SceneField {
    static SceneField FromData(const DataNode& node, const ReadContext& context);

    operator const std::string&() const { return SceneName; }

    std::string SceneName;
};

/// A curve kept in a file of its own, so that several objects can share it.
struct ScriptableCurve {
    static void Describe(Description<ScriptableCurve>& d);

    float Evaluate(float time) const { return curve.Evaluate(time); }

    AnimationCurve curve;
};

}
