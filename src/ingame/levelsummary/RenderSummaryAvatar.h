#pragma once

#include "engine/base/Math.h"
#include "engine/render/Light.h"

#include <optional>
#include <vector>

namespace WendraGame {

class BaseAvatar;
class Camera;
class RawImage;
class Texture;

/// A little stage far from the level, on which the child's avatar is filmed for a summary. It has a layer, a light and
/// an atmosphere of its own, so the avatar looks the same after a night level as after any other. The camera draws
/// its picture only when the avatar has moved, and as often as the frame pacer would show a figure moving so, on its
/// beats: a breathing one ten times a second, a dancing one on every frame. A camera drawing into a texture on every
/// frame would have the whole screen drawn on every frame.
class RenderSummaryAvatar : public Component {
public:
    static void Describe(Description<RenderSummaryAvatar>& d);

    /// What the camera sees, against a clear background.
    std::shared_ptr<Texture> Picture() const;
    /// Shows the picture in `view`, at the size in pixels that the view has on the screen, from now on.
    void ShowIn(Ref<RawImage> view);
    /// Lets the avatar show how it feels about that many stars.
    void React(int stars);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void AdjustLighting();
    void SwapAtmosphere();
    /// Where the avatar's bones and parts are in the picture, in its pixels, and the weights of its faces' shapes.
    struct Look {
        std::vector<Vec2> points;
        std::vector<float> shapes;
    };
    /// Draws the picture anew when the avatar moved or changed its face since the last one, once that is due.
    void TakePictureWhenDue();
    Look LookNow() const;
    /// The picture's size in pixels for the view as it is on the screen now.
    int SizeForView() const;
    /// The part of the picture that the avatar may cover, in shares of it, in whole pixels; beyond it the picture is
    /// clear.
    Rect FigurePart() const;

    Ref<BaseAvatar> avatarScript;
    Ref<Camera> avatarCamera;
    Ref<Light> avatarLight;
    Ref<RawImage> view;

    /// The stage's own, except while the camera draws.
    Atmosphere spareAtmosphere;

    /// What the picture shows, and when it was taken; no picture before the first.
    Look pictured;
    std::optional<double> picturedAt;
    /// When the picture was last looked at, to tell the first frame of a beat.
    double lookedAt = 0;
};

}
