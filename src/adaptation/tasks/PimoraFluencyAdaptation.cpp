/*
 * Builds each trial from one syllable and lookalikes generated from it, then turns the result into
 * knowledge of that syllable and into the count of trials left. ChooseTarget goes by the wanted
 * difficulty; when this is neither easy nor hard it draws from the working set, whose knowledge
 * TrialFinished raises, so earlier answers steer later picks. At the end the average time is set
 * against that of an earlier level, which gives at most one feedback.
 */
#include "adaptation/tasks/PimoraFluencyAdaptation.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/FinnishWordDistractorGenerator.h"
#include "content/GameLevels.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "player/Player.h"
#include "player/logs/MiniLogs.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

namespace {

PlayerProgress& Progress() {
    return *PlayerKnowledge::Learner().progress();
}

// The log must have at least one trial, as their number is the divisor.
float AverageSelectableTime(const ProtoMiniLog& log) {
    return log.GetTotalTrialSelectableTime() / static_cast<float>(log.trials.size());
}

}

void PimoraFluencyAdaptation::SetupAdaptation() {
    trialsLeft = levelSettings().adaptationSettings.trialCount;
    letterCaseSetting = Progress().GetLetterCase();
}

void PimoraFluencyAdaptation::SetContent(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Without a comma, find gives npos and the whole line is the syllable.
        std::string syllable = line.substr(0, line.find(','));
        if (Text::IsBlank(syllable)) {
            Log::Warning("The syllable line \"{}\" has no syllable; it is left out", line);
            continue;
        }
        content.push_back(std::move(syllable));
    }
}

TrialPtr PimoraFluencyAdaptation::GetNextTrialInternal() {
    if (content.empty()) {
        Log::Warning("The level has no syllables to read");
        return nullptr;
    }
    const auto [syllable, distractorCount] = ChooseTarget();
    const std::string shown = HandleCase(syllable, letterCaseSetting);

    auto trial = std::make_shared<Trial>();
    const bool doubleLetter = Random::Range(0, 4) == 0;
    const std::vector<std::string> distractors =
        FinnishWordDistractorGenerator::GetRandomDistractors(StripDashes(shown), distractorCount, doubleLetter ? 1 : 0);
    // The trial goes on with the lookalikes there are, even if there are none.
    if (std::ssize(distractors) < distractorCount)
        Log::Warning("Only {} of {} lookalikes could be made for the syllable {}", distractors.size(), distractorCount,
                     shown);
    for (const std::string& distractor : distractors) {
        const std::string text = HandleCase(StripDashes(distractor), letterCaseSetting);
        trial->AddItem(std::make_shared<TrialItem>(text, text));
    }

    const auto target = std::make_shared<TrialItem>(shown, shown);
    target->SetTarget(true);
    target->SetSoundFolder(levelSettings().trialSettings.soundFolder);
    target->InitItemSound(true);
    trial->AddItem(target);
    // The target was added last, so without the shuffle its place would give it away.
    Random::Shuffle(trial->items);
    return trial;
}

std::pair<std::string, int> PimoraFluencyAdaptation::ChooseTarget() {
    const int count = static_cast<int>(content.size());
    const int reached = minimumSyllableNumber();
    if (preferredTrialDifficulty == TrialDifficulty::EASY) {
        // Easy trials draw from the first tenth of the list, capped by the larger of 10 and the
        // place reached. With 300 syllables and 12 reached, the bound is 12; with 40 reached it is
        // 30. A list shorter than 10 gives 0, and then the first syllable is taken.
        const int easiest = std::min(count / 10, std::max(10, reached));
        return {content[easiest > 0 ? Random::Range(0, easiest) : 0], 1};
    }
    if (preferredTrialDifficulty == TrialDifficulty::HARD) {
        // Hard trials start at the place reached, but no later than 60 percent into the list, so
        // there is always something left to draw from. With 100 syllables, 20 reached starts at 20
        // and 80 reached starts at 60.
        const int from = std::min(reached, count * 6 / 10);
        return {content[Random::Range(from, count)], 2};
    }
    // The set is filled before the pick, because entries is empty or out of date until then.
    currentlyLearningSyllables.Fill(content);
    return {Random::Pick(currentlyLearningSyllables.entries), defaultDistractorCount};
}

void PimoraFluencyAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) return;
    const bool correct = result == TrialResult::CorrectOnFirst;
    // The syllable was shown in the child's letter case, so it is lowered before its knowledge is
    // raised.
    if (correct && activeTrial && activeTrial->firstTarget())
        currentlyLearningSyllables.RaiseKnowledge(Text::ToLower(activeTrial->firstTarget()->PlainText()));
    // When only correct trials count, 10 trials with 7 right on the first try leave 3; otherwise
    // they leave 0. The count stops at 0, and a negative one stays as it is.
    if (trialsLeft >= 1 && (correct || !levelSettings().adaptationSettings.CountOnlyCorrectTrialsForLevelEnding))
        trialsLeft--;
}

void PimoraFluencyAdaptation::EndAdaptation(const ProtoMiniLog* log, LevelResult) {
    // With no trials there is no average, and no word on speed.
    if (!log || log->trials.empty()) return;
    const float trials = static_cast<float>(log->trials.size());
    AddSpeedFeedback(AverageSelectableTime(*log), ReferenceTime(*log),
                     static_cast<float>(log->GetCorrectTrialCount()) / trials);
}

// Walks the logs from the back and stops at the first one whose level has the same adaptation
// type. Logs whose level has no name or can't be found are passed over.
float PimoraFluencyAdaptation::ReferenceTime(const ProtoMiniLog& thisLevel) const {
    if (!GameLevels::Exists()) return NO_REFERENCE_TIME;
    const AdaptationType type = levelSettings().adaptationSettings.adaptation;
    const MiniLogList& logs = PlayerKnowledge::Learner().MiniLogs()->miniLogs();
    for (auto log = logs.rbegin(); log != logs.rend(); ++log) {
        // This level's log may already be in the list; it is known by its address, and without
        // this check the level could be compared with itself.
        if (log->get() == &thisLevel || !(*log)->levelName) continue;
        const auto level = GameLevels::Instance().GetLevel(*(*log)->levelName, false);
        if (level && level->adaptationSettings().adaptation == type) return AverageSelectableTime(**log);
    }
    return NO_REFERENCE_TIME;
}

// With a reference of 8, an average of 7 earns the good-speed word however many answers were
// right. From 8 to 10 nothing is said. At 11 a correct share of 0.95 asks for more speed, while
// 0.5 tells the child not to rush. When there is no earlier level, the reference of 1000 means any
// average below that counts as good speed.
void PimoraFluencyAdaptation::AddSpeedFeedback(float averageTime, float referenceTime, float correctShare) {
    constexpr float SLOW = 1.25f;
    constexpr float MOSTLY_RIGHT = 0.9f;
    if (averageTime < referenceTime) {
        LevelFeedback feedback(LevelFeedbackID::GoodSpeed, 0);
        feedback.AddGenericGood();
        feedback.AddText(Language::Get("feedback_goodSpeed"), LevelFeedback::FindSound("goodspeed"));
        AddLevelFeedback(std::move(feedback));
    } else if (averageTime > SLOW * referenceTime && correctShare > MOSTLY_RIGHT) {
        LevelFeedback feedback(LevelFeedbackID::MoreSpeed, 3);
        feedback.AddGenericGood();
        feedback.AddText(Language::Get("feedback_moreSpeed"), LevelFeedback::FindSound("morespeed"));
        AddLevelFeedback(std::move(feedback));
    } else if (averageTime > SLOW * referenceTime) {
        LevelFeedback feedback(LevelFeedbackID::NoRush, 2);
        feedback.AddText(Language::Get("feedback_noRush"), LevelFeedback::FindSound("norush"));
        AddLevelFeedback(std::move(feedback));
    }
}

}
