#pragma once

#include "engine/render/Painter.h"

#include <array>
#include <vector>

/// Builds the flat shapes of the canvas as lists of quads for Painter::DrawQuads.
namespace WendraGame::Quads {

Rect Grown(const Rect& box, float amount);
/// Bottom left, top left, top right, bottom right.
std::array<Vec2, 4> CornersOf(const Rect& box);

void AddRect(std::vector<Vertex>& quads, const Rect& box, const Rect& uv = {}, Color color = {});

/// The outline of a rounded rectangle, and its colour from bottom to top.
struct RoundedEdge {
    Rect box;
    float radius = 0;
    Color bottom;
    Color top;

    /// The parallel outline that far outside this one.
    RoundedEdge Offset(float distance) const;
    RoundedEdge Colored(Color color) const { return {box, radius, color, color}; }
    RoundedEdge Faded(float opacity) const;
};

/// How many straight pieces make a corner of that radius look round.
int CornerSteps(float radiusInPixels);
void AddInterior(std::vector<Vertex>& quads, const RoundedEdge& edge, int steps);
/// The band between two outlines, blending from the colour of one to that of the other.
void AddBand(std::vector<Vertex>& quads, const RoundedEdge& inner, const RoundedEdge& outer, int steps);
/// A rim of that width inside the outline, smooth on both sides.
void AddRim(std::vector<Vertex>& quads, const RoundedEdge& edge, float width, float pixel);

/// What is left of the quads on the side of a line through `point` that `normal` points to.
std::vector<Vertex> Cut(const std::vector<Vertex>& quads, Vec2 point, Vec2 normal);

}
