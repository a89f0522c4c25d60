#pragma once

#include <array>
#include <optional>
#include <vector>

namespace WendraGame {

/// Measures a perception threshold adaptively. It keeps a posterior over the threshold and the slope of a Weibull
/// psychometric function and proposes the stimulus level whose answer is expected to tell the most.
class PsiModel {
public:
    static constexpr int THRESHOLD = 0;
    static constexpr int SLOPE = 1;

    /// Both grids are spaced logarithmically, ends included.
    PsiModel(std::vector<double> levels, double thresholdStart, double thresholdEnd, int thresholdCount,
             double slopeStart, double slopeEnd, int slopeCount, double guessRate, double lapseRate);

    /// Learns from an answer at level `x`; `result` is 1 for a correct one.
    void update(double x, int result);

    /// The level with the largest expected gain, or 0 when nothing is left to learn.
    double getBestX() const;

    /// The expected gain in bits; -1 for an unknown level.
    double infogain(double x) const;

    /// The geometric posterior mean of THRESHOLD or SLOPE; -1 for any other index.
    double mean(int parameter) const;
    std::optional<std::vector<double>> marginal(int parameter) const;
    std::optional<std::array<double, 2>> confInterval(int parameter, double level) const;

    /// The chance of a correct answer at level `x`.
    static double psi(double x, double threshold, double slope, double guessRate, double lapseRate);

    /// Binary entropy in bits.
    static double h(double p);
    static int indexOf(const std::vector<double>& values, double value);

private:
    double GainAt(size_t level) const;

    std::vector<double> xvals;
    std::vector<double> a;
    std::vector<double> b;
    /// One cell for each threshold and slope, threshold-major; the tables hold one such grid for each level.
    std::vector<double> prior;
    std::vector<std::vector<double>> psi_tbl;
    std::vector<std::vector<double>> h_psi_tbl;
};

}
