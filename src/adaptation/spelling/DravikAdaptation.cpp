/*
 * Runs a spelling level over an ordered row of dimensions, where knowing enough of one opens the
 * next. Setup loads the irregular words and then builds the dimensions from a text file. For each
 * new trial a dimension is drawn by weight, and activeDimension remembers which one delivered,
 * because the answer and the result are credited to it. The trial is also kept in repeats, so that
 * a missed one returns in an easier form before anything new is drawn.
 */
#include "adaptation/spelling/DravikAdaptation.h"

#include "core/ResourceList.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace {

using enum ContentRegularityType;

/// The known share of a dimension that opens the next one.
constexpr double LETTERS_KNOWN_REQ = 0.1;
// Applies to every step except the one from letters to the dimension at index 1, which opens
// earlier.
constexpr double NORMAL_KNOWN_REQ = 0.33;
/// Up to this many known letters, nothing but letters is asked.
constexpr int TOO_FEW_LETTERS = 4;

// Unknown or misspelled names fall back to regular, without an error.
ContentRegularityType ParseRegularity(const std::string& text) {
    const std::string name = Text::ToUpper(Text::Trim(text));
    if (name == "TYPE_IRREGULAR_Ä_E") return TYPE_IRREGULAR_Ä_E;
    return name == "TYPE_IRREGULAR_Å_O" ? TYPE_IRREGULAR_Å_O : TYPE_REGULAR;
}

}

std::vector<DimensionInfo> DravikAdaptation::loadDimensions(const std::string& text) {
    std::vector<DimensionInfo> infos;
    for (const std::string& line : ContentLines(text)) {
        const auto fields = Text::Split(line, '|');
        // A line needs at least a name and a file. The number of targets and the type are
        // optional, and a number that cannot be parsed leaves the default in place.
        if (fields.size() < 2) continue;
        DimensionInfo info{.name = Text::Trim(fields[0]), .file = Text::Trim(fields[1])};
        if (fields.size() > 2)
            info.howManyTargetsForHard = Format::TryParseInt(fields[2]).value_or(info.howManyTargetsForHard);
        if (fields.size() > 3) info.type = ParseRegularity(fields[3]);
        infos.push_back(std::move(info));
    }
    return infos;
}

void DravikAdaptation::SetupAdaptation() {
    // Has to come before BuildDimensions, which hands these words to each dimension.
    irregularWords = IrregularWords::LoadIrregularMaps();
    readOnly = ReadParam(AdaptationParams::readOnly, false);
    exactTrialCount = ReadParam(AdaptationParams::exactTrialCount, false);
    repeats.forceRepeatsAfterFailure = ReadParam(AdaptationParams::forceRepeatsAfterFailure, 1);
    repeats.highlightOnLastTry = ReadParam(AdaptationParams::highlightOnLastTry, false);

    const auto text =
        ResourceList::Instance().GetText(ReadParam(AdaptationParams::dimensions, "levels/dimensions.txt"));
    if (!text) Log::Error("Unable to load dimensions!");
    const std::vector<DimensionInfo> infos = loadDimensions(text.value_or(""));
    // Returning here leaves dimensions empty, so AskDimensions gives no trial. A missing file ends
    // up here too, after its own error.
    if (infos.size() < 2) {
        Log::Error("DravikAdaptation must have at least two dimensions specified!");
        return;
    }
    BuildDimensions(infos);
    trialsLeft = levelSettings().adaptationSettings.trialCount;
}

void DravikAdaptation::BuildDimensions(const std::vector<DimensionInfo>& infos) {
    const DravikDimension::Options options{
        .maxItems = levelSettings().adaptationSettings.maxItems,
        .minDistractors = ReadParam(AdaptationParams::minDistractors, 1),
        .forceDistractors = ReadParam(AdaptationParams::forceDistractors, -1),
        .onlyEasy = ReadParam(AdaptationParams::onlyEasy, false),
        .onlyHard = ReadParam(AdaptationParams::onlyHard, false),
    };
    const bool ignoreLetters = ReadParam(AdaptationParams::ignoreLetters, false);
    for (const DimensionInfo& info : infos) {
        const std::string text = ResourceList::Instance().GetText(info.file).value_or("");
        // Taken from the current size, so when a letter dimension is dropped below, the next one
        // gets its position and positions keep matching indices.
        const int position = static_cast<int>(dimensions.size());
        dimensions.emplace_back(position, info, text, options, targetSelector, irregularWords);
        if (ignoreLetters && dimensions.back().hasOnlyLetters()) dimensions.pop_back();
    }
    // A separate pass, because whether there is a letter dimension is certain only after all have
    // been built.
    for (DravikDimension& dimension : dimensions)
        dimension.assumeLetterKnowledge = !LetterDimension();
}

const DravikDimension* DravikAdaptation::LetterDimension() const {
    const auto found = std::ranges::find_if(dimensions, &DravikDimension::hasOnlyLetters);
    return found == dimensions.end() ? nullptr : &*found;
}

int DravikAdaptation::getKnownLettersCount() const {
    return LetterDimension() ? LetterDimension()->getKnownCount() : -1;
}

std::vector<float> DravikAdaptation::DimensionWeights() const {
    std::vector<float> known;
    std::ranges::transform(dimensions, std::back_inserter(known), &DravikDimension::getPercentageKnown);

    std::vector<float> weights;
    for (size_t index = 0; index < dimensions.size(); index++) {
        const ContentRegularityType type = dimensions[index].info.type;
        // Irregular words are not drawn straight after a trial that showed a regular spelling with
        // the same pair of letters, so the two do not meet back to back.
        const bool clashes = (type == TYPE_IRREGULAR_Ä_E && infoPrevious.hasRegularÄEItems) ||
                             (type == TYPE_IRREGULAR_Å_O && infoPrevious.hasRegularÅOItems);
        weights.push_back(clashes ? 0 : WeightByKnowledge(index, known));
    }
    return weights;
}

