/*
 * Runs a level on up to three dimensions: letters, syllables and words. SetupAdaptation must come
 * first, since it builds the dimensions from parameters and content texts. For a new trial a
 * weighted draw names a dimension, whose trial is then prepared and handed out;
 * PlayerSelectedAnswer and TrialFinished pass the outcome back to the dimension in
 * activeContentType. The repeats member holds the trial last drawn and tells whether a repeat is
 * due before the next draw. EndAdaptation finally records how much of each dimension is known.
 */
#include "adaptation/dimension/DimensionAdaptation.h"

#include "adaptation/DebugLog.h"
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "adaptation/distractors/LetterDistractorGenerator.h"
#include "adaptation/distractors/RandomDistractorGenerator.h"
#include "core/ResourceList.h"
#include "engine/base/Text.h"
#include "player/Player.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

using Params = DimensionAdaptationParams;

struct DimensionKind {
    ContentType type;
    const char* name;
    const char* logName;
    RequirementType requirement;
    Params fileParam;
    const char* defaultFile;
    Params variabilityParam;
    int defaultVariability;
};

// The order counts: GetNextActiveContentType uses the position of the drawn weight as an index
// into this table. The last number is the default for how many unknown rows compete for a hard
// trial.
constexpr DimensionKind DIMENSION_KINDS[] = {
    {ContentType::Letters, "Kirjaimet", "letter", RequirementType::knowsNothing, Params::dimension0File,
     "levels/letters.txt", Params::dimensionVariability0, 3},
    {ContentType::Syllables, "Tavut", "syllable", RequirementType::knowsCharacters, Params::dimension1File,
     "levels/syllables.txt", Params::dimensionVariability1, 1},
    {ContentType::Words, "Sanat", "word", RequirementType::knowsAlphabetAndSyllableStructure, Params::dimension2File,
     "levels/words.txt", Params::dimensionVariability2, 1},
};

}

void DimensionAdaptation::SetupAdaptation() {
    trialItemCase = PlayerKnowledge::Learner().progress()->GetLetterCase();
    readOnly = ReadParam(Params::readOnly, false);
    exactTrialCount = ReadParam(Params::exactTrialCount, true);
    repeats.forceRepeatsAfterFailure = ReadParam(Params::forceRepeatsAfterFailure, 1);
    repeats.highlightOnLastTry = ReadParam(Params::highlightOnLastTry, false);
    if (const int only = ReadParam(Params::onlyDimension, -1); only >= 0)
        onlyContentType = static_cast<ContentType>(std::min(only, static_cast<int>(ContentType::Words)) + 1);
    if (const int trialCount = levelSettings().adaptationSettings.trialCount; trialCount >= 1) trialsLeft = trialCount;

    for (const DimensionKind& kind : DIMENSION_KINDS) {
        if (onlyContentType != ContentType::Undefined && onlyContentType != kind.type) continue;
        const std::string path = ReadParam(kind.fileParam, kind.defaultFile);
        Log::Info("Init {} dimension {}", kind.logName, path);
        const Dimension::Rules rules{kind.type, kind.name, kind.requirement,
                                     ReadParam(kind.variabilityParam, kind.defaultVariability),
                                     ReadParam(Params::onlyHard, false)};
        // Each dimension keeps references to this object and to targetSelector, so neither may
        // move while it lives. A content text that is not found gives a dimension without rows,
        // which never has a trial.
        dimensions.try_emplace(kind.type, *this, rules, ResourceList::Instance().GetText(path).value_or(""),
                               MakeGenerator(kind.type), targetSelector);
    }
}

std::unique_ptr<DistractorGenerator> DimensionAdaptation::MakeGenerator(ContentType type) const {
    const int forced = ReadParam(Params::forceDistractors, -1);
    // One of the maxItems places belongs to the target. Letters ignore the switches for random
    // distractors.
    if (type == ContentType::Letters)
        return std::make_unique<LetterDistractorGenerator>(levelSettings().adaptationSettings.maxItems - 1, forced);

    const bool forWords = type == ContentType::Words;
    if (ReadParam(forWords ? Params::useRandomWordDistractor : Params::useRandomSyllableDistractor, false))
        return std::make_unique<RandomDistractorGenerator>(forced);
    const std::string setting = ReadParam(Params::distractors, "");
    if (forWords) return std::make_unique<FinnishWordDistractorGenerator>(forced, setting);
    return std::make_unique<FinnishSyllableDistractorGenerator>(forced, setting);
}

