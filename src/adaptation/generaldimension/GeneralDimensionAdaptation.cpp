/*
 * Runs a level's trials across letters, syllables and words. SetupAdaptation reads the level's
 * parameters and collects one dimension per content type, either kept from the player's earlier
 * levels or built from files. For a new trial a type is drawn by weight and its dimension asked,
 * with easier types as fallback; activeContentsType then names the dimension that
 * PlayerSelectedAnswer and TrialFinished credit. A copy of the trial goes to the caller, while the
 * repeat state keeps the trial for answers and repetitions. EndAdaptation stores the progress
 * reached, unless the level is read-only.
 */
#include "adaptation/generaldimension/GeneralDimensionAdaptation.h"

#include "adaptation/DebugLog.h"
#include "adaptation/PlayerKnowledge.h"
#include "player/Player.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

using namespace generaldimension;

namespace {

struct ContentKind {
    ContentType type;
    const char* defaultFile;
    const char* missingFileMessage;
};

// The order matters. Letters must come first so that AddDefaultContents can hand them to the other
// types, and GetSuitableContents uses the drawn weight's position as an index into this table.
constexpr ContentKind CONTENT_KINDS[] = {
    {ContentType::Letters, DEFAULT_LETTER_CONTENTS_FILE, "No letter contents file found"},
    {ContentType::Syllables, DEFAULT_SYLLABLE_CONTENTS_FILE, "No word syllable file found"},
    {ContentType::Words, DEFAULT_WORD_CONTENTS_FILE, "No word contents file found"},
};

constexpr int DEFAULT_MAX_ITEMS = 6;

/// Older saves hold the limit as a whole number.
float KnowledgeLimitOf(const PlayerProgress& progress) {
    const TaggedValue* stored = progress.FindSetting(ProgressID::adaptationItemKnowledgeLimit);
    if (!stored) return GeneralDimension::DEFAULT_ITEM_KNOWLEDGE_LIMIT;
    // A value that is neither kind of number becomes 0, which SetItemKnowledgeLimit turns into the
    // default.
    return stored->TryAs<float>().value_or(static_cast<float>(stored->TryAs<int>().value_or(0)));
}

/// The lines from the type's heading to that of the next harder type that has one. A heading that is out of order
/// leaves the section empty.
std::optional<std::string> FindSection(const std::vector<std::string>& content, ContentType type) {
    const auto heading = std::ranges::find(content, EnumName(type));
    if (heading == content.end()) return std::nullopt;

    auto end = content.end();
    for (const ContentKind& kind : CONTENT_KINDS) {
        // The first harder heading that exists ends the section, and the check on end keeps later
        // ones from replacing it. In "Letters", "a", "b", "Words", "cat" the letters are "a" and
        // "b", although there is no "Syllables" line.
        if (kind.type > type && end == content.end()) end = std::ranges::find(content, EnumName(kind.type));
    }
    return Text::Join("\n", {heading + 1, std::max(heading + 1, end)});
}

}

void GeneralDimensionAdaptation::SetupAdaptation() {
    readOnly = ReadParam(AdaptationParams::readOnly, false);
    onlyContentsType = ReadParam(AdaptationParams::onlyContentsType, ContentType::Undefined);
    ignoreWeighedPerformance = ReadParam(AdaptationParams::ignoreWeighedPerformance, false);
    exactTrialCount = ReadParam(AdaptationParams::exactTrialCount, false);
    repeats.forceRepeatsAfterFailure = ReadParam(AdaptationParams::forceRepeatsAfterFailure, 0);
    repeats.highlightOnLastTry = ReadParam(AdaptationParams::highlightOnLastTry, false);
    const int trialCount = levelSettings().adaptationSettings.trialCount;
    // Without a trial count of at least 1 the level has practically no end of its own.
    trialsLeft = trialCount >= 1 ? trialCount : std::numeric_limits<int>::max();

    Player& player = PlayerKnowledge::Learner();
    for (const ContentKind& kind : CONTENT_KINDS)
        activeContents[kind.type] = player.progress()->GetDimensionOn(kind.type);
    // The limit is static, so it also applies to dimensions carried over from earlier levels, and
    // must be set again for each player.
    GeneralDimension::SetItemKnowledgeLimit(KnowledgeLimitOf(*player.progress()));

    const std::string letterFile = ReadParam(AdaptationParams::letterContentsFile, "");
    if (letterFile.empty()) {
        // The map is copied but its pointers are shared, so the dimensions keep their recent
        // answers. Only types that are still absent get built, and the completed map is stored for
        // the next level.
        currentContents = playerContents[player.playerID()];
        AddDefaultContents();
        playerContents[player.playerID()] = currentContents;
    } else {
        // Letters from the level's own file stay out of playerContents, so they do not displace
        // the player's usual ones. They go in before the defaults, which then skip letters and
        // make syllables and words wait for these.
        AddContents(ContentType::Letters, ContentText::FromResource(letterFile), MaxItems(),
                    RequirementType::knowsNothing, nullptr);
        AddDefaultContents();
    }
}

