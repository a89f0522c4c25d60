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
    /// The picture's word that all it shows lies in this many spokes from its middle, evenly spaced from the one
    /// along its rightward axis, each as wide as `spokeDegrees` at the middle, and that it is clear between them:
    /// only the spokes are then drawn, turned with the picture, and the clear gaps between them are left alone. None:
    /// the whole round is drawn.
    int spokes = 0;
    float spokeDegrees = 0;

    /// How far the picture is turned as shown, in degrees.
    float ShownDegrees() const { return shownDegrees; }

    void Draw(const GraphicContext& context) override;

private:
    /// Of the shape drawn around the picture's round.
    static constexpr int SIDES = 16;
    /// How far beyond its spoke, in texels, a picture's edge is smoothed and a filtered read of it reaches.
    static constexpr float SPOKE_MARGIN_TEXELS = 3;

    void OnEnable() override;
    void OnDisable() override;
    /// Takes the next step, on the first frame of a beat that may be drawn.
    void Turn();
    /// The shape drawn, as points of the picture relative to its middle in the rectangle's units, before the turn,
    /// and its triangles: the spokes, true, where the picture is drawn no smaller than a filtered read of its full
    /// size allows, else the many-sided shape around the whole round, whose points stay where they are.
    bool FindShape(Vec2 half, float texelsPerUnit, float pixelsPerUnit, std::vector<Vec2>& points,
                   std::vector<std::uint32_t>& triangles) const;

    float shownDegrees = 0;
    /// The beat of the last step, and when it was taken.
    std::int64_t shownBeat = INT64_MIN;
    double shownAt = 0;
};

}
