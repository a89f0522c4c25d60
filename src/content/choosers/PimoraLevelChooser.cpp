/*
 * Builds every offer afresh from a `Request` that holds the player's reading setting, best word
 * index and four shuffled streams. Auditory-duration levels get the first chance, and if they give
 * anything, they are the whole offer. Otherwise the regular draw mixes letters, words and fluency,
 * after which levels that give progress may be appended beyond the preferred count. The Morvel
 * variant uses the same draw, but after two reading levels in a row it takes only the stream names
 * from it and returns writing levels instead.
 */
#include "content/choosers/PimoraLevelChooser.h"

#include "adaptation/AuditoryDurationHistory.h"
#include "content/GameLevels.h"
#include "content/ProgressCounters.h"
#include "content/choosers/ChooserTools.h"
#include "content/choosers/GenericModuleChooser.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "player/alerts/PlayerAlerts.h"
#include "player/logs/MiniLogs.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

using namespace ChooserTools;

namespace {

// Places in the word list at which something begins.
constexpr int READS_WORDS_INDEX = 5;
constexpr int AUDITORY_DURATION_INDEX = 30;
constexpr int READS_SENTENCES_INDEX = 120;
constexpr int FLUENCY_INDEX = 250;

// With fewer answers than this, the share of mistakes is not used and the likelihood stays as it
// was.
constexpr size_t MIN_DURATION_ANSWERS = 6;
/// From this chance of a fluency level on, an offer need not hold a letter level.
constexpr float LETTERS_OPTIONAL_CHANCE = 0.6f;
/// Each fluency level in an offer makes another less likely.
constexpr float FLUENCY_REPEAT_FACTOR = 0.4f;

// The result steers the choice between words and letters in the regular draw and is also the base
// for the duration likelihood. Without word levels it is 0 in the remaining settings, which sends
// those draws to the letters and rules out duration levels there.
float WordLikelihood(ReadingLevelSetting setting, const LevelList& words) {
    if (setting == ReadingLevelSetting::Fluency) return 0.5f;
    if (setting == ReadingLevelSetting::Words) return 1;
    return words.empty() ? 0 : WordShare();
}

/// The more recent duration answers were wrong, the more of these levels.
float WeighByDurationMistakes(float likelihood) {
    const std::vector<bool> history = AuditoryDurationHistory::GetAnswerHistory();
    if (history.size() < MIN_DURATION_ANSWERS) return likelihood;

    const float wrongShare = 1 - AuditoryDurationHistory::GetHistoricCorrectPercentage(history);
    // A wrong share of 0.1 leaves the likelihood unchanged. Starting from 0.1, a share of 0.2
    // gives 0.2, no mistakes give 0, and anything from 0.5 upwards stops at the cap of 0.5.
    const float weighed = std::min(0.5f, likelihood * wrongShare * 10);
    if (Platform::Facts().isDebugBuild) {
        Log::Info(" - Wrong percentage: {} for {} samples -> {}", wrongShare, history.size(), weighed);
    }
    return weighed;
}

// Settings without a progress type of their own, such as automatic or auditory duration, count as
// letters.
int ProgressTypeOf(ReadingLevelSetting setting) {
    if (setting == ReadingLevelSetting::Words) return ProgressCounters::WORDS;
    if (setting == ReadingLevelSetting::Fluency) return ProgressCounters::FLUENCY;
    return ProgressCounters::LETTERS;
}

bool IsWritingLevel(std::string_view levelName) {
    return Text::Contains(levelName, "Writing");
}

/// Levels that were left within moments do not count.
bool PlayedTwoReadingLevelsInARow() {
    constexpr float MIN_LEVEL_SECONDS = 20;
    // Only the last two logs are looked at, and a short level is not skipped over: after reading
    // levels of 60, 60 and 5 seconds the answer is false. A log without a level name counts as
    // reading.
    const auto& logs = CurrentPlayer().MiniLogs()->miniLogs();
    return logs.size() >= 2 && std::all_of(logs.end() - 2, logs.end(), [](const auto& log) {
               return log->GetLevelTime() > MIN_LEVEL_SECONDS && !IsWritingLevel(log->levelName.value_or(""));
           });
}

// Returns deep copies, so callers may change them without touching the shared level list. Levels
// without settings are left out before `wanted` sees them.
LevelList CopiesOfLevels(const GameLevels::LevelCheckDelegate& wanted) {
    LevelList copies;
    for (const auto& level : GameLevels::Instance().GetLevelList()) {
        if (level->settings && wanted(*level)) copies.push_back(level->DeepCopy());
    }
    return copies;
}

}