int GeneralDimensionAdaptation::MaxItems() const {
    const int maxItems = levelSettings().adaptationSettings.maxItems;
    return maxItems >= 1 ? maxItems : DEFAULT_MAX_ITEMS;
}

void GeneralDimensionAdaptation::AddDefaultContents() {
    for (const ContentKind& kind : CONTENT_KINDS) {
        if (!activeContents[kind.type] || currentContents.contains(kind.type)) continue;
        const auto text = ContentText::FromResource(kind.defaultFile);
        if (text.text.empty()) {
            Log::Info("{}", kind.missingFileMessage);
            // Switching the type off keeps it from being reported as included in this level.
            activeContents[kind.type] = false;
            continue;
        }
        // Looked up anew for each type, because the letters may have been added in an earlier
        // round of this loop. The raw pointer is needed only during construction.
        const auto letters = currentContents.find(ContentType::Letters);
        AddContents(kind.type, text, MaxItems(), RequirementType::knowsCharacters,
                    letters == currentContents.end() ? nullptr : letters->second.get());
    }
}

// Replaces any dimension already held for the type. maxItems matters only for letters, while
// requirement and letters matter only for the other two types.
void GeneralDimensionAdaptation::AddContents(ContentType type, const ContentText& text, int maxItems,
                                             RequirementType requirement, const Contents* letters) {
    if (type == ContentType::Letters) {
        const int forced = ReadParam(AdaptationParams::forceDistractors, 0);
        currentContents[type] = std::make_shared<LetterContents>(text, maxItems, forced, targetSelector);
    } else if (type == ContentType::Syllables) {
        currentContents[type] = std::make_shared<SyllableContents>(text, requirement, letters, targetSelector);
    } else {
        currentContents[type] = std::make_shared<WordContents>(text, requirement, letters, targetSelector);
    }
}

void GeneralDimensionAdaptation::SetContent(const std::vector<std::string>& content) {
    if (content.empty()) return;
    const RequirementType requirement = DimensionSettings::OfEdition().generalDimensionContentRequirement;
    for (const ContentKind& kind : CONTENT_KINDS) {
        const auto section = FindSection(content, kind.type);
        // A type without a section is switched off, whatever the player's progress says.
        activeContents[kind.type] = section.has_value();
        // No letters are passed on, so syllables and words from the level's own content do not
        // wait for any to be learned.
        if (section) AddContents(kind.type, {.text = *section}, DEFAULT_MAX_ITEMS, requirement, nullptr);
    }
}

float GeneralDimensionAdaptation::LetterWeight(Standing letters) {
    // While any letter is unknown the weight stays at 0.33 or more: known 0.5 and performance 0.8
    // give 0.33 + 0.67 * 0.6, about 0.73. Once all are known it can fall to 0.05.
    if (letters.known < 1) return 0.33f + 0.67f * (1 - letters.known * letters.performance);
    return 0.05f + 0.95f * (1 - letters.performance);
}

float GeneralDimensionAdaptation::SyllableWeight(Standing syllables, float left, float minChance) {
    // Below a performance of 0.7, syllables take everything that letters leave, so words get no
    // share.
    if (left <= 0 || syllables.performance < 0.7f) return left;
    // With left 0.6, known 0.5 and performance 0.8 this gives 0.03 + 0.95 * 0.36, about 0.37.
    float weight = 0.05f * left + 0.95f * (left - left * syllables.known * syllables.performance);
    if (syllables.performance >= 0.9f) weight = std::min(weight, 1.0f / 3);
    // Comes after the cap of a third so that minChance can lift the weight above it again: 1/3
    // becomes 0.4 for a minChance of 0.4. The result still never exceeds left, which keeps the
    // share for words from going negative.
    if (syllables.known <= 0.99f && weight < left) weight = std::min(std::max(weight, minChance), left);
    return weight;
}

