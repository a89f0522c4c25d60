#pragma once

#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace WendraGame {

/// How the picture that would be drawn now differs from the one on the screen.
struct PictureChange {
    /// Something came or went, is drawn in another order, with other pictures or materials, or pixels that it shows
    /// were written anew: nothing tells how far that is from the picture on the screen.
    bool restructured = true;
    /// Whether anything should be drawn anew now.
    bool due = true;
    /// Whether something is due that is shown as it comes, not on a beat: it may change again on the next frame.
    bool lively = true;
    /// The parts of the screen, in whole pixels from its bottom left corner, to draw anew: where what is due was and
    /// where it is. None for the whole screen.
    std::vector<Rect> areas;
};

/// Finds out what a frame would show, without drawing it, and compares that with what the screen shows. It records
/// every vertex that the screen's cameras and overlays would paint, where it lands on the screen and in its texture,
/// and its colour, which costs far less than the drawing itself on a software rasteriser.
///
/// Each thing drawn is judged by itself. A change too small to see waits until it adds up; a slow, calm one (a
/// breathing figure, a drifting cloud, a twinkling star) is shown only on the first frame of a shared beat of
/// CALM_RATE a second, once it has gone a CALM_STEP, and the slowest at least on every SLOWEST_BEATS-th beat. A steady
/// one, faster than calm but under STEADY_SPEED (rising bubbles, a train, a runner's limbs), is shown on a shared beat
/// of STEADY_RATE a second, in steps of a few pixels; anything faster, or a calm step of a thing that was still, at
/// once. All calm things together thus cost at most CALM_RATE frames a second, and all steady ones STEADY_RATE, however
/// many there are. A thing that waits but overlaps a part drawn anew with a change that can be seen is drawn anew with
/// it, so that nothing is ever shown visibly half moved.
class PictureProbe {
public:
    static constexpr double CALM_RATE = 10;
    static constexpr double SLOWEST_RATE = 4;
    /// The slowest calm changes are shown on the beats that are a multiple of this, so at least SLOWEST_RATE times a
    /// second.
    static constexpr std::int64_t SLOWEST_BEATS = static_cast<std::int64_t>(CALM_RATE / SLOWEST_RATE);
    /// Below these speeds, in pixels and colour channels a second, a change counts as calm.
    static constexpr float CALM_SPEED = 40;
    static constexpr float CALM_FADE = 0.5f;
    /// Motion below this speed, in pixels a second, that is not calm and fades no faster than STEADY_FADE (colour
    /// channels a second), is shown STEADY_RATE times a second: in steps of up to 16 pixels, which the eye follows
    /// as a glide (a train driving through, a runner's limbs, sparks fading out), for half the pictures.
    static constexpr double STEADY_RATE = 30;
    static constexpr float STEADY_SPEED = 480;
    static constexpr float STEADY_FADE = 4;
    /// A steady motion slower than this, in pixels a second, that fades no faster than SLOW_STEADY_FADE, is shown
    /// only on every other steady beat (the even ones, which all such share), in steps of up to 8 pixels.
    static constexpr float SLOW_STEADY_SPEED = 120;
    static constexpr float SLOW_STEADY_FADE = 0.75f;
    /// The steps in which calm motion is shown, unless it is slower than these a SLOWEST_BEATS' time.
    static constexpr float CALM_STEP = 2;
    static constexpr float CALM_STEP_COLOUR = 3.0f / 255;
    /// Changes smaller than these are not seen, however long they wait.
    static constexpr float UNSEEN_PIXELS = 0.5f;
    static constexpr float UNSEEN_COLOUR = 1.5f / 255;
    /// A lively motion is shown once it has gone a whole pixel: a thing that moves less than a pixel a frame is shown
    /// on every other frame, in steps of one to two pixels, which look as smooth. Until then it may be drawn anew only
    /// where something else is, and left as it is elsewhere: its two parts differ by less than a pixel.
    static constexpr float SHOWN_STEP = 1;
    /// A calm change of less than a pixel that was seen further from what the screen shows since it was drawn (a
    /// sway of a fraction of a pixel, coming back) is shown on a beat of the slowest only once it has waited this
    /// long, in seconds; one that drifts on, or stopped, is shown on the next such beat.
    static constexpr double SWAY_SECONDS = 1;

