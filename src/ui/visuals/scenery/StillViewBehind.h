#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <memory>

namespace WendraGame {

class Camera;
class RenderTexture;

/// For a screen laid over the whole of the main camera's view, behind which that view may stand still to the eye (a
/// praise board over a dimmed map): while it is on, the view is painted once into a picture, and each frame starts
/// from a copy of that picture and draws nothing of the view itself, where a software rasteriser would light, shade
/// and smooth the whole scene again for every frame. What moves behind the screen stops where it was.
///
/// The picture is painted anew when what it shows as a whole changes: the view's place, lens or background colour, or
/// the screen's size. Once it is off, the camera draws its view again.
///
/// It stands aside for a main camera that draws into a texture, fills only part of the screen, keeps what was drawn
/// before it, or already shows another picture or only some of its renderers.
class StillViewBehind final : public Component {
public:
    static void Describe(Description<StillViewBehind>& d);

    /// How many times the picture has been painted.
    int Paintings() const { return paintings; }

private:
    void OnEnable() override;
    void OnDisable() override;
    /// On each frame that may be drawn: has the camera show the picture, painted anew where the view changed.
    void LookAtView();
    bool CanStandFor(const Camera& camera) const;
    void Paint(Camera& camera);
    /// Leaves the camera that the picture stood for to draw its view again.
    void StopStanding();

    /// Its own, off: it paints the picture on demand.
    Ref<Camera> painter;
    Ref<Camera> shownFor;
    std::shared_ptr<RenderTexture> picture;
    /// What the picture was painted for.
    Mat4 paintedView{1};
    Rect paintedPixels;
    Color paintedBackground;
    LayerMask paintedLayers;
    int paintings = 0;
};

}