ContentType DimensionAdaptation::GetNextActiveContentType() const {
    if (onlyContentType != ContentType::Undefined) return onlyContentType;

    std::vector<float> weights;
    for (const DimensionKind& kind : DIMENSION_KINDS)
        weights.push_back(DrawWeight(kind.type));
    const auto drawn = DrawByWeight(weights);
    return drawn ? DIMENSION_KINDS[*drawn].type : ContentType::Undefined;
}

// Shifts the draw away from letters as they become known. While syllables and words are themselves
// below 99%, they weigh 0 up to 45% of the letters known and 0.5 each at 70%, against 1.6 for
// letters; with 99% of the letters known it is about 1.1 each against 0.1.
float DimensionAdaptation::DrawWeight(ContentType type) const {
    if (GetPercentageKnown(type) >= 0.99f) return 0.1f;
    if (type == ContentType::Letters) return 1.6f;
    // Without letter rows the share is not a number; with 0 as its first argument, std::max then
    // returns 0.
    return std::max(0.0f, (GetPercentageKnown(ContentType::Letters) - 0.45f) * 2);
}

TrialPtr DimensionAdaptation::GetNextTrialInternal() {
    if (trialsLeft <= 0) return nullptr;
    // A repeat bypasses the draw and PrepareForDisplay and is only shuffled again.
    if (repeats.repeatPreviousTrial) {
        const TrialPtr repeat = repeats.TakeRepeat();
        Random::Shuffle(repeat->items);
        return repeat;
    }

    const TrialPtr trial = AskDimensions();
    // Stored even when null, so that a later answer or result finds no trial and leaves the
    // dimensions alone.
    repeats.previousTrial = trial;
    if (!trial) return nullptr;
    PrepareForDisplay(*trial);
    DebugLog("DimensionAdaptation gives {}", trial->ToString());
    DebugLog("Trial target: {}", trial->firstTarget()->RichText());
    return trial->Clone();
}

/// Asks the drawn dimension, and easier ones for as long as none has a trial.
TrialPtr DimensionAdaptation::AskDimensions() {
    activeContentType = GetNextActiveContentType();
    // The member itself is the loop variable, so it ends on the dimension that supplied the trial,
    // and the answers go there.
    for (; activeContentType != ContentType::Undefined; activeContentType = EasierContentType(activeContentType)) {
        if (!dimensions.contains(activeContentType)) continue;
        if (TrialPtr trial = dimensions.at(activeContentType).GetNextTrial()) return trial;
    }
    return nullptr;
}

void DimensionAdaptation::PrepareForDisplay(Trial& trial) const {
    // The target was put in before the distractors, so cutting from the end keeps it; after the
    // shuffle below it could be lost. With maxDistractors at 3, four items remain; below 1 there
    // is no limit.
    if (maxDistractors >= 1 && std::ssize(trial.items) > maxDistractors + 1) trial.items.resize(maxDistractors + 1);
    // Comes before the texts change, because the sound may be looked up by the text, which here
    // still has its dashes and its own case.
    trial.firstTarget()->InitItemSound(true);
    for (const auto& item : trial.items) {
        item->SetRichText(StripDashes(item->RichText()));
        item->SetItemCase(trialItemCase);
        // Set last, so that the name matches the text as shown. The dimension credits knowledge to
        // the row name it stored itself, not to this one.
        item->name = item->RichText();
    }
    Random::Shuffle(trial.items);
    trial.contentType = activeContentType;
}

void DimensionAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    if (!answer.correct) mistakesCount++;
    // TrialFinished refuses a trial that was neither skipped nor cancelled unless this is set, so
    // answers must be reported before it.
    selectionLogicIsWorking = true;

    const float reliability = repeats.Reliability(answer.reliabilityMultiplier);
    const size_t correctCount = answer.correctAnswersVisible.size();
    const size_t wrongCount = answer.wrongAnswersVisible.size();
    const float change = CalculateKnowledgeChange(answer.correct, reliability, correctCount, wrongCount);
    DebugLog("Selected {} {} Reliability:{} Guess chance:{} Knowledge Change: {}", answer.selectedItem,
             answer.correct ? "Correct" : "Incorrect", reliability,
             static_cast<float>(correctCount) / static_cast<float>(correctCount + wrongCount), change);
    // In read-only mode mistakes still count towards a training level, but knowledge stays as it
    // is.
    if (!readOnly && repeats.previousTrial)
        dimensions.at(activeContentType).PlayerSelectedSomething(answer.selectedItem, change);
}

