#pragma once

#include "engine/base/Color.h"
#include "engine/render/Painter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace WendraGame {

class RenderTexture;

namespace gpu {
class GlPainter;
}

/// Keeps what the overlays paint over the cameras (the screen's canvases: a banner, a shelf of buttons, a score) in a
/// layer of its own while it stands still, so that a frame composites the layer in one pass where a software
/// rasteriser would otherwise draw every panel, shadow, picture and letter again.
///
/// Each frame the overlays are traced, draw by draw, without drawing them. Where a draw changed (a button that pulses,
/// a number that counts), the layer is painted anew within the pixels that the draw covered and covers now. Where
/// they changed in more than that (a panel that opens, the screen's size), the overlays are drawn directly until
/// they have stood still for SETTLE_FRAMES frames, and then painted into the layer whole.
///
/// Where a draw changes frame after frame (a hand that taps, a card that pulses), the overlays are drawn directly, in
/// the tiles where it was and is, and the layer is left out there rather than painted anew every frame; once all such
/// draws have stood still for SETTLE_FRAMES frames, the layer is painted there again. Meanwhile the layer holds there
/// what the overlays paint under the first such draw (the card under turning rays), and where that is opaque, the
/// frame starts from it and draws only the rest over it: nothing of the cameras' views, nor what the card covers.
/// What they paint there after the last such draw (a figure standing before the rays, a caption) is kept too, in a
/// layer of its own that is laid over the lively draws in one pass, so that only those are drawn again.
///
/// The overlays are premultiplied, and laid over the frame as they would be drawn over it: exactly where one draw
/// alone covers a pixel or what lies below is opaque, and within 3 steps of 8 bits where see-through draws cross. A
/// draw that blends with what is below it other than by covering it, or a mesh in an overlay, keeps them drawn
/// directly.
class StillOverlays {
public:
    static constexpr int SETTLE_FRAMES = 8;
    /// The layer is laid over the frame in tiles of this many pixels a side: the clear ones are left out, and the
    /// opaque ones are copied without blending.
    static constexpr int TILE = 16;

    StillOverlays();
    ~StillOverlays();
    StillOverlays(const StillOverlays&) = delete;
    StillOverlays& operator=(const StillOverlays&) = delete;