float DravikAdaptation::WeightByKnowledge(size_t index, const std::vector<float>& known) const {
    const bool followsLetters = index == 1 && LetterDimension();
    // The gate comes first: a dimension stays shut while its predecessor is below the limit, even
    // if it is itself fully known.
    if (index >= 1 && known[index - 1] < (followsLetters ? LETTERS_KNOWN_REQ : NORMAL_KNOWN_REQ)) return 0;
    // Finished dimensions keep a small weight and so still return now and then.
    if (known[index] >= 0.99f) return 0.1f;
    if (index == 0) return 1.4f;
    // With half of the letters known the weight is (0.5 - 0.1) * 2 = 0.8, against 1.4 for the
    // letters themselves.
    if (followsLetters) return std::max(0.0f, (LetterDimension()->getPercentageKnown() - 0.1f) * 2);
    // Later dimensions depend on both predecessors: shares of 0.5 and 0.8 give 0.5 * 0.8 * 2 =
    // 0.8.
    return index == 1 ? known[0] * 1.5f : known[index - 1] * known[index - 2] * 2;
}

size_t DravikAdaptation::getNextActiveDimension() const {
    // The count is -1 without a letter dimension, so its existence has to be checked first.
    if (LetterDimension() && getKnownLettersCount() <= TOO_FEW_LETTERS) return 0;
    return DrawByWeight(DimensionWeights()).value_or(0);
}

TrialPtr DravikAdaptation::GetNextTrialInternal() {
    if (repeats.repeatPreviousTrial) return RepeatWithOneDistractor();

    const TrialPtr trial = AskDimensions();
    // Stored even when null, since PlayerSelectedAnswer and TrialFinished check it before they use
    // activeDimension.
    repeats.previousTrial = trial;
    if (!trial) return nullptr;
    // Remembered for the next draw, where it can rule out an irregular dimension. Repeats return
    // above and leave it as it is.
    infoPrevious = getTrialInfo(*trial);
    lastTrialType = dimensions[activeDimension].info.type;
    trial->firstTarget()->InitItemSound(true);
    Random::Shuffle(trial->items);
    trial->SetItemCase(GetItemCase());
    // The caller gets a copy, while the stored trial stays behind for a repeat with the same order
    // and case.
    return trial->Clone();
}

/// Asks the drawn dimension, and those before it for as long as none has a trial.
TrialPtr DravikAdaptation::AskDimensions() {
    if (dimensions.empty()) return nullptr;
    for (activeDimension = getNextActiveDimension();; activeDimension--) {
        TrialPtr trial = dimensions[activeDimension].getNextTrial(lastTrialType);
        // Dimension 0 ends the search with or without a trial, before the index could drop below
        // zero.
        if (trial || activeDimension == 0) return trial;
    }
}

TrialPtr DravikAdaptation::RepeatWithOneDistractor() {
    const TrialPtr trial = repeats.TakeRepeat();
    // The distractors must be fetched before the next line reduces the items to the targets. At
    // most one is put back, so a repeat is never harder than the first try.
    const TrialItems distractors = trial->GetDistractors();
    trial->items = trial->GetTargets();
    if (!distractors.empty()) trial->AddItem(distractors.front());
    Random::Shuffle(trial->items);
    return trial;
}

TrialContentInfo DravikAdaptation::getTrialInfo(const Trial& trial) const {
    TrialContentInfo info;
    for (const auto& item : trial.items) {
        // One matching item is enough, and different items can set both flags.
        info.hasRegularÄEItems |= irregularWords.SpellsRegularly(TYPE_IRREGULAR_Ä_E, item->RichText());
        info.hasRegularÅOItems |= irregularWords.SpellsRegularly(TYPE_IRREGULAR_Å_O, item->RichText());
    }
    return info;
}

void DravikAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    // Set before the early return, so that TrialFinished does not report a missing answer when
    // there was merely no trial.
    selectionLogicIsWorking = true;
    if (!repeats.previousTrial) return;
    const float change =
        CalculateKnowledgeChange(answer.correct, repeats.Reliability(answer.reliabilityMultiplier),
                                 answer.correctAnswersVisible.size(), answer.wrongAnswersVisible.size());
    // In read-only mode the dimension still hears of the answer, but is told not to save.
    dimensions[activeDimension].playerSelectedSomething(!readOnly, change);
}

void DravikAdaptation::TrialFinished(TrialResult result, int) {
    if (!selectionLogicIsWorking) Log::Error("playerSelectedAnswer must be called at least once before trialFinished.");
    if (!repeats.previousTrial) return;

    const int itemCount = static_cast<int>(repeats.previousTrial->items.size());
    // Reported before RequestRepeat and TrialEnded, so the dimension gets the repeat count that
    // applied to this trial.
    dimensions[activeDimension].trialFinished(result, !readOnly, itemCount, repeats.repeatPreviousTrialCount);
    const bool correct = result == TrialResult::CorrectOnFirst;
    if (!correct) repeats.RequestRepeat();
    // With 10 trials left, a miss leaves 9 if exactTrialCount is set and 10 if not.
    if ((correct || exactTrialCount) && trialsLeft > 0) trialsLeft--;
    repeats.TrialEnded();
}

}
