#include "engine/render/Rendering.h"

#include "engine/base/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Quality.h"
#include "engine/render/StillOverlays.h"
#include "engine/render/gpu/GlPainter.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

namespace {

using gpu::Device;
using gpu::GlPainter;

/// A frame whose end is put off: the still overlays' layer, and the smoothing of the edges under it, depend on nothing
/// but the frame and the layer as they were, and are done before the next frame first draws into the frame, or before
/// anything reads it. Meanwhile the rasteriser draws what was sent, while the game's next step runs and the next
/// frame's draw list and shadows are worked out.
struct Unfinished {
    std::unique_ptr<GlPainter> painter;
    StillOverlays::Laid overlays;
};

struct State {
    /// What the screen shows.
    std::shared_ptr<RenderTexture> frame;
    /// Kept apart from the texture so that presenting need not look it up without the game lock.
    const gpu::Surface* frameSurface = nullptr;
    /// Where the frame was drawn anew since the window last showed it, and its size.
    std::vector<Rect> unshownAreas;
    bool unshownWhole = true;
    glm::ivec2 frameSize{0, 0};
    /// Kept from frame to frame, so that showing the parts allocates nothing.
    std::vector<Color32> shownPixels;
    std::map<int, std::function<void(Painter&)>> overlays;
    int lastOverlayId = 0;
    StillOverlays stillOverlays;
    DrawStatistics statistics;
    std::optional<Unfinished> unfinished;
    /// The parts of the screen that the frame being drawn draws anew; none for all of it.
    std::span<const Rect> partsDrawn;
    /// Whether the frame put off is shown once it is finished.
    bool shownWhenFinished = false;
    /// How long finishing it took within the frame drawn since.
    double finishedWithin = 0;
};

State& state = *new State;

double AreaOf(std::span<const Rect> parts) {
    double area = 0;
    for (const Rect& part : parts)
        area += static_cast<double>(part.width) * part.height;
    return area;
}

/// Of a frame drawn anew in those parts; all of it when there are none.
double ShareOfScreen(std::span<const Rect> parts, const RenderTexture& frame) {
    return parts.empty() ? 1 : AreaOf(parts) / (static_cast<double>(frame.Width()) * frame.Height());
}

/// Whether the camera looks at a solid mesh, whose edges would be jagged without multisampling.
bool SeesHardEdges(const Camera& camera) {
    return std::ranges::any_of(Renderer::All(), [&](const Renderer* renderer) {
        if (renderer->Queue() > RenderQueue::LAST_OPAQUE ||
            !camera.cullingMask.Contains(renderer->sceneObject->layer)) {
            return false;
        }
        // A flat backdrop has no edges in sight.
        const Bounds bounds = renderer->LocalBounds();
        return bounds.size.z > 0 && camera.ViewFrustum().Touches(renderer->WorldBounds());
    });
}

bool NeedsMultisampling(const RenderTexture& target, std::span<const Ref<Camera>> cameras) {
    gpu::Surface& surface = Device::Instance().textures.SurfaceOf(target);
    if (Quality::Current().smoothing != Smoothing::Multisample) {
        surface.StopMultisampling();
        return false;
    }
    return std::ranges::any_of(cameras, [](const Ref<Camera>& camera) { return SeesHardEdges(*camera); });
}

/// `depthKept`: a later view draws over this one's depth.
void DrawView(Ref<Camera> camera, GlPainter& painter, bool depthKept = false) {
    if (camera) camera->beforeRender.Raise();
    if (!camera) return;
    const DrawList list(*camera);
    const std::vector<Renderer*> drawn = list.Renderers();
    painter.BeginView(*camera, depthKept ? std::nullopt : std::optional<std::span<Renderer* const>>(drawn));
    painter.NoteGroundShades(drawn);
    if (camera->stillBackgroundUnsmoothed) painter.StartUnsmoothedAround(drawn);
    list.Draw(painter);
    camera->paint.Raise(painter);
    painter.BeginPixelView();
    if (camera) camera->afterRender.Raise();
}

void DrawOverlays(GlPainter& painter) {
    for (const auto& [id, draw] : decltype(state.overlays)(state.overlays)) {
        try {
            draw(painter);
        } catch (const std::exception& exception) {
            Log::Exception(exception, "Drawing an overlay");
            painter.PopAll();
        }
    }
}

/// Paints the overlays into a painter that draws nothing; a failure is reported when the frame is drawn.
void TraceOverlays(Painter& painter) {
    for (const auto& [id, draw] : decltype(state.overlays)(state.overlays)) {
        try {
            draw(painter);
        } catch (const std::exception&) {
            // Drawing the frame reports it.
        }
    }
}

/// The overlays into the layer that stands for them, or into the tracer that finds what they paint.
void PaintOverlays(Painter& painter) {
    if (auto* real = dynamic_cast<GlPainter*>(&painter)) return DrawOverlays(*real);
    TraceOverlays(painter);
}

/// Fills the target with the picture that it starts from, moved, where the picture still covers it; false where the
/// picture cannot be copied so.
bool StartFromMoved(const RenderTexture& target, const Camera::MovedPicture& moved) {
    const RenderTexture& picture = *moved.picture;
    if (picture.Width() != target.Width() || picture.Height() != target.Height()) return false;
    gpu::Device& device = Device::Instance();
    gpu::Surface& surface = device.textures.SurfaceOf(target);
    if (surface.IsMultisampled()) return false;
    const Rect whole = Rect::FromMinMax({0, 0}, {target.Width(), target.Height()});
    const Rect area = whole.Intersection({whole.x + moved.by.x, whole.y + moved.by.y, whole.width, whole.height});
    if (!(area.width > 0 && area.height > 0)) return true;
    const gpu::DriverScope scope;
    surface.CopyFrom(device.textures.SurfaceOf(picture), Vec2(moved.by), area);
    return true;
}

bool CoversScreen(const Ref<Camera>& camera) {
    return camera->clear == CameraClear::Color && camera->rect == Rect{0, 0, 1, 1};
}

/// Draws the parts that changed, which do not overlap, all in one pass; none: the whole screen. `copied`: the first
/// camera's view holds its still background already, copied ahead.
void DrawScreen(std::span<const Ref<Camera>> cameras, bool multisample, std::span<const Rect> changed,
                bool copied = false) {
    auto owned = std::make_unique<GlPainter>(*state.frame, multisample, changed);
    GlPainter& painter = *owned;
    painter.OwesFirst(Rendering::FinishFrame);
    if (copied) painter.StartsCopied(*cameras.front());
    // Where no view draws, the screen is black. Where every view fills its own part, the rest is wiped once they are
    // drawn: wiped before them, a copy of a still background into the first would wait for the wipe.
    const bool blackAround = std::ranges::none_of(cameras, CoversScreen);
    const bool wipedAfter = blackAround && std::ranges::all_of(cameras, [](const Ref<Camera>& camera) {
                                return camera && camera->clear == CameraClear::Color;
                            });
    if (blackAround && !wipedAfter) painter.Clear(Color::BLACK);
    std::vector<Rect> views;
    for (auto camera = cameras.begin(); camera != cameras.end(); ++camera) {
        const bool depthKept = std::any_of(std::next(camera), cameras.end(), [](const Ref<Camera>& later) {
            return later && later->clear == CameraClear::Nothing;
        });
        if (*camera) views.push_back((*camera)->PixelRect());
        DrawView(*camera, painter, depthKept);
    }
    if (wipedAfter) painter.ClearOutside(views, Color::BLACK);
    if (!multisample && state.stillOverlays.Ready()) {
        // What the overlays draw directly reads the game's state, so it is drawn now, apart from the layer's parts.
        state.stillOverlays.ShowDirect(painter, PaintOverlays);
        painter.HandOver();
        state.unfinished = Unfinished{std::move(owned), state.stillOverlays.LaidNow()};
        return;
    }
    if (state.stillOverlays.Ready())
        state.stillOverlays.Show(painter, PaintOverlays);
    else
        DrawOverlays(painter);
    painter.Finish();
}

/// Readies the parts that changed, none for the whole screen, to be drawn: fits the rasteriser's cores to them, and
/// fills the first camera's view with its still background in every part at once. Whether it was copied so.
/// `aroundBox`: they are what a frame drawn whole leaves around the still layer's box.
bool StartShown(std::span<const Ref<Camera>> cameras, bool multisample, std::span<const Rect> changed,
                bool aroundBox = false) {
    Device& device = Device::Instance();
    if (device.softwareRasteriser)
        device.rasteriserCores.Fit(ShareOfScreen(changed, *state.frame), Window::IsOpen(), aroundBox);
    const bool copiesAhead = !changed.empty() && !multisample && !cameras.empty() && CoversScreen(cameras.front());
    if (copiesAhead) Rendering::FinishFrame();
    return copiesAhead && GlPainter::CopyAhead(*state.frame, *cameras.front(), changed);
}

/// Draws the parts that changed, none for the whole screen, and notes them to be shown. `copied`: as StartShown left
/// them.
void DrawShown(std::span<const Ref<Camera>> cameras, bool multisample, std::span<const Rect> changed, bool copied) {
    state.partsDrawn = changed;
    DrawScreen(cameras, multisample, changed, copied);
    state.partsDrawn = {};
    state.unshownAreas.insert(state.unshownAreas.end(), changed.begin(), changed.end());
    state.unshownWhole = state.unshownWhole || changed.empty();
}

/// Draws the frame as the overlays' layer covers it: its pixels copied in where it is opaque, and the rest drawn.
/// `aroundBox`: a frame drawn whole, around the largest box of the layer's opaque tiles.
void DrawCovered(const StillOverlays::Coverage& coverage, std::span<const Ref<Camera>> cameras, bool multisample,
                 bool aroundBox = false) {
    if (!coverage.copied.empty()) {
        // Over what the frame before laid there.
        Rendering::FinishFrame();
        state.stillOverlays.CopyInto(*state.frame, coverage.copied);
        state.unshownAreas.insert(state.unshownAreas.end(), coverage.copied.begin(), coverage.copied.end());
    }
    // Every copy into the frame comes before anything is drawn into it: a software rasteriser finishes all that was
    // drawn before a copy, which would start its threads once more. The parts drawn and those under a lively overlay
    // do not overlap.
    const bool copied = !coverage.drawn.empty() && StartShown(cameras, multisample, coverage.drawn, aroundBox);
    if (!coverage.under.empty()) {
        // Over what lies under a lively overlay, as the layer holds it: the cameras' views do not show there.
        Rendering::FinishFrame();
        state.stillOverlays.CopyInto(*state.frame, coverage.under);
        GlPainter painter(*state.frame, false, coverage.under);
        state.stillOverlays.ShowOver(painter, PaintOverlays);
        painter.Finish();
        state.unshownAreas.insert(state.unshownAreas.end(), coverage.under.begin(), coverage.under.end());
    }
    if (!coverage.drawn.empty()) DrawShown(cameras, multisample, coverage.drawn, copied);
}

void ShowFrame() {
    if (!Window::IsOpen()) {
        glFinish();
        return Device::Instance().NoteStarted();
    }
    const glm::ivec2 windowSize(Window::PixelWidth(), Window::PixelHeight());
    std::vector<Rect> areas = std::exchange(state.unshownAreas, {});
    const bool whole = std::exchange(state.unshownWhole, false);
    // A window shown in parts keeps the rest of the last frame, pixel for pixel.
    if (Window::ShowsParts() && windowSize == state.frameSize) {
        if (whole) areas = {Rect{0, 0, static_cast<float>(windowSize.x), static_cast<float>(windowSize.y)}};
        if (Device& device = Device::Instance(); device.softwareRasteriser) device.rasteriserWait.Finish(AreaOf(areas));
        state.frameSurface->ReadParts(areas, state.shownPixels);
        return Window::Show(areas, state.shownPixels);
    }
    Window::FitBuffer();
    state.frameSurface->CopyToWindow(windowSize.x, windowSize.y);
    Window::Swap();
}

}