void DimensionAdaptation::TrialFinished(TrialResult result, int) {
    if (result != TrialResult::Skipped && result != TrialResult::Canceled && !selectionLogicIsWorking) {
        Log::Error("{}", NO_ANSWER_REPORTED);
        return;
    }
    if (!repeats.previousTrial) return;

    const int itemCount = static_cast<int>(repeats.previousTrial->items.size());
    // Read-only trials still feed the dimension's answer window; only the distractor generator is
    // left out. The repeat count is passed on before the calls below update the repeat state.
    dimensions.at(activeContentType).TrialFinished(result, !readOnly, itemCount, repeats.repeatPreviousTrialCount);
    const bool correct = result == TrialResult::CorrectOnFirst;
    if (!correct) repeats.RequestRepeat();
    // With ten trials and three misses, an exact count ends the level after ten finished trials;
    // otherwise misses cost nothing and it takes thirteen.
    if (correct || exactTrialCount) trialsLeft--;
    repeats.TrialEnded();
}

std::optional<std::string> DimensionAdaptation::GetScheduleTrainingLevel() {
    constexpr int TOLERATED_MISTAKES = 2;
    constexpr float GOOD_ENOUGH = 0.7f;

    const std::string& trainingLevels = levelSettings().trainingLevels;
    // It takes a third mistake to get past this. The search for the weakest dimension comes
    // afterwards because it needs at least one dimension and may build real trials, which raise
    // shown counts.
    if (mistakesCount <= TOLERATED_MISTAKES || trainingLevels.empty() || dimensions.empty()) return NO_TRAINING_LEVEL;

    const ContentType weakest = WeakestDimension();
    if (weakest == ContentType::Syllables ||
        dimensions.at(weakest).GetCorrectPercentageValuedByGuessChance() > GOOD_ENOUGH)
        return NO_TRAINING_LEVEL;

    // The level lists its training levels by the content types' numbers.
    const auto names = Text::Split(trainingLevels, ' ');
    // A list too short for the number falls back on its first name.
    const auto place = static_cast<size_t>(weakest);
    return names[place < names.size() ? place : 0];
}

/// The dimension whose recent trials went worst, of those that still have something to ask.
ContentType DimensionAdaptation::WeakestDimension() {
    ContentType weakest = dimensions.begin()->first;
    float lowestShare = dimensions.begin()->second.GetCorrectPercentageValuedByGuessChance();
    DebugLog("Correct percentages: {}", lowestShare);
    for (auto entry = std::next(dimensions.begin()); entry != dimensions.end(); ++entry) {
        auto& [type, dimension] = *entry;
        const float share = dimension.GetCorrectPercentageValuedByGuessChance();
        // A dimension without finished trials has a share that is not a number, so the comparison
        // fails and it cannot take over as the weakest.
        if (dimension.GetNextTrial() && share < lowestShare) {
            weakest = type;
            lowestShare = share;
        }
    }
    return weakest;
}

void DimensionAdaptation::EndAdaptation(const ProtoMiniLog*, LevelResult) {
    if (readOnly) return;

    // A dimension that was not set up stays at -1, distinct from the 0 of one in which nothing is
    // known.
    std::vector<int16_t> stages(EnumValues<ContentType>().size(), -1);
    for (const auto& [type, dimension] : dimensions) {
        const int percent = WholePercent(dimension.GetPercentageKnown());
        stages[static_cast<size_t>(type)] = static_cast<int16_t>(percent);
        DebugLog(" - Dimension {} percentage: {}", type, percent);
    }
    AnalysisData& analysis = *PlayerKnowledge::Learner().analysisData();
    analysis.AddDimensionAdaptationState(DateTime{}, analysis.TotalGameTimeMS(), stages);
}

OrderedMap<std::string, std::string> DimensionAdaptation::PrintState() const {
    OrderedMap<std::string, std::string> state;
    for (const auto& [type, dimension] : dimensions)
        state[EnumName(type)] = dimension.PrintState();
    return state;
}

std::map<ContentType, bool> DimensionAdaptation::GetIncludedDimensions() const {
    return {{ContentType::Letters, true}, {ContentType::Syllables, true}, {ContentType::Words, true}};
}

float DimensionAdaptation::GetPercentageKnown(ContentType type) const {
    // A dimension that was not set up counts as 0 known; without the test, the lookup would throw.
    return dimensions.contains(type) ? dimensions.at(type).GetPercentageKnown() : 0;
}

std::optional<std::string> DimensionAdaptation::GetDimensionName(ContentType type) const {
    if (!dimensions.contains(type)) return std::nullopt;
    return dimensions.at(type).rules.dimensionName;
}

}