PimoraLevelChooser::PimoraLevelChooser(std::string letterStream, std::string wordStream, std::string fluencyStreamName,
                                       std::string auditoryDurationStreamName)
    : letterStreamName(std::move(letterStream)), wordStreamName(std::move(wordStream)),
      fluencyStreamName(std::move(fluencyStreamName)),
      auditoryDurationStreamName(std::move(auditoryDurationStreamName)) {}

LevelList PimoraLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                 const LevelNames& restrictToLevels) {
    Request request{
        .preferredCount = preferredCount,
        .setting = ForceAutomaticReadingLevel ? ReadingLevelSetting::Automatic : Progress().GetReadingLevelSetting(),
        .bestWordIndex = GetBestWordLevelIndex(),
        .letters = ShuffledStream(letterStreamName, restrictToLevels),
        .words = ShuffledStream(wordStreamName, restrictToLevels),
        .fluency = ShuffledStream(fluencyStreamName, restrictToLevels),
        .durations = ShuffledStream(auditoryDurationStreamName, restrictToLevels),
    };
    // Has to wait until the word stream is filled, because the likelihood depends on whether there
    // are any words.
    request.wordLikelihood = WordLikelihood(request.setting, request.words);
    IncreaseLikeliHoodOfHardWordLevels(request.words);

    LevelList offer = GiveAuditoryDurationLevels(request, genericModuleChooser);
    if (!offer.empty()) return offer;

    offer = GiveRegularLevels(request);
    if (GameSettings::adventureMapSettings.collectProgress) MakeSureWeCanGetProgress(request.setting, offer);
    return offer;
}

// The stored reading setting counts here even while `ForceAutomaticReadingLevel` is on. Either the
// setting or the word index is enough, and the index must be above the threshold: 5 does not yet
// mean reading words, 6 does.
bool PimoraLevelChooser::CanRead(ContentType content) {
    using enum ReadingLevelSetting;
    switch (content) {
    case ContentType::Letters: return GetLetterPercentage() > 0.1f;
    case ContentType::Words: {
        const ReadingLevelSetting setting = Progress().GetReadingLevelSetting();
        return GetBestWordLevelIndex() > READS_WORDS_INDEX || setting == Words || setting == AuditoryDuration ||
               setting == Fluency;
    }
    case ContentType::Sentences:
        return GetBestWordLevelIndex() > READS_SENTENCES_INDEX || Progress().GetReadingLevelSetting() == Fluency;
    // Other kinds of content end in the base class, which throws.
    default: return LevelChooser::CanRead(content);
    }
}

// Takes the furthest index over all tasks rather than a sum or mean: indices of 12 and 40 give 40.
// A player without any entry gets 0.
int PimoraLevelChooser::GetBestWordLevelIndex() {
    const auto indices = Progress().GetSetting<OrderedMap<std::string, int>>(ProgressID::PimoraWordAdaptationIndex);
    int best = 0;
    for (const auto& [task, index] : indices) {
        best = std::max(best, index);
    }
    return best;
}