    /// The calm beat that `now` (in seconds) falls in, and the steady one.
    static std::int64_t BeatAt(double now);
    static std::int64_t SteadyBeatAt(double now);
    /// Whether a thing that moved by `pixels` and changed colour by `colour` since it was drawn, `seconds` ago, is
    /// due to be drawn again. `beats`: on the first frame of a calm beat, how many beats began since it was drawn;
    /// on any other frame 0. `slowestBeat`: that beat is one on which the slowest are shown. `steadyBeats`: the same
    /// as `beats` for the steady beat. `swaying`: it moved less than a pixel, and was seen further since it was drawn.
    static bool Due(float pixels, float colour, double seconds, std::int64_t beats, bool slowestBeat,
                    std::int64_t steadyBeats, bool swaying = false);

    PictureProbe();
    ~PictureProbe();
    PictureProbe(const PictureProbe&) = delete;
    PictureProbe& operator=(const PictureProbe&) = delete;

    /// Looks at the scene as it is at `now` (in seconds).
    PictureChange Measure(double now);
    /// The frame last measured was drawn as Measure said, at `now`.
    void Keep(double now);
    /// The next measure finds everything new.
    void Forget();

    struct Snapshot;
    struct MeshShapes;

private:
    std::unique_ptr<Snapshot> measured;
    std::unique_ptr<Snapshot> shown;
    /// Lists that Keep fills, kept for their room.
    std::unique_ptr<Snapshot> spare;
    /// The meshes seen, and since when each has kept its shape.
    std::unique_ptr<MeshShapes> shapes;
    /// The calm and the steady beat of the last measure.
    std::int64_t lastBeat = INT64_MIN;
    std::int64_t lastSteadyBeat = INT64_MIN;
    /// For each thing the screen shows, how far under a pixel it was seen from there at most, and whether it was
    /// seen nearer again since: kept until the screen is drawn anew.
    struct Sway {
        float farthest = 0;
        bool back = false;
    };
    std::vector<Sway> sways;
    /// Notes that the thing the screen shows as `shownItem` is seen `moved` pixels from there; returns whether it moved
    /// less than a pixel and was seen further before.
    bool Sways(std::uint32_t shownItem, float moved);
};

/// Leaves out the frames that would show nothing new, and draws the others only where they changed. A still picture
/// costs as much to draw as a busy one, and a level waiting for an answer would otherwise keep a software
/// rasteriser's cores busy.
class FramePacer {
public:
    /// Whether to draw the frame now, at `now` in real seconds. Measures the scene unless it must be drawn whole:
    /// while something counts the pictures shown, or a camera draws live into a texture or moves in its render event.
    /// `prompted`: the player did something on this frame, whose answer is due at once.
    ///
    /// Calm and steady changes are shown only on the first frame of a steady beat, so between them only a change
    /// shown as it comes could be due. While the last measure found none, and the player did nothing for
    /// ANSWER_SECONDS, the scene is measured once a steady beat: what starts at once then waits at most until the
    /// next beat begins.
    /// `beforeLooking` is called first on each frame that is not held back so, before the scene is measured.
    bool ShouldDraw(double now, bool prompted = false, const std::function<void()>& beforeLooking = {});
    /// For so long after the player did something, the scene is measured on every frame: what answers a touch may
    /// start a few frames after it.
    static constexpr double ANSWER_SECONDS = 0.5;
    /// Until when, in real seconds, ShouldDraw will hold back every frame unseen from `now` on, whatever the frames
    /// do, so that they need not run: while the last measure found no change shown as it comes and the player did
    /// nothing for ANSWER_SECONDS, a moment just inside the next steady beat; otherwise `now`.
    double HeldUntil(double now) const;
    /// Where the frame that ShouldDraw let through is to be drawn anew; none for the whole screen.
    std::span<const Rect> ChangedAreas() const { return changedAreas; }
    /// The frame asked about last was drawn and shown at `now`.
    void Drawn(double now);
    /// The next frame is drawn whole whatever it shows, as after a new scene.
    void Forget();

    /// How many frames ShouldDraw let through and held back since the pacer was made.
    std::int64_t DrawnFrames() const { return drawnFrames; }
    std::int64_t HeldFrames() const { return heldFrames; }

private:
    PictureProbe probe;
    bool forgotten = true;
    /// Whether the last ShouldDraw measured the scene, so that what it measured is what was drawn.
    bool measuredLast = false;
    /// Whether the last measure found a change shown as it comes, and the steady beat it was taken in.
    bool lively = true;
    std::int64_t measuredBeat = INT64_MIN;
    /// Until when what the player did may still be answered.
    double answeredUntil = -INFINITY;
    std::vector<Rect> changedAreas;
    std::int64_t drawnFrames = 0;
    std::int64_t heldFrames = 0;
};

}