void Rendering::UpdateVisibility() {
    DrawList::ReportVisibility();
}

void Rendering::FinishFrame() {
    if (!state.unfinished) return;
    const Unfinished due = std::move(*std::exchange(state.unfinished, std::nullopt));
    Device& device = Device::Instance();
    // What it draws and takes is the frame's it finishes, not the one drawn meanwhile.
    const DrawStatistics drawing = std::exchange(device.statistics, {});
    const auto driverTime = std::exchange(device.driverTime, {});
    const auto start = std::chrono::steady_clock::now();
    due.painter->Resume();
    due.painter->DrawLayer(*due.overlays.layer, due.overlays.blended, due.overlays.opaque);
    due.painter->Finish();
    if (std::exchange(state.shownWhenFinished, false)) ShowFrame();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.statistics.drawCalls += device.statistics.drawCalls;
    state.statistics.triangles += device.statistics.triangles;
    state.statistics.copiesAfterDrawing += device.statistics.copiesAfterDrawing;
    state.statistics.ownSeconds += std::chrono::duration<double>(took - device.driverTime).count();
    state.finishedWithin += took.count();
    device.statistics = drawing;
    device.driverTime = driverTime;
}

void Rendering::DrawFrame(std::span<const Rect> changed) {
    Device& device = Device::Instance();
    device.textures.FreeForgotten();
    device.textures.BeginFrame();
    device.statistics = {};
    device.driverTime = {};
    device.frame++;
    state.finishedWithin = 0;
    const auto start = std::chrono::steady_clock::now();

    for (const Ref<Camera>& camera : Camera::All()) {
        if (camera && camera->targetTexture) DrawIntoTexture(*camera);
    }
    std::vector<Ref<Camera>> cameras = Camera::All();
    std::erase_if(cameras, [](const Ref<Camera>& camera) { return camera->targetTexture != nullptr; });
    const bool fresh =
        !state.frame || state.frame->Width() != Screen::Width() || state.frame->Height() != Screen::Height();
    if (fresh) {
        FinishFrame();
        state.frame = RenderTexture::Create(Screen::Width(), Screen::Height());
        state.frameSurface = &Device::Instance().textures.SurfaceOf(*state.frame);
        changed = {}; // a new picture has nothing of the last one to keep
    }
    const bool multisample = NeedsMultisampling(*state.frame, cameras);
    // The frame's end put off is drawn into the frame as it was.
    if (multisample) FinishFrame();
    // A multisampled frame smooths the canvases' edges too, which a layer drawn apart would not. What is laid over the
    // last frame is laid before the layer is painted anew.
    state.stillOverlays.Prepare(PaintOverlays, state.frame->Width(), state.frame->Height(), !multisample, FinishFrame);
    // What the cameras draw under the overlays' opaque layer does not show: a level behind a card is not
    // drawn again for a lantern that swings behind the card, nor under a figure on the card that breathes. Nor is it
    // in a frame drawn whole, within the largest box of that layer, as the frame before laid it there.
    if (changed.empty()) {
        const std::optional<StillOverlays::Coverage> coverage =
            fresh ? std::nullopt : state.stillOverlays.CoveringWhole(state.frame->Width(), state.frame->Height());
        if (coverage) {
            DrawCovered(*coverage, cameras, multisample, true);
            state.unshownWhole = true;
        } else {
            DrawShown(cameras, multisample, changed, StartShown(cameras, multisample, changed));
        }
    } else {
        DrawCovered(state.stillOverlays.Covering(changed), cameras, multisample);
    }
    state.frameSize = {state.frame->Width(), state.frame->Height()};
    device.meshes.EndFrame();

    const std::chrono::duration<double> ownTime = std::chrono::steady_clock::now() - start - device.driverTime -
                                                  std::chrono::duration<double>(state.finishedWithin);
    state.statistics = device.statistics;
    state.statistics.ownSeconds = ownTime.count();
}