    /// Before the frame is drawn, outside any other painting: traces what `draw` paints and paints the layer where it
    /// changed, first calling `beforePainting`. With `allowed` false (a multisampled frame) the layer is let go and
    /// the overlays are drawn directly.
    void Prepare(const std::function<void(Painter&)>& draw, int width, int height, bool allowed,
                 const std::function<void()>& beforePainting = {});
    /// Whether the frame shows the layer in place of drawing the overlays.
    bool Ready() const { return ready; }
    /// The layer and where it is laid, as Show lays it.
    struct Laid {
        std::shared_ptr<RenderTexture> layer;
        std::vector<Rect> blended;
        std::vector<Rect> opaque;
    };
    /// What Show lays, being ready: it holds as it is whatever is prepared later.
    Laid LaidNow() const { return {layer, blended, opaque}; }
    /// Draws what Show draws directly, where the layer leaves the overlays out: in parts apart from those of the layer,
    /// so before it as well as after it.
    void ShowDirect(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const;
    /// Lays the layer over what `painter`, in its pixel view, has drawn, and draws over it what `draw` paints that the
    /// layer leaves out.
    void Show(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const;
    /// How a frame drawn in these parts takes the layer, being ready: where the layer lays opaque pixels, nothing
    /// that the cameras draw under them shows. There the frame shows the layer already where the last Prepare did not
    /// paint it anew, and only needs its pixels copied where it did.
    struct Coverage {
        /// What is drawn as before: none of the parts given is left for all of them.
        std::vector<Rect> drawn;
        std::vector<Rect> copied;
        /// Where the layer's pixels are copied, and what the overlays draw directly there over them (ShowOver).
        std::vector<Rect> under;
    };
    Coverage Covering(std::span<const Rect> parts) const;
    /// How a frame drawn whole takes the layer, being ready: as one drawn in the parts around the largest box of the
    /// layer's opaque tiles, which the frame before laid there already, where they were not painted anew. None where
    /// that box is too small to leave out, or the layer was painted whole: the frame is then drawn whole.
    std::optional<Coverage> CoveringWhole(int width, int height) const;
    /// Copies the layer's pixels into these parts of the frame, which is as large.
    void CopyInto(const RenderTexture& frame, std::span<const Rect> parts) const;
    /// Draws, in `painter`'s pixel view, what the overlays draw over what the layer holds under it: the lively draws
    /// and what lies between them, and over them what is kept of the rest.
    void ShowOver(gpu::GlPainter& painter, const std::function<void(Painter&)>& draw) const;
    /// How many times the layer has been painted, whole or in parts.
    int Paintings() const { return paintings; }
    /// Lets the layer go; the overlays are drawn directly until they have stood still again.
    void Forget();

    /// Whether a draw paints pixels, or begins or ends a clip or mask on what follows.
    enum class Step : std::uint8_t { Paint, Open, Close };
    /// One draw of the overlays: what it paints, as a sum, and the pixels it may cover.
    struct Draw {
        std::uint64_t look = 0;
        Rect pixels;
        Step step = Step::Paint;
    };

private:
    /// Paints the layer within the parts: outside those drawn directly, all that `draw` paints; within each of those
    /// whose `underPainted` is set, what lies under its lively draws.
    void Paint(const std::function<void(Painter&)>& draw, const std::vector<Rect>& parts,
               const std::function<void()>& beforePainting, const std::vector<bool>& underPainted);
    /// Carries over what the layer holds under the lively draws from the parts drawn directly before, `before`, where
    /// it held `heldBefore` and they had kept as they were for `keptBefore` frames, and finds, for each part now,
    /// whether it is painted there anew (`underPainted`): all of it, added to `parts`, where it has kept as it is for
    /// SETTLE_FRAMES frames and the layer holds nothing of what lies under its lively draws now; where `changes` (for
    /// each draw, whether it changed) has a draw under them changed.
    void HoldUnder(const std::vector<bool>& changes, const std::vector<Rect>& before,
                   const std::vector<std::vector<bool>>& heldBefore, const std::vector<int>& keptBefore,
                   std::vector<Rect>& parts, std::vector<bool>& underPainted);
    /// Where draws were shown or hidden since the last trace, matches the others with those before: `traced` becomes
    /// the last trace in the order of the one now, with a draw shown anew as one that changed, and `hidden` gets the
    /// pixels of those hidden. Leaves them as they were where they cannot be matched.
    void FollowShownOrHidden(std::vector<Rect>& hidden);
    /// Draws the overlays directly until they have stood still again.
    void StandAside();
    /// Has the overlays drawn directly within these parts too, in whole tiles.
    void AddDirect(const std::vector<Rect>& parts);
    /// What one more part drawn directly costs a frame, about, in pixels of the layer drawn directly in its place: a
    /// pass over all the overlays, some 0.1 ms of the main thread on a software rasteriser.
    static constexpr float PASS_PIXELS = 8192;
    /// Draws the parts drawn directly as one box around them where that is cheaper. Each part is a pass over all the
    /// overlays: a panel that moves leaves a trail of tiles that would be cut into a part for each step of it.
    void JoinDirect();
    /// Which steps of the overlays reach into each part drawn directly, and of them, those before the first lively one
    /// there and those from it on, which are those up to the last lively one and those after that.
    void FindDirectSteps();
    /// Finds, for each part drawn directly where the layer holds what lies under it, whether what is kept over its
    /// lively draws is painted anew: where it was kept with other steps, in other parts `before` (`heldBefore`, laid in
    /// the tiles `blendedBefore` and `opaqueBefore`), or a draw among them changed (`changes`). `whole`: all of it is
    /// painted anew. Paints those that are.
    void HoldAbove(const std::function<void(Painter&)>& draw, const std::vector<bool>& changes,
                   const std::vector<Rect>& before, std::vector<std::vector<bool>> heldBefore,
                   std::vector<std::vector<Rect>> blendedBefore, std::vector<std::vector<Rect>> opaqueBefore,
                   bool whole, const std::function<void()>& beforePainting);
    /// Paints what is kept over the lively draws in these parts drawn directly, and looks at its tiles there.
    void PaintAbove(const std::function<void(Painter&)>& draw, const std::vector<size_t>& parts,
                    const std::function<void()>& beforePainting);
    /// The steps from `from` up to `to` that reach into the part, with the clips and masks around them.
    std::vector<bool> StepsWithin(const Rect& part, size_t from, size_t to) const;
    enum class Cover : std::uint8_t { Clear, Partly, Opaque };

    /// A frame drawn whole draws the cameras' views in the parts around the box only while it is at least this share
    /// of the screen: each part sends all that the views draw there to the rasteriser once more, and the wardrobe's
    /// panel beside its figure, a quarter of the screen, saved less than that cost.
    static constexpr float LEAST_BOX = 0.3f;
    /// Where the row of tiles ends the largest box of opaque tiles so far, `heights` giving for each column how many
    /// stand one on another there, takes that box as `box`.
    void WidenBox(const std::vector<int>& heights, int row);
    /// Looks at the tiles within the parts of the layer, or all of them, anew.
    void SortTiles(const std::vector<Rect>& parts);
    /// How a tile read back from the layer, its first row at `first` and `stride` pixels a row, covers what is below.
    static Cover CoverOf(const Color32* first, int stride, int width, int height);
    /// Reads `texture` back within `read`, none of them empty, writes its read-only copy there, and gives `each` the
    /// index of each of the parts, which lie within those read, and each tile of it from its corner on, with how that
    /// tile covers what is below.
    void ReadTiles(RenderTexture& texture, const std::vector<Rect>& read, const std::vector<Rect>& parts,
                   const std::function<void(size_t part, const Rect& tile, Cover cover)>& each);
    /// Finds the parts to blend and to copy from the tiles.
    void GatherTiles(int width, int height);

    std::shared_ptr<RenderTexture> layer;
    /// Row by row from the bottom.
    std::vector<Cover> tiles;
    int columns = 0;
    /// What the layer covers, in pixels: the parts to blend, and those to copy.
    std::vector<Rect> blended;
    std::vector<Rect> opaque;
    std::vector<Color32> readBack;
    std::vector<Draw> last;
    std::vector<Draw> traced;
    /// For each draw, how many frames it has stood still, and whether it changes frame after frame.
    std::vector<int> stillFor;
    std::vector<bool> lively;
    /// Where the overlays are drawn directly, in whole tiles, and what of them reaches into each part.
    std::vector<Rect> direct;
    std::vector<std::vector<bool>> directSteps;
    std::vector<std::vector<bool>> stepsUnder;
    std::vector<std::vector<bool>> stepsOver;
    std::vector<std::vector<bool>> stepsLively;
    std::vector<std::vector<bool>> stepsAbove;
    /// What the overlays paint after the last lively draw of each part, where the layer holds what lies under it:
    /// premultiplied, over clear pixels elsewhere.
    std::shared_ptr<RenderTexture> above;
    /// For each part drawn directly, the steps that `above` holds there, or none where it holds nothing known; and
    /// where it is laid, blended or copied.
    std::vector<std::vector<bool>> heldAbove;
    std::vector<std::vector<Rect>> aboveBlended;
    std::vector<std::vector<Rect>> aboveOpaque;

    /// For each part drawn directly, what the layer holds there: the steps under its lively draws it was painted with,
    /// or none where it holds nothing known.
    std::vector<std::vector<bool>> heldUnder;
    /// For each part drawn directly, for how many frames it has kept as it is, up to SETTLE_FRAMES.
    std::vector<int> keptFor;
    /// The tiles drawn directly where the layer holds what lies under them, opaque.
    std::vector<Rect> opaqueUnder;
    /// The largest box of tiles that are opaque, or opaque under what is drawn directly.
    Rect box;
    /// What the last Prepare painted of the layer, or may have laid anew where it was drawn directly before.
    std::vector<Rect> paintedNow;
    bool paintedWhole = false;
    /// Frames since the overlays last changed in more than the layer could take in parts.
    int stillFrames = 0;
    bool ready = false;
    int paintings = 0;
};

}
