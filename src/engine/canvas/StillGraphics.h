#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace WendraGame {

class Camera;
class Canvas;
class Painter;
class RenderTexture;

/// Draws the graphics of its object and of all below it from one picture of them while they stand still: a board of
/// cards, pictures and panels that a software rasteriser would blend and shade, each with its shadow, every frame,
/// costs one quad of the picture instead; where the picture is opaque (a solid board under the cards), a painter that
/// can copies it there rather than blend it.
///
/// Every time the canvas draws them it first notes what they would draw: shapes, pictures, colours, places and clips,
/// and the view. Once that has stayed the same for `settleTime`, the painter paints them, and only them, into a
/// picture of the view over a clear background, just before the next frame; from then on each frame draws the picture
/// wherever they reach, for as long as they would draw what it shows. Whatever changes (an object that is dragged
/// away, a new sentence, a tint) is drawn by itself again at once, and painted anew once it has been still for as
/// long. What lies above them in the canvas's order, such as something being dragged over them, is drawn live over
/// the picture as before.
///
/// It stands aside, and they draw themselves, where the picture could not show the same: on a canvas that is not
/// shown by a camera, in a view that is multisampled, and while the keyboard's focus ring is around one of them.
class StillGraphics final : public Component {
public:
    static void Describe(Description<StillGraphics>& d);

    /// A camera, off in the file, that paints the picture. Its object stays active.
    Ref<Camera> painter;
    /// How long they must have drawn the same before they are painted, in real seconds.
    float settleTime = 0.25f;

    /// How many times the picture has been painted.
    int Paintings() const { return paintings; }
    /// Whether they were last drawn from the picture.
    bool ShowsPicture() const { return showing; }

    /// The one that paints with this camera now, if any.
    static StillGraphics* PaintingWith(const Camera* camera);
    /// The canvas that draws them, sorted by itself.
    Ref<Canvas> OwnCanvas() const;

    /// Called by the canvas where it would draw them: `drawLive` draws them into the painter it is given. Draws them
    /// from the picture where it shows what they would draw now, and otherwise lets them draw themselves.
    void Draw(Painter& target, const std::function<void(Painter&)>& drawLive);

private:
    /// What they draw as a camera sees them: a sum of all they paint and of the view, and the pixels they may cover.
    struct Look {
        std::uint64_t sum = 0;
        Rect pixels;
        bool holdsText = false;
    };

    void OnDisable() override;
    void OnLateUpdate() override;

    /// Of the picture within what it shows, in pixels of the view: where every texel is opaque, and the rest but where
    /// every texel is clear.
    struct Tiles {
        std::vector<Rect> blended, opaque;
    };

    bool CanStandIn(const Camera& camera) const;
    static Look LookOf(const Camera& camera, const std::function<void(Painter&)>& drawLive);
    void DrawPicture(Painter& target, const Camera& camera);
    /// Looks at the painted picture within `shown`, in whole pixels of the view.
    Tiles TilesOf(const Rect& shown) const;
    void PreparePainting(const Camera& camera);
    void EndPainting();
    void Forget();

    std::shared_ptr<RenderTexture> target;
    /// What the picture shows, once painted, and how it covers what lies under it, once looked at.
    std::optional<Look> painted;
    std::optional<Tiles> tiles;
    /// What they last drew, and since when, in real seconds.
    std::optional<std::uint64_t> lastSum;
    double stillSince = 0;
    /// The camera they were last drawn for.
    Ref<Camera> seenBy;
    bool pending = false;
    bool showing = false;
    int paintings = 0;
};

}
