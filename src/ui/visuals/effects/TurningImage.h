#pragma once

#include "engine/canvas/Graphic.h"

#include <cstdint>
#include <memory>

namespace WendraGame {

struct Sprite;

/// A picture that turns about its middle within its rectangle, which stays still: the glowing rays behind a reward.
/// A large picture turned with its object would have the whole box around its turned corners drawn anew at every
/// step, up to twice the rectangle; turned within it, only the rectangle changes. The picture must be clear beyond the
/// round within it, as only that round is drawn and the rectangle's corners show what lies beyond them, and it must be
/// a whole picture of its own.
///
/// It turns in steps, on the beat on which a window shows calm motion (`PictureProbe::CALM_RATE` times a second), by
/// as much as it would have turned meanwhile, so that it keeps its speed and changes the picture in the frames that
/// whatever else moves calmly is drawn in, not in frames of its own. It goes on turning while the game is paused.
class TurningImage : public Graphic {
public:
    static void Describe(Description<TurningImage>& d);

    std::shared_ptr<Sprite> sprite;
    /// Anticlockwise; below zero, clockwise.
    float degreesPerSecond = 0;

    /// How far the picture is turned as shown, in degrees.
    float ShownDegrees() const { return shownDegrees; }

    void Draw(const GraphicContext& context) override;

private:
    /// Of the shape drawn around the picture's round.
    static constexpr int SIDES = 16;

    void OnEnable() override;
    void OnDisable() override;
    /// Takes the next step, on the first frame of a beat that may be drawn.
    void Turn();

    float shownDegrees = 0;
    /// The beat of the last step, and when it was taken.
    std::int64_t shownBeat = INT64_MIN;
    double shownAt = 0;
};

}
