#pragma once

#include "engine/render/Picture.h"

#include <functional>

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
};

/// Draws the scene: every enabled camera by rising depth, then the overlays. Main thread only.
namespace Rendering {

/// Tells the renderers that have listeners when they come into or go out of view. Needs no graphics context.
void UpdateVisibility();

/// Draws the frame, whether or not there is a window to show it in.
void DrawFrame();
/// Shows the frame in the window, or with no window waits until it is drawn. Touches no game state.
void Present();

/// Draws the frame as it is now and returns it.
Picture Screenshot();

/// Adds something to draw over all cameras, in screen pixels, after the overlays added before it. Returns its id.
int AddOverlay(std::function<void(Painter&)> draw);
void RemoveOverlay(int id);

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
