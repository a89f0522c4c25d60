#include "core/math/CurveFunctions.h"

#include "engine/base/Exceptions.h"

#include <algorithm>

namespace WendraGame {

namespace CurveFunctions {

double F(const std::vector<double>& coeffs, double x) {
    double sum = 0;
    double power = 1;
    for (const double coefficient : coeffs) {
        sum += power * coefficient;
        power *= x;
    }
    return sum;
}

double ErrorSquared(const std::vector<PointF>& points, const std::vector<double>& coeffs) {
    double sum = 0;
    for (const PointF& point : points) {
        const double residual = point.Y - F(coeffs, point.X);
        sum += residual * residual;
    }
    return sum;
}

std::vector<double> FindPolynomialLeastSquaresFit(const std::vector<PointF>& points, int degree) {
    if (degree < 0) throw OutOfRangeException("The degree of a polynomial cannot be negative");
    std::vector normalEquations(degree + 1, std::vector<double>(degree + 2));
    for (int row = 0; row <= degree; ++row) {
        for (const PointF& point : points) {
            normalEquations[row].back() -= point.Y * std::pow(point.X, row);
            for (int column = 0; column <= degree; ++column)
                normalEquations[row][column] -= std::pow(point.X, column + row);
        }
    }
    return GaussianElimination(std::move(normalEquations));
}

std::vector<double> GaussianElimination(std::vector<std::vector<double>> matrix) {
    for (size_t i = 0; i < matrix.size(); ++i) {
        const auto usable =
            std::find_if(matrix.begin() + i, matrix.end(), [i](const auto& row) { return row.at(i) != 0; });
        if (usable == matrix.end()) throw ArgumentException("There is no unique solution for these points.");
        std::iter_swap(matrix.begin() + i, usable);

        std::vector<double>& pivotRow = matrix[i];
        const double pivot = pivotRow[i];
        for (double& entry : pivotRow)
            entry /= pivot;
        for (std::vector<double>& row : matrix) {
            if (&row == &pivotRow) continue;
            const double factor = row.at(i);
            for (size_t column = 0; column < row.size(); ++column)
                row[column] -= factor * pivotRow.at(column);
        }
    }

    std::vector<double> solution;
    for (const std::vector<double>& row : matrix)
        solution.push_back(row.back());
    return solution;
}

}

namespace BezierUtil {

Vec3 GetBezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = Math::Clamp01(t);
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec3 GetBezierDirection(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = Math::Clamp01(t);
    const float u = 1 - t;
    return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
}

}

}