std::span<const Rect> Rendering::PartsDrawn() {
    return state.partsDrawn;
}

void Rendering::Present() {
    if (!state.frameSurface) return;
    if (state.unfinished) {
        state.shownWhenFinished = true;
        return;
    }
    ShowFrame();
}

void Rendering::Trace(TracingPainter& painter) {
    for (const Ref<Camera>& camera : Camera::All()) {
        if (!camera || camera->targetTexture) continue;
        // What the screen shows includes what a still background shows in place of its renderers.
        const DrawList list(*camera, true);
        painter.BeginView(*camera);
        list.Trace(painter);
        camera->paint.Raise(painter);
    }
    painter.BeginPixelView();
    TraceOverlays(painter);
}

Picture Rendering::LastFrame() {
    FinishFrame();
    return state.frame ? state.frame->ReadPixels() : Picture{};
}

Picture Rendering::Screenshot() {
    DrawFrame();
    FinishFrame();
    return state.frame->ReadPixels();
}

int Rendering::AddOverlay(std::function<void(Painter&)> draw) {
    state.overlays[++state.lastOverlayId] = std::move(draw);
    return state.lastOverlayId;
}

void Rendering::RemoveOverlay(int id) {
    state.overlays.erase(id);
}

int Rendering::OverlayPaintings() {
    FinishFrame();
    return state.stillOverlays.Paintings();
}