void PimoraLevelChooser::IncreaseLikeliHoodOfHardWordLevels(const LevelList& words) {
    const float wordProgress = ProgressCounters::ProgressPercent(ProgressCounters::WORDS);
    for (const auto& level : words) {
        if (Text::EqualsIgnoreCase(level->LevelName(), "Synonyms") ||
            Text::EqualsIgnoreCase(level->LevelName(), "Antonyms")) {
            // Keeps these levels at 0 until half of the word progress is reached, then raises them
            // steeply: 0.75 gives 5 and full progress gives 10.
            level->levelProbabilityMultiplier = std::max(0.0f, (wordProgress - 0.5f) * 2 * 10);
        }
    }
}

float PimoraLevelChooser::AuditoryDurationLikelihood(const Request& request) {
    if (request.setting == ReadingLevelSetting::AuditoryDuration) return 1;
    if (request.setting == ReadingLevelSetting::Letters || request.setting == ReadingLevelSetting::Undefined) return 0;
    if (request.wordLikelihood <= 0) return 0;

    // Starts from a tenth of the word likelihood, so at most 0.1 before mistakes are weighed in.
    float likelihood = WeighByDurationMistakes(request.wordLikelihood * 0.1f);
    if (const auto alert = CurrentPlayer().Alerts()->GetAlert("doubleLetter")) {
        // The alert sets a lower bound: at level 20 the likelihood is at least 0.2, however few
        // mistakes there were.
        likelihood = std::max(static_cast<float>(alert->AlertLevel) * 0.01f, likelihood);
    }
    // The word index caps everything above, the alert included. At index 40 the cap is 0.125, so
    // an alert bound of 0.2 is cut to that. At index 30 or below the result is zero or negative,
    // which the caller takes as no duration levels.
    return std::min(static_cast<float>(request.bestWordIndex - AUDITORY_DURATION_INDEX) * 0.0125f, likelihood);
}

LevelList PimoraLevelChooser::GiveAuditoryDurationLevels(Request& request,
                                                         IGenericModuleChooser& genericModuleChooser) {
    const float likelihood = AuditoryDurationLikelihood(request);
    if (likelihood <= 0 || Random::Value() >= likelihood) return {};
    if (Platform::Facts().isDebugBuild) Log::Info(" - FORCE AUDITORY DURATION level, likelyhood was {}", likelihood);

    LevelList offer;
    // Stops early when the stream runs out, so the offer may be short. With no duration levels at
    // all it is empty, and the caller goes on to the regular draw.
    while (std::ssize(offer) < request.preferredCount && !request.durations.empty()) {
        TakeFirst(request.durations, offer);
        genericModuleChooser.ChooseGenericModule(*offer.back());
    }
    return offer;
}

LevelList PimoraLevelChooser::GiveRegularLevels(Request& request) {
    // Zero up to word index 250, then 0.2 at 350 and 0.5 at 500. From 750 on it is at least 1.
    float fluencyChance = std::max(0.0f, static_cast<float>(request.bestWordIndex - FLUENCY_INDEX) * 0.002f);
    if (request.setting == ReadingLevelSetting::Fluency) fluencyChance = 1;

    LevelList offer;
    // These two places are filled without looking at `preferredCount`. At word index 300 the
    // chance is 0.1, so both a word and a letter level are asked for, even if only one level was
    // wanted.
    if (fluencyChance > 0) TakeFirst(request.words, offer);
    if (fluencyChance < LETTERS_OPTIONAL_CHANCE) TakeFirst(request.letters, offer);

    // The limit on draws ends the loop even when the streams cannot fill the offer, which may then
    // stay short.
    for (int draw = 0; draw < MAX_DRAWS && std::ssize(offer) < request.preferredCount; ++draw) {
        const bool word = Random::Value() < request.wordLikelihood;
        if (Random::Value() < fluencyChance) {
            // A starting chance of 1 drops to 0.4 after the first fluency draw and to 0.16 after
            // the second, which leaves room for words and letters.
            fluencyChance *= FLUENCY_REPEAT_FACTOR;
            TakeWeighted(request.fluency, offer);
        } else {
            TakeWeighted(word ? request.words : request.letters, offer);
        }
    }
    return offer;
}

