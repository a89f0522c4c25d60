#pragma once

#include "engine/scene/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace WendraGame {

class SceneObject;

/// One way to reach the text of an object, whichever of these it carries: a label, a button (the first active label
/// on or below it) or a tooltip trigger. The first of them that the object itself has decides.
namespace TextComponentExtension {

/// Each gives an empty function when the object carries none of them. A function throws when its component does not
/// offer the operation.
std::function<void(const std::string&)> GetTextSetter(Ref<SceneObject> object);
std::function<std::optional<std::string>()> GetTextGetter(Ref<SceneObject> object);
std::function<void(float)> GetTextAlphaSetter(Ref<SceneObject> object);
std::function<float()> GetTextAlphaGetter(Ref<SceneObject> object);

/// These bind and call in one step; a failure is logged and gives false or nothing.
bool TrySetText(Ref<SceneObject> object, const std::string& text);
std::optional<std::string> TryGetText(Ref<SceneObject> object);
bool TrySetTextAlpha(Ref<SceneObject> object, float alpha);
std::optional<float> TryGetTextAlpha(Ref<SceneObject> object);

}

}
