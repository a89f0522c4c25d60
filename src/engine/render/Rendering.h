#pragma once

#include "engine/render/Painter.h"
#include "engine/render/Picture.h"

#include <functional>
#include <span>

namespace WendraGame {

class Camera;
class Painter;
class RenderTexture;

/// What the last drawn frame took.
struct DrawStatistics {
    int drawCalls = 0;
    int triangles = 0;
    /// Time spent culling, sorting and batching, apart from the time inside the graphics driver.
    double ownSeconds = 0;
    /// Copies from one picture into another made after something was drawn that the rasteriser had not been started
    /// on: each waits for the rasteriser to draw that first, and a software rasteriser starts its threads for it.
    int copiesAfterDrawing = 0;
};

/// What Rendering::Trace paints into: a painter that draws nothing, told where each view begins.
class TracingPainter : public Painter {
public:
    /// Until the next call, what is painted is in the camera's world space.
    virtual void BeginView(const Camera& camera) = 0;
    /// Until the next call, what is painted is in pixels from the screen's bottom left corner.
    virtual void BeginPixelView() = 0;
};

/// Draws the scene: every enabled camera by rising depth, then the overlays. Main thread only.
namespace Rendering {

/// Tells the renderers that have listeners when they come into or go out of view. Needs no graphics context.
void UpdateVisibility();

/// Draws the frame, whether or not there is a window to show it in. Given the parts of the screen that changed since
/// the last frame (in pixels from the bottom left corner), it draws only those anew; given none, all of it.
void DrawFrame(std::span<const Rect> changed = {});
/// While a view is drawn into the frame (its camera's render events), the parts of the screen that the frame draws
/// anew, in pixels from its bottom left corner; none while it is drawn whole.
std::span<const Rect> PartsDrawn();
/// Shows the frame in the window, or with no window waits until it is drawn. Touches no game state. Where the frame's
/// end was put off, so is this, until the frame is finished.
void Present();
/// Finishes the frame drawn last, where its end was put off, and shows it if it was presented. A frame's end that
/// depends on nothing but the frame's own pictures (the still overlays' layer laid over it, and the smoothing of the
/// edges under that) is put off until the next frame first draws into the frame, or until anything reads the frame or
/// its statistics: the game's next step, and the next frame's draw list and shadows, are worked out meanwhile, while
/// the rasteriser still draws. The engine's loop calls this before it sleeps. Touches no game state.
void FinishFrame();

/// Paints what DrawFrame would put on the screen into `painter`, in the same order, without drawing it and without
/// raising the cameras' render events. Cameras that draw into textures are left out.
void Trace(TracingPainter& painter);

/// The picture that the screen shows, as last drawn, without drawing it again.
Picture LastFrame();

/// Draws the frame as it is now and returns it.
Picture Screenshot();

/// Adds something to draw over all cameras, in screen pixels, after the overlays added before it. Returns its id.
int AddOverlay(std::function<void(Painter&)> draw);
void RemoveOverlay(int id);
/// How many times the overlays, while they stood still, have been painted into the layer that stands for them, whole
/// or in parts.
int OverlayPaintings();

/// Draws one camera into its target texture.
void DrawIntoTexture(Camera& camera);
/// Clears a render texture and lets `draw` paint it, in its pixels.
void PaintInto(RenderTexture& target, Color background, const std::function<void(Painter&)>& draw);

/// To be called when a scene replaces another: empties the graphics memory, to be filled again by what is drawn.
void ReleaseUnused();

const DrawStatistics& Statistics();

/// Frees all graphics memory; to be called before the window closes.
void Shutdown();

}

}