// Extra levels are a bonus, so an `Exception` is logged and the offer goes out as far as it got. A
// failure in the first step also skips the second.
void PimoraLevelChooser::MakeSureWeCanGetProgress(ReadingLevelSetting setting, LevelList& offer) {
    try {
        AddProgressLevelIfRequired(setting, offer);
        MakeSureWeHaveEnoughFluencyLevels(setting, offer);
    } catch (const Exception& error) {
        Log::Exception(error);
    }
}

void PimoraLevelChooser::AddProgressLevelIfRequired(ReadingLevelSetting setting, LevelList& offer) {
    const auto givesProgress = [](const auto& level) { return ProgressCounters::CanGetProgress(*level); };
    if (std::ranges::any_of(offer, givesProgress)) return;

    LevelList candidates;
    std::ranges::copy_if(GameLevels::Instance().GetLevelList(), std::back_inserter(candidates), givesProgress);
    if (candidates.empty()) return;

    const auto typeOf = [](const auto& level) { return ProgressCounters::GetProgressType(*level); };
    // Treats the numeric gap between progress types as their closeness, so renumbering those types
    // changes which levels are picked. On a tie, the type of the earlier candidate wins.
    const auto distance = [&](const auto& level) { return std::abs(typeOf(level) - ProgressTypeOf(setting)); };
    const int nearestType = typeOf(*std::ranges::min_element(candidates, {}, distance));
    std::erase_if(candidates, [&](const auto& level) { return typeOf(level) != nearestType; });
    // The candidates are the shared levels themselves, hence the copy.
    offer.push_back(Random::Pick(candidates)->DeepCopy());
}

void PimoraLevelChooser::MakeSureWeHaveEnoughFluencyLevels(ReadingLevelSetting setting, LevelList& offer) {
    using namespace ProgressCounters;
    // Steps in only in the automatic setting, once word progress is above 75 percent and while
    // fluency is unfinished.
    if (setting != ReadingLevelSetting::Automatic || ProgressPercent(WORDS) <= 0.75f || ProgressPercent(FLUENCY) >= 1)
        return;

    const auto isFluency = [](const GameLevel& level) { return GetProgressType(level) == FLUENCY; };
    if (std::ranges::any_of(offer, [&](const auto& level) { return isFluency(*level); })) return;

    const auto level = GameLevels::Instance().GetFirstApplicableLevel(isFluency);
    if (!level) throw InvalidOperationException("No level gives fluency progress.");
    offer.push_back(level->DeepCopy());
}

LevelList MorvelLevelChooser::FindNextPlayLevels(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                                 const LevelNames& restrictToLevels) {
    if (PlayedTwoReadingLevelsInARow()) return GiveWritingLevel(preferredCount, genericModuleChooser, restrictToLevels);
    return PimoraLevelChooser::FindNextPlayLevels(preferredCount, genericModuleChooser, restrictToLevels);
}

// `preferredCount` only shapes the trial draw; the result holds all matching levels, however many
// there are.
LevelList MorvelLevelChooser::GiveWritingLevel(int preferredCount, IGenericModuleChooser& genericModuleChooser,
                                               const LevelNames& restrictToLevels) {
    Log::Info("Forcing a writing level");

    // The ordinary draw only tells which streams suit the player now.
    std::set<std::string> streams;
    for (const auto& level :
         PimoraLevelChooser::FindNextPlayLevels(preferredCount, genericModuleChooser, restrictToLevels)) {
        streams.insert(level->StreamName());
    }

    const LevelList suitable = CopiesOfLevels([&](const GameLevel& level) {
        return streams.empty() || (IsWritingLevel(level.FullName()) && streams.contains(level.StreamName()));
    });
    if (!suitable.empty()) return suitable;
    // When none of the suggested streams has a writing level, those of any stream will do; the
    // list may still be empty.
    return CopiesOfLevels([](const GameLevel& level) { return IsWritingLevel(level.FullName()); });
}

}
