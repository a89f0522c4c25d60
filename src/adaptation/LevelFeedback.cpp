/*
 * Fills a feedback message with texts and optional speech.
 */
#include "adaptation/LevelFeedback.h"

#include "core/ResourceList.h"
#include "core/text/Language.h"

namespace WendraGame {

std::optional<RandomSound> LevelFeedback::FindSound(const std::string& name) {
    return ResourceList::Instance().GetRandomSound("sound/levelsummaryfeedback", name);
}

void LevelFeedback::AddText(std::string text, std::optional<RandomSound> sound) {
    texts.push_back(std::move(text));
    AddSound(std::move(sound));
}

void LevelFeedback::AddSound(std::optional<RandomSound> sound) {
    // A missing sound is skipped, so `sounds` can be shorter than `texts`, and equal positions
    // need not belong together.
    if (sound) sounds.push_back(std::move(*sound));
}

void LevelFeedback::AddGenericGood() {
    // The position in the slash-separated list also names the speech: the second praise goes with
    // "praise1".
    const auto praises = Text::Split(Language::Get("feedback_genericGoodExclamation"), '/');
    const int index = Random::Index(praises.size());
    AddText(praises[index], FindSound("praise" + std::to_string(index)));
}

}
