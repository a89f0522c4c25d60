/*
 * Serves the sentence at the front of a queue and removes it only when its trial is settled.
 * GetNextTrialInternal changes nothing in the queue or the counters; TrialFinished decides whether
 * the same sentence comes back or NextSentence moves on.
 */
#include "adaptation/tasks/SentenceAdaptation.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

void SentenceAdaptation::SetupAdaptation() {
    replayWrongTrials = ReadParam(AdaptationParams::repeatWrongTrials, false);
    maxTries = ReadParam(AdaptationParams::tries, 3);
    triesLeft = maxTries;
    tries = 1;
}

void SentenceAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& line : content) {
        if (Text::IsBlank(line) || Text::Trim(line).starts_with(';')) continue;
        // The line is stored untrimmed, as trimming serves only to spot comment lines.
        sentences.push_back(line);
    }
    if (sentences.empty()) Log::Warning("The level has no sentences");
    if (!ReadParam(AdaptationParams::fixedOrder, false)) Random::Shuffle(sentences);
}

TrialPtr SentenceAdaptation::GetNextTrialInternal() {
    if (sentences.empty()) return nullptr;
    auto item = std::make_shared<TrialItem>(sentences.front(), sentences.front());
    item->originalIndex = 0;
    // The games read the sentence; it has an empty sound, so that nothing looks for a clip of it.
    item->presetSoundName = "";
    auto trial = std::make_shared<Trial>();
    trial->AddItem(item);
    // With 3 tries, three misses bring triesLeft to 0, and the fourth showing is the practice one.
    if (replayWrongTrials && triesLeft <= 0) {
        trial->practiceTrial = true;
        trial->highLightCorrect = true;
    }
    trial->tryCount = replayWrongTrials ? tries : 1;
    return trial;
}

void SentenceAdaptation::TrialFinished(TrialResult result, int) {
    if (sentences.empty()) return;
    if (result == TrialResult::Canceled) {
        // Canceling keeps the sentence and gives back all its tries.
        triesLeft = maxTries;
        tries = 1;
        return;
    }
    // A practice trial ends the sentence whatever its result, or it would be shown for ever.
    if ((activeTrial && activeTrial->practiceTrial) || result == TrialResult::CorrectOnFirst) return NextSentence();
    --triesLeft;
    ++tries;
    if (!replayWrongTrials) NextSentence();
}

void SentenceAdaptation::NextSentence() {
    // Needs a sentence in the queue, which TrialFinished checks before calling.
    sentences.pop_front();
    triesLeft = maxTries;
    tries = 1;
}

}