GeneralDimensionAdaptation::Standing GeneralDimensionAdaptation::StandingIn(const GeneralDimension& dimension) const {
    const float known = dimension.GetPercentageKnown();
    return {known, ignoreWeighedPerformance ? known : dimension.GetCorrectPercentageWeighed()};
}

ContentType GeneralDimensionAdaptation::GetSuitableContents() const {
    if (onlyContentsType != ContentType::Undefined) return onlyContentsType;

    const DimensionSettings& settings = DimensionSettings::OfEdition();
    const int syllableBound = settings.GetLatestAllowedDimension(ContentType::Syllables);
    float letterWeight = 0;
    if (const GeneralDimension* letters = DimensionOf(ContentType::Letters)) {
        const Standing standing = StandingIn(*letters);
        // Letters are taught alone while syllables are closed, while too few letters are known, or
        // while the letter rows themselves are still limited. A negative bound means no limit.
        if (syllableBound == 0 || standing.known < settings.generalDimensionLettersOnlyLimit ||
            settings.GetLatestAllowedDimension(ContentType::Letters) >= 0)
            return ContentType::Letters;
        letterWeight = LetterWeight(standing);
    }

    float syllableWeight = 0;
    if (const GeneralDimension* syllables = DimensionOf(ContentType::Syllables))
        syllableWeight = SyllableWeight(StandingIn(*syllables), 1 - letterWeight, settings.minSyllableContentsChance);

    // Words open only once the syllable rows are no longer limited.
    const bool wordsAreOpen = DimensionOf(ContentType::Words) && syllableBound < 0 &&
                              settings.GetLatestAllowedDimension(ContentType::Words) != 0;
    const float wordWeight = wordsAreOpen ? 1 - letterWeight - syllableWeight : 0;
    const auto drawn = DrawByWeight({letterWeight, syllableWeight, wordWeight});
    // If nothing is drawn the answer is Words, from where AskDimensions can still step down to
    // easier types.
    return drawn ? CONTENT_KINDS[*drawn].type : ContentType::Words;
}

TrialPtr GeneralDimensionAdaptation::GetNextTrialInternal() {
    if (trialsLeft <= 0) {
        DebugLog("No trials left");
        return nullptr;
    }
    if (repeats.repeatPreviousTrial) {
        const TrialPtr repeat = repeats.TakeRepeat();
        Random::Shuffle(repeat->items);
        return repeat;
    }

    const TrialPtr trial = AskDimensions();
    // Stored even when null, which makes PlayerSelectedAnswer and TrialFinished return early. The
    // changes below are made to this same object, so the kept trial has the order and case of the
    // copy that is returned.
    repeats.previousTrial = trial;
    if (!trial) return nullptr;
    trial->firstTarget()->InitItemSound(true);
    Random::Shuffle(trial->items);
    trial->SetItemCase(GetItemCase());
    trial->contentType = activeContentsType;
    return trial->Clone();
}

/// Asks the drawn dimension, and easier ones for as long as none has a trial.
TrialPtr GeneralDimensionAdaptation::AskDimensions() {
    activeContentsType = std::min(GetSuitableContents(), ContentType::Words);
    // The loop works on the member itself, so that it ends on the type that really supplied the
    // trial. If words have none, syllables are asked and then credited.
    for (; activeContentsType > ContentType::Undefined; activeContentsType = EasierContentType(activeContentsType)) {
        GeneralDimension* dimension = DimensionOf(activeContentsType);
        if (TrialPtr trial = dimension ? dimension->GetNextTrial() : nullptr) return trial;
    }
    return nullptr;
}

