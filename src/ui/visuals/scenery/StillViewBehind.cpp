#include "ui/visuals/scenery/StillViewBehind.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

WENDRA_COMPONENT(StillViewBehind);

void StillViewBehind::Describe(Description<StillViewBehind>& d) {
    d.Base<Component>();
}

void StillViewBehind::OnEnable() {
    // Only a frame that may be drawn needs the picture: at rest in a window, one on a steady beat of the pacer's.
    Engine::framePreparing.Add(this, &StillViewBehind::LookAtView);
}

void StillViewBehind::OnDisable() {
    Engine::framePreparing.RemoveAll(this);
    StopStanding();
    picture.reset();
}

void StillViewBehind::StopStanding() {
    if (shownFor && shownFor->stillBackground == picture) {
        shownFor->stillBackground = nullptr;
        shownFor->draws = nullptr;
    }
    shownFor = nullptr;
}

bool StillViewBehind::CanStandFor(const Camera& camera) const {
    const Rect pixels = camera.PixelRect();
    if (pixels.width < 1 || pixels.height < 1 || camera.rect != Rect{0, 0, 1, 1} || camera.fixedAspect ||
        camera.clear != CameraClear::Color || camera.targetTexture) {
        return false;
    }
    // Another picture, or a view that leaves some of its renderers to someone else, is not ours to stand in for.
    return &camera == shownFor.Get() || (!camera.stillBackground && !camera.draws);
}

void StillViewBehind::LookAtView() {
    // With nobody watching (the robots' batch) no frame is drawn, and the picture would be painted for nothing.
    if (Platform::Facts().isBatchMode) return;
    const Ref<Camera> camera = Camera::Main();
    if (camera != shownFor) StopStanding();
    if (!camera || !CanStandFor(*camera)) {
        StopStanding();
        return;
    }
    const bool same = shownFor && picture && camera->stillBackground == picture &&
                      paintedPixels == camera->PixelRect() &&
                      paintedView == camera->ProjectionMatrix() * camera->ViewMatrix() &&
                      paintedBackground == camera->backgroundColor && paintedLayers == camera->cullingMask;
    if (!same) Paint(*camera);
}

void StillViewBehind::Paint(Camera& camera) {
    StopStanding();
    const Rect pixels = camera.PixelRect();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    if (!picture || picture->Width() != width || picture->Height() != height)
        picture = RenderTexture::Create(width, height);
    if (!painter) {
        painter = SceneObject::Create("Still View Painter", sceneObject)->AddComponent<Camera>();
        painter->SetEnabled(false);
    }
    Camera& own = *painter;
    own.targetTexture = picture;
    own.ViewAs(camera);
    own.fixedAspect.reset();
    own.cullingMask = camera.cullingMask;
    own.Render();

    camera.stillBackground = picture;
    camera.stillBackgroundMoved = glm::ivec2(0);
    camera.stillBackgroundDepth = false;
    camera.draws = [](const Renderer&) { return false; };
    shownFor = &camera;
    paintedPixels = pixels;
    paintedView = camera.ProjectionMatrix() * camera.ViewMatrix();
    paintedBackground = camera.backgroundColor;
    paintedLayers = camera.cullingMask;
    paintings++;
}

}
