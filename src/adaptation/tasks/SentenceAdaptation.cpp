#include "adaptation/tasks/SentenceAdaptation.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

void SentenceAdaptation::SetupAdaptation() {
    playItemSounds = ReadParam(AdaptationParams::playItemSounds, false);
    repeatWrongTrials = ReadParam(AdaptationParams::repeatWrongTrials, false);
    maxTries = std::max(1, ReadParam(AdaptationParams::tries, 3));
}

void SentenceAdaptation::SetContent(const std::vector<std::string>& content) {
    for (const std::string& line : content) {
        const std::string sentence(Text::Trim(line));
        if (sentence.empty() || sentence.starts_with(';')) continue;
        sentences.push_back({sentence});
    }
    if (sentences.empty()) Log::Warning("The level has no sentences");
    if (!ReadParam(AdaptationParams::fixedOrder, false)) Random::Shuffle(sentences);
}

TrialPtr SentenceAdaptation::GetNextTrialInternal() {
    if (sentences.empty()) return nullptr;
    const Sentence& sentence = sentences.front();
    auto item = std::make_shared<TrialItem>(sentence.text, sentence.text);
    item->originalIndex = 0;
    // A sentence that is not to be spoken has an empty sound, so that nothing looks for a clip of it.
    if (playItemSounds)
        item->InitItemSound(true);
    else
        item->presetSoundName = "";
    auto trial = std::make_shared<Trial>();
    trial->AddItems({item});
    trial->tryCount = sentence.tries + 1;
    return trial;
}

void SentenceAdaptation::TrialFinished(TrialResult result, int) {
    if (sentences.empty() || result == TrialResult::Canceled) return;
    Sentence sentence = std::move(sentences.front());
    sentences.pop_front();
    if (result == TrialResult::Wrong && repeatWrongTrials && ++sentence.tries < maxTries)
        sentences.push_back(std::move(sentence));
}

}
