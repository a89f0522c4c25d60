/*
 * Measures boxes on demand and keeps them until something they were measured from changes. Fetch
 * takes the object's box together with a snapshot of its pose, content and camera shape; each
 * update compares the present state with that snapshot and, on a difference, drops both boxes and
 * tells the listeners. Only Fetch renews the snapshot, so the difference stands until the next
 * read.
 */
#include "ui/layout/relative/BoundsReader.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(BoundsReader);

void BoundsReader::Describe(Description<BoundsReader>& d) {
    d.Field("checkTransform", &BoundsReader::checkTransform);
    d.Field("checkSprite", &BoundsReader::checkSprite);
    d.Field("checkBoxCollider", &BoundsReader::checkBoxCollider);
    d.Field("checkMesh", &BoundsReader::checkMesh);
    d.Field("checkText", &BoundsReader::checkText);
}

void BoundsReader::OnCreate() {
    // Looked up once; a component added to the object later is not watched.
    spriteRenderer = GetComponent<SpriteRenderer>();
    meshRenderer = GetComponent<MeshRenderer>();
    label = GetComponent<Label>();
    boxCollider = GetComponent<BoxCollider2D>();
    oldLayer = sceneObject->layer;
}

Ref<Camera> BoundsReader::RenderingCamera() {
    // A change of layer discards the camera, even one given through SetRenderingCamera, because
    // another may draw the new layer.
    if (camera && sceneObject->layer == oldLayer) return camera;
    oldLayer = sceneObject->layer;
    const std::vector<Ref<Camera>> cameras = GameObjectExtensions::RenderingCameras(sceneObject, true);
    return camera = cameras.empty() ? Camera::Main() : cameras.front();
}

Bounds BoundsReader::ObjectBounds() {
    if (!lastBounds) Fetch();
    return *lastBounds;
}

Bounds BoundsReader::CameraBounds() {
    // Reading only the view's box must renew the snapshot too, or OnUpdate would go on comparing
    // with an outdated one.
    if (!lastBounds) Fetch();
    if (!lastCameraBounds) lastCameraBounds = GetCameraBounds();
    return *lastCameraBounds;
}

Bounds BoundsReader::GetBounds() {
    return GameObjectExtensions::GetBounds(sceneObject, false, false);
}

Bounds BoundsReader::GetCameraBounds() {
    const Ref<Camera> view = RenderingCamera();
    if (!view) {
        Log::Error("{} doesn't have rendering camera!", sceneObject->name);
        // Without a camera the result is an empty box at the object's position.
        return {.center = transform->Position()};
    }
    if (!view->orthographic) throw NotSupportedException("Camera " + view->sceneObject->name + " is not orthographic");
    // Centred on the camera in x and y but at the object's z, and flat. An orthographic view is
    // equally large at any depth, so 0 will do; half sizes of 8 and 4.5 give 16 by 9.
    return {{Vec2(view->transform->Position()), transform->Position().z}, {view->HalfViewSize(0) * 2.0f, 0}};
}

void BoundsReader::Invalidate() {
    // Both boxes go before the listeners are told, so that one that reads a box at once gets a new
    // measurement.
    lastBounds.reset();
    lastCameraBounds.reset();
    NotifyChangingListeners();
}

void BoundsReader::Fetch() {
    // Valid from here on, so that spacers that refer to each other do not measure each other for ever.
    lastBounds.emplace();
    lastBounds = GetBounds();
    old.position = transform->Position();
    old.rotation = transform->Rotation();
    old.scale = transform->WorldScale();
    if (RenderingCamera()) old.cameraAspect = camera->Aspect();
    if (spriteRenderer) old.sprite = spriteRenderer->sprite;
    if (meshRenderer) old.mesh = meshRenderer->mesh;
    if (label) old.text = label->text;
    if (boxCollider) {
        old.boxCenter = boxCollider->offset;
        old.boxSize = boxCollider->size;
    }
}

void BoundsReader::OnUpdate() {
    // checkTransform also governs the watch on the camera's shape, which PoseChanged compares.
    if ((checkTransform && PoseChanged()) || ContentChanged()) Invalidate();
}

bool BoundsReader::PoseChanged() {
    const Quat rotation = transform->Rotation();
    // RenderingCamera has to come before the use of `camera`, which it fills. While there is none,
    // this is true in every frame, so the boxes are dropped each time until a camera turns up.
    return Math::SqrMagnitude(transform->WorldScale() - old.scale) > SQR_EPSILON ||
           (rotation != old.rotation && Math::Angle(rotation, old.rotation) > EPSILON) ||
           Math::SqrMagnitude(transform->Position() - old.position) > EPSILON || !RenderingCamera() ||
           std::abs(camera->Aspect() - old.cameraAspect) > EPSILON;
}

bool BoundsReader::ContentChanged() const {
    // Sprites and meshes are compared by identity, so an edit inside the same mesh goes unnoticed.
    // The snapshot shares ownership of the old one, so a new one cannot appear at its address and
    // pass for it.
    if (checkSprite && spriteRenderer && spriteRenderer->sprite != old.sprite) return true;
    if (checkMesh && meshRenderer && meshRenderer->mesh != old.mesh) return true;
    if (checkText && label && label->text != old.text) return true;
    return checkBoxCollider && boxCollider &&
           (Math::SqrMagnitude(boxCollider->offset - old.boxCenter) > SQR_EPSILON ||
            Math::SqrMagnitude(boxCollider->size - old.boxSize) > SQR_EPSILON);
}

}
