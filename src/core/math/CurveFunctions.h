#pragma once

#include "engine/base/Math.h"

#include <vector>

namespace WendraGame {

/// Polynomials, each a list of coefficients in ascending powers.
namespace CurveFunctions {

struct PointF {
    double X = 0;
    double Y = 0;
};

double F(const std::vector<double>& coeffs, double x);
double ErrorSquared(const std::vector<PointF>& points, const std::vector<double>& coeffs);

/// Throws ArgumentException when the points do not settle the polynomial.
std::vector<double> FindPolynomialLeastSquaresFit(const std::vector<PointF>& points, int degree);

/// Solves an augmented matrix of n rows and n + 1 columns.
std::vector<double> GaussianElimination(std::vector<std::vector<double>> matrix);

}

/// Cubic Bezier curves; `t` is clamped to 0..1.
namespace BezierUtil {

Vec3 GetBezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
/// The derivative; not of unit length.
Vec3 GetBezierDirection(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

}

}
