/*
 * Estimates a threshold and a slope by Bayesian updating over a fixed grid of parameter pairs. The
 * constructor works out, for each stimulus level and each pair, the chance of a correct answer and
 * the entropy of that answer. A caller then alternates between `getBestX`, which picks the level
 * to show, and `update`, which reweights `prior` by the answer. `mean`, `marginal` and
 * `confInterval` read the result from `prior` at any point. All tables share the cell order of
 * `prior`, so the loops that fill and read them must agree.
 */
#include "adaptation/PsiModel.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace WendraGame {

namespace {

// Neighbouring points have the same ratio: from 1 to 100 with three points gives 1, 10 and 100.
// Both ends must be above 0 for the logarithm.
std::vector<double> LogarithmicGrid(double first, double last, int count) {
    if (count < 1) throw ArgumentException("A parameter grid needs at least one point");
    std::vector<double> grid{first};
    for (int i = 1; i < count; i++) {
        // Worked out inside the loop, so that a grid of one point never divides by zero.
        const double step = (std::log(last) - std::log(first)) / (count - 1);
        grid.push_back(std::exp(std::log(grid.back()) + step));
    }
    return grid;
}

double Dot(const std::vector<double>& left, const std::vector<double>& right) {
    return std::inner_product(left.begin(), left.end(), right.begin(), 0.0);
}

/// Walks in from one end and gives the last point before the mass passed exceeds `tail`; 0 when it never does.
template <class Iterator>
double TailBound(Iterator mass, Iterator massEnd, Iterator point, double tail) {
    double sum = 0;
    // Stops one short of the end, because the test looks at the next mass. With masses 0.01, 0.02
    // and 0.97 and a tail of 0.025, the first step already sees 0.03 and gives the first point.
    for (; mass + 1 != massEnd; ++mass, ++point) {
        sum += *mass;
        if (sum + *(mass + 1) > tail) return *point;
    }
    return 0;
}

}

PsiModel::PsiModel(std::vector<double> levels, double thresholdStart, double thresholdEnd, int thresholdCount,
                   double slopeStart, double slopeEnd, int slopeCount, double guessRate, double lapseRate)
    : xvals(std::move(levels)), a(LogarithmicGrid(thresholdStart, thresholdEnd, thresholdCount)),
      b(LogarithmicGrid(slopeStart, slopeEnd, slopeCount)),
      prior(a.size() * b.size(), 1.0 / static_cast<double>(a.size() * b.size())) {
    // The threshold loop must stay outside the slope loop: `marginal` recovers both indices from
    // the cell number.
    for (double x : xvals) {
        auto& chances = psi_tbl.emplace_back();
        auto& entropies = h_psi_tbl.emplace_back();
        for (double threshold : a) {
            for (double slope : b) {
                chances.push_back(psi(x, threshold, slope, guessRate, lapseRate));
                entropies.push_back(h(chances.back()));
            }
        }
    }
}

void PsiModel::update(double x, int result) {
    const int level = indexOf(xvals, x);
    if (level < 0) {
        Log::Error("Error! Can't find the x value!");
        return;
    }
    double sum = 0;
    for (size_t cell = 0; cell < prior.size(); cell++) {
        const double chance = psi_tbl[level][cell];
        // Bayes' rule: each cell is weighted by how likely it made the answer. Any result other
        // than 1 counts as wrong.
        prior[cell] *= result == 1 ? chance : 1 - chance;
        sum += prior[cell];
    }
    // Brings the sum back to 1, which `mean` and `GainAt` rely on.
    for (double& cell : prior)
        cell /= sum;
}

double PsiModel::getBestX() const {
    double best = 0;
    double bestGain = 0;
    for (size_t level = 0; level < xvals.size(); level++) {
        const double gain = GainAt(level);
        // On a tie the earlier level wins.
        if (gain > bestGain) {
            best = xvals[level];
            bestGain = gain;
        }
    }
    return best;
}

double PsiModel::infogain(double x) const {
    const int level = indexOf(xvals, x);
    if (level < 0) {
        Log::Error("Error. The value {} not found in xvals!", x);
        return -1;
    }
    return GainAt(level);
}

// The entropy of the predicted answer minus the entropy that would remain if the parameters were
// known. Where all cells predict the same chance, the two are equal and the answer teaches
// nothing.
double PsiModel::GainAt(size_t level) const {
    return h(Dot(prior, psi_tbl[level])) - Dot(prior, h_psi_tbl[level]);
}

std::optional<std::vector<double>> PsiModel::marginal(int parameter) const {
    if (parameter != THRESHOLD && parameter != SLOPE) return std::nullopt;
    std::vector<double> sums(parameter == THRESHOLD ? a.size() : b.size());
    for (size_t cell = 0; cell < prior.size(); cell++)
        sums[parameter == THRESHOLD ? cell / b.size() : cell % b.size()] += prior[cell];
    return sums;
}

// Averages logarithms, in keeping with the grid's spacing: equal masses on 1 and 100 give 10.
double PsiModel::mean(int parameter) const {
    const auto masses = marginal(parameter);
    if (!masses) return -1;
    const auto& grid = parameter == THRESHOLD ? a : b;
    double sum = 0;
    for (size_t i = 0; i < grid.size(); i++)
        sum += std::log(grid[i]) * (*masses)[i];
    return std::exp(sum);
}

std::optional<std::array<double, 2>> PsiModel::confInterval(int parameter, double level) const {
    const auto masses = marginal(parameter);
    if (!masses) return std::nullopt;
    const auto& grid = parameter == THRESHOLD ? a : b;
    // `TailBound` would give 0 for a single point, as its loop never runs.
    if (grid.size() == 1) return std::array{grid[0], grid[0]};
    // A level of 0.95 leaves 0.025 on each side; the reverse iterators walk in from the upper end.
    const double tail = (1 - level) / 2;
    return std::array{TailBound(masses->begin(), masses->end(), grid.begin(), tail),
                      TailBound(masses->rbegin(), masses->rend(), grid.rbegin(), tail)};
}

// At `x` equal to the threshold the power is 1 whatever the slope. With a guess rate of 0.5 and no
// lapses the chance there is about 0.82.
double PsiModel::psi(double x, double threshold, double slope, double guessRate, double lapseRate) {
    return 1 - lapseRate - (1 - guessRate - lapseRate) * std::exp(-std::pow(x / threshold, slope));
}

double PsiModel::h(double p) {
    // Without it, a chance of 0 or 1 would multiply 0 by minus infinity and give NaN.
    constexpr double KEEPS_LOG_FINITE = 1e-100;
    return -(p * std::log(p + KEEPS_LOG_FINITE) + (1 - p) * std::log(1 - p + KEEPS_LOG_FINITE)) / std::numbers::ln2;
}

// Compares exactly, so a level must be passed just as it was given to the constructor.
int PsiModel::indexOf(const std::vector<double>& values, double value) {
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? -1 : static_cast<int>(found - values.begin());
}

}
