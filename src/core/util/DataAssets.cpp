/*
 * Turns a data node into a scene name, empty for a null node, and describes the curve asset's
 * field.
 */
#include "core/util/DataAssets.h"

#include "engine/scene/Description.h"

namespace WendraGame {

SceneField SceneField::FromData(const DataNode& node, const ReadContext&) {
    return {node.IsNull() ? std::string() : node.AsString()};
}

void ScriptableCurve::Describe(Description<ScriptableCurve>& d) {
    d.Field("curve", &ScriptableCurve::curve);
}

}