void GeneralDimensionAdaptation::PlayerSelectedAnswer(const PlayerAnswer& answer) {
    // Set before any return, since TrialFinished uses it to tell whether answers are reported at
    // all, even in a read-only level.
    selectionLogicIsWorking = true;
    if (readOnly || !repeats.previousTrial) return;
    // Knowledge changes only if there was a real choice: exactly one correct answer and at least
    // one wrong one.
    if (answer.correctAnswersVisible.size() != 1 || answer.wrongAnswersVisible.empty()) return;

    const float change = CalculateKnowledgeChange(answer.correct, repeats.Reliability(answer.reliabilityMultiplier), 1,
                                                  answer.wrongAnswersVisible.size());
    currentContents.at(activeContentsType)->PlayerSelectedSomething(answer, change);
}

void GeneralDimensionAdaptation::TrialFinished(TrialResult result, int) {
    if (!repeats.previousTrial) return;
    if (result == TrialResult::Canceled) {
        // A cancelled trial comes back as if new: no answer is recorded and no trial is used up.
        repeats.repeatPreviousTrial = true;
        repeats.repeatPreviousTrialCount = 0;
        return;
    }
    if (result != TrialResult::Skipped && !selectionLogicIsWorking) Log::Warning("{}", NO_ANSWER_REPORTED);

    const int itemCount = static_cast<int>(repeats.previousTrial->items.size());
    DimensionOf(activeContentsType)->TrialFinished(result, true, itemCount, repeats.repeatPreviousTrialCount);
    const bool failuresCount = exactTrialCount || repeats.forceRepeatsAfterFailure >= 1;
    // A trial correct at the first try always counts, and no repeat is requested for it. After any
    // other result a repeat is requested first; only if there is none, and the level counts
    // failures, does the trial count.
    if (result == TrialResult::CorrectOnFirst || (!repeats.RequestRepeat() && failuresCount)) trialsLeft--;
    repeats.TrialEnded();
}

void GeneralDimensionAdaptation::EndAdaptation(const ProtoMiniLog*, LevelResult) {
    if (readOnly) return;

    std::vector<int16_t> stages;
    // Types without a dimension add 0 rather than being left out, so that each position in the
    // list keeps standing for the same type.
    for (ContentType type : EnumValues<ContentType>())
        stages.push_back(static_cast<int16_t>(WholePercent(GetPercentageKnown(type))));
    AnalysisData& analysis = *PlayerKnowledge::Learner().analysisData();
    analysis.AddDimensionAdaptationState(DateTime{}, analysis.TotalGameTimeMS(), stages);
    DimensionSettings::OfEdition().ApplyTriggers(*this);
}

GeneralDimension* GeneralDimensionAdaptation::DimensionOf(ContentType type) const {
    const auto found = currentContents.find(type);
    // The pointer does not own the dimension and is valid only while the entry in currentContents
    // keeps it alive.
    return found == currentContents.end() ? nullptr : found->second->dimension.get();
}

float GeneralDimensionAdaptation::GetPercentageKnown(ContentType type) const {
    const GeneralDimension* dimension = DimensionOf(type);
    return dimension ? dimension->GetPercentageKnown() : 0;
}

std::optional<std::string> GeneralDimensionAdaptation::GetDimensionName(ContentType type) const {
    const GeneralDimension* dimension = DimensionOf(type);
    return dimension ? std::optional(dimension->GetName()) : std::nullopt;
}

int GeneralDimensionAdaptation::GetReachedDimension(ContentType type) const {
    const GeneralDimension* dimension = DimensionOf(type);
    return dimension ? dimension->GetLatestKnownDimensionIndex() : -1;
}

bool GeneralDimensionAdaptation::ContainsContent(ContentType type, const std::string& item) const {
    const GeneralDimension* dimension = DimensionOf(type);
    // The order of the checks matters: at() throws for a type that has no entry, so it is reached
    // only once a dimension was found.
    return dimension && activeContents.at(type) && dimension->ContainsItem(item);
}

OrderedMap<std::string, std::string> GeneralDimensionAdaptation::PrintState() const {
    OrderedMap<std::string, std::string> state;
    for (const auto& [type, contents] : currentContents) {
        // The key is put together from fixed text and ClassName(), so renaming either one changes
        // the keys that readers of the state see.
        const std::string fullName = fmt::format("WendraGame.adaptation.generaldimension.{}", contents->ClassName());
        state[fullName] = contents->dimension->PrintState();
    }
    return state;
}

}
