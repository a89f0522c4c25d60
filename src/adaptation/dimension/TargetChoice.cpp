/*
 * Helpers for choosing targets: one wraps a text in a trial, one samples trials to list their
 * targets, and one makes a weighted draw.
 */
#include "adaptation/dimension/TargetChoice.h"

#include "engine/base/OrderedMap.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"

namespace WendraGame {

TrialPtr TrialWithTarget(const std::string& text) {
    auto trial = std::make_shared<Trial>();
    trial->AddItem(TrialItem::FromText(text));
    trial->items.front()->SetTarget(true);
    return trial;
}

std::optional<std::string> PreviewTargets(const std::function<TrialPtr()>& buildTrial) {
    constexpr int MAX_TRIALS = 50;
    constexpr size_t WANTED_TARGETS = 3;

    OrderedSet<std::string> targets;
    // The set drops repeated targets, so the cap ends the search when fewer than three different
    // ones turn up; the list is then shorter.
    for (int built = 0; built < MAX_TRIALS && targets.size() < WANTED_TARGETS; built++) {
        const TrialPtr trial = buildTrial();
        if (!trial) return std::nullopt;
        targets.insert(trial->firstTarget()->RichText());
    }
    return Text::Join(", ", targets.ToVector());
}

std::optional<size_t> DrawByWeight(const std::vector<float>& weights) {
    float total = 0;
    for (float weight : weights)
        total += weight > 0 ? weight : 0;

    // A draw of exactly 1, or rounding, can pass every weight; the last one then stands.
    float rest = Random::Value() * total;
    std::optional<size_t> drawn;
    // With weights 1, 0 and 3, a draw of 0.5 leaves a rest of 2. The first weight lowers it to 1,
    // the second is skipped, and the third takes it below 0 and is drawn.
    for (size_t place = 0; place < weights.size() && rest >= 0; place++) {
        if (!(weights[place] > 0)) continue;
        drawn = place;
        rest -= weights[place];
    }
    return drawn;
}

}
