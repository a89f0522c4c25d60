#include "adaptation/tasks/SentenceAdaptation.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

void SentenceAdaptation::SetupAdaptation() {
    playItemSounds = ReadParam(AdaptationParams::playItemSounds, false);
    repeatWrongTrials = ReadParam(AdaptationParams::repeatWrongTrials, false);
    maxTries = std::max(1, ReadParam(AdaptationParams::tries, 3));
    triesLeft = maxTries;
    tries = 1;
}

void SentenceAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& line : content) {
        const std::string sentence(Text::Trim(line));
        if (sentence.empty() || sentence.starts_with(';')) continue;
        sentences.push_back(sentence);
    }
    if (sentences.empty()) Log::Warning("The level has no sentences");
    if (!ReadParam(AdaptationParams::fixedOrder, false)) Random::Shuffle(sentences);
}

TrialPtr SentenceAdaptation::GetNextTrialInternal() {
    if (sentences.empty()) return nullptr;
    auto item = std::make_shared<TrialItem>(sentences.front(), sentences.front());
    item->originalIndex = 0;
    // A sentence that is not to be spoken has an empty sound, so that nothing looks for a clip of it.
    if (playItemSounds)
        item->InitItemSound(true);
    else
        item->presetSoundName = "";
    auto trial = std::make_shared<Trial>();
    trial->isMultipleChoice = true;
    trial->AddItems({item});
    trial->tryCount = repeatWrongTrials ? tries : 1;
    if (repeatWrongTrials && triesLeft < 1) {
        trial->practiceTrial = true;
        trial->highLightCorrect = true;
    }
    return trial;
}

void SentenceAdaptation::NextSentence() {
    if (!sentences.empty()) sentences.pop_front();
    triesLeft = maxTries;
    tries = 1;
}

void SentenceAdaptation::TrialFinished(TrialResult result, int) {
    if (result == TrialResult::Canceled) {
        triesLeft = maxTries;
        tries = 1;
    } else if ((activeTrial && activeTrial->practiceTrial) || result == TrialResult::CorrectOnFirst) {
        NextSentence();
    } else {
        --triesLeft;
        ++tries;
        if (!repeatWrongTrials) NextSentence();
    }
}

}