void Rendering::DrawIntoTexture(Camera& camera) {
    Device::Instance().textures.FreeForgotten();
    Device::Instance().frame++;
    const std::shared_ptr<RenderTexture> target = camera.targetTexture;
    const Ref<Camera> cameras[] = {&camera};
    const bool multisample = camera.clear == CameraClear::Color && NeedsMultisampling(*target, cameras);
    // The parts asked for may overlap; each pixel is drawn once. Only they are drawn over what a move leaves in place;
    // where the picture cannot be moved, all is.
    std::vector<Rect> asked = std::exchange(camera.partsToDraw, {});
    const std::optional<Camera::MovedPicture> moved = std::exchange(camera.startsFromMoved, std::nullopt);
    if (moved && !asked.empty() && (multisample || !StartFromMoved(*target, *moved))) asked.clear();
    const std::vector<Rect> parts = gpu::Union(asked);
    if (!asked.empty() && parts.empty()) return;
    GlPainter painter(*target, multisample, parts);
    DrawView(&camera, painter);
    painter.Finish();
    target->NoteChanged();
}

void Rendering::PaintInto(RenderTexture& target, Color background, const std::function<void(Painter&)>& draw) {
    Device::Instance().textures.FreeForgotten();
    GlPainter painter(target, Quality::Current().smoothing != Smoothing::None);
    painter.Clear(background);
    draw(painter);
    painter.Finish();
    target.NoteChanged();
}

void Rendering::ReleaseUnused() {
    if (!Device::Exists()) return;
    FinishFrame();
    Device& device = Device::Instance();
    state.stillOverlays.Forget();
    device.textures.FreeForgotten();
    device.textures.FreeReloadable();
    device.meshes.Clear();
    device.shadowMap.Free();
}

const DrawStatistics& Rendering::Statistics() {
    FinishFrame();
    return state.statistics;
}

void Rendering::Shutdown() {
    state.unfinished.reset();
    state.shownWhenFinished = false;
    state.frameSurface = nullptr;
    state.frame.reset();
    state.stillOverlays.Forget();
    state.unshownAreas.clear();
    state.unshownWhole = true;
    Device::Destroy();
}

}
