#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/SceneObject.h"

#include <any>

namespace WendraGame {

class Camera;

/// The depths of a flat scene; a later one lies nearer to the camera.
WENDRA_ENUM(ObjectLayer, int32_t, BACKGROUNDIMAGE, BACKGROUND, INGAME, GUI);

/// The tags of a flat scene's objects.
namespace GameObjectType {

inline constexpr const char* BACKGROUNDIMAGE = "TAG_BACKGROUNDIMAGE";
inline constexpr const char* BACKGROUND = "TAG_BACKGROUND";
inline constexpr const char* INGAME = "TAG_INGAME";
inline constexpr const char* GUI = "TAG_GUI";
inline constexpr const char* TOP = "TAG_TOP";

}

/// Placing, measuring and wiring scene objects.
///
/// Logical coordinates do not depend on the screen's shape: x is the local x over the main camera's aspect ratio, and
/// y grows downwards.
namespace GameObjectExtensions {

/// Set by a batch run, in which nothing is drawn.
inline bool alwaysVisibleToPlayer = false;

void SetScaleX(Ref<SceneObject> object, float value);
void SetScaleY(Ref<SceneObject> object, float value);
void SetScale(Ref<SceneObject> object, float value);

float GetLogicalPositionX(Ref<SceneObject> object);
float GetLogicalPositionY(Ref<SceneObject> object);
/// The object keeps its logical x when the screen changes shape.
void SetLogicalPosition(Ref<SceneObject> object, float x, float y);
void SetLogicalPositionX(Ref<SceneObject> object, float x);
void SetLogicalPositionY(Ref<SceneObject> object, float y);
float GetLogicalWidth(Ref<SceneObject> object);
float GetLogicalHeight(Ref<SceneObject> object);

float GetZ(ObjectLayer layer);
void SetObjectLayer(Ref<SceneObject> object, ObjectLayer layer);
void SetLayerRecursively(Ref<SceneObject> object, int layer);

/// In the world: of the object's renderer or else its graphic, and with `recursive` of its active descendants'
/// renderers too. An object with neither counts as a point.
Bounds GetBounds(Ref<SceneObject> object, bool recursive, bool ignoreParticles);
/// In pixels: the box of all that the object and its active descendants draw, particles aside, as the camera shows it.
Rect GetScreenRect(Ref<SceneObject> object, const Camera& camera);
/// Puts a new parent in the target's place, named like the target unless a name is given.
Ref<SceneObject> Wrap(Ref<SceneObject> target, std::string name = {});

/// Through the object's dispatcher, or else its widget.
void SetClickable(Ref<SceneObject> object, bool value);
bool IsClickable(Ref<SceneObject> object);
bool IsVisibleToPlayer(Ref<SceneObject> object, bool checkAlpha);
/// The enabled cameras that draw the target's layer and, unless only that is asked, have the target in view.
std::vector<Ref<Camera>> RenderingCameras(Ref<SceneObject> target, bool checkOnlyLayer);

/// Empty when nothing is stored on the object under that name.
std::any GetInternalData(Ref<SceneObject> object, const std::string& name);
void SetInternalData(Ref<SceneObject> object, const std::string& name, std::any value);

/// Plays the object's own clip "pulse" if it has one, and otherwise pulses its scale.
void StartPulseAnimation(Ref<SceneObject> object);
void StopPulseAnimation(Ref<SceneObject> object);

Ref<SceneObject> FindOrCreateGameObject(const std::string& name);
/// The active object of that name, or else any in the active scene whose name contains it in any letter case.
Ref<SceneObject> FindApproximate(std::string_view name);
/// Clones the template, and lets `configure` at the copy before any of its hooks run.
Ref<SceneObject> InstantiateCustom(Ref<SceneObject> original, const std::function<void(Ref<SceneObject>)>& configure);

template <class T>
Ref<T> GetComponentOnlyInChildren(Ref<SceneObject> object) {
    for (const Ref<SceneObject>& child : object->Children())
        if (const Ref<T> found = child->GetComponentInChildren<T>()) return found;
    return nullptr;
}

}

/// Depth-first searches that begin with the start object itself and take in inactive objects.
namespace TransformExtensions {

Ref<SceneObject> FindTransformInChildren(Ref<SceneObject> start, std::string_view name);
Ref<SceneObject> FindTransformInChildrenIgnoreCase(Ref<SceneObject> start, std::string_view name);
/// A name that contains the text, in any letter case.
Ref<SceneObject> FindApproximateInChildren(Ref<SceneObject> start, std::string_view name);
/// Passes over the direct children that are inactive.
Ref<SceneObject> FindOnlyActive(Ref<SceneObject> start, std::string_view name);

}

}
