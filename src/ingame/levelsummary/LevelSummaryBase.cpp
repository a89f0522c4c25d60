/*
 * Holds what the summary screens share: decoding their pictures early, working out stars and
 * percentage, and speaking a verdict. The stars come from the player's records if there is a level
 * and a player, and are made up otherwise. One flag keeps a second verdict from being queued while
 * the first is still playing.
 */
#include "ingame/levelsummary/LevelSummaryBase.h"

#include "core/ResourceList.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "ingame/TrialSpeech.h"
#include "player/PlayerHandler.h"

namespace WendraGame {

void LevelSummaryBase::DecodePicturesAhead() const {
    const auto ahead = [](const std::shared_ptr<Sprite>& sprite) {
        if (sprite) Texture::DecodeAhead(sprite->texture);
    };
    for (const Ref<Image>& image : GetComponentsInChildren<Image>(Inactive::Include)) {
        ahead(image->sprite);
        // An image can carry a second sprite in place of its own, so both are decoded.
        ahead(image->overrideSprite);
    }
    for (const Ref<RawImage>& image : GetComponentsInChildren<RawImage>(Inactive::Include))
        Texture::DecodeAhead(image->texture);
    for (const Ref<SpriteRenderer>& renderer : GetComponentsInChildren<SpriteRenderer>(Inactive::Include))
        ahead(renderer->sprite);
}

void LevelSummaryBase::TestShowSummary(std::shared_ptr<LevelResultStats> resultStats) {
    StartRoutine(ShowSummaryRoutine(nullptr, std::move(resultStats)));
}

LevelStars LevelSummaryBase::StarsOf(const GameLevel* level, const LevelResultStats& resultStats) {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    // A failed level gets no stars here either, so a test still shows the difference between
    // passed and failed.
    if (!player || !level) return {resultStats.levelPassed ? Random::Range(1, 4) : 0, 3};

    ProtoPlayedLevelResult result;
    result.correct = static_cast<int16_t>(resultStats.answersCorrect);
    result.wrong = static_cast<int16_t>(resultStats.answersWrong);
    result.timeStamp = -1;
    return player->playedLevels()->GetLevelStars(*level, resultStats.levelPassed, result);
}

float LevelSummaryBase::PercentCorrect(const LevelResultStats& resultStats) {
    const int answers = resultStats.answersCorrect + resultStats.answersWrong;
    // Seven right and two wrong give 77.8, which PercentText shows as 78%. The check avoids
    // dividing by zero when nothing was answered.
    return answers > 0 ? 100.0f * static_cast<float>(resultStats.answersCorrect) / static_cast<float>(answers) : 0;
}

std::string LevelSummaryBase::PercentText(const LevelResultStats& resultStats) {
    return fmt::format("{}%", Math::RoundToInt(PercentCorrect(resultStats)));
}

void LevelSummaryBase::PlayGenericFeedback(const LevelResultStats& resultStats, int stars, int maxStars, float delay) {
    if (feedbackSoundIsPlaying) return;
    const char* name = LEVEL_FAILED_SOUND;
    // The number of stars counts only for a passed level; a failed one gets the failed sound
    // whatever its stars.
    if (resultStats.levelPassed) name = stars >= maxStars ? LEVEL_MASTERED_SOUND : LEVEL_PASSED_SOUND;

    const auto sound = ResourceList::Instance().GetRandomSound(LEVEL_SUMMARY_SOUND_FOLDER, name);
    const Ref<BaseSoundEngine> engine = CurrentSpeechEngine();
    if (!sound || !engine) return;
    // Set only once there is a sound and an engine to play it: the listener is what clears the
    // flag, so setting it earlier and then returning would silence later calls.
    feedbackSoundIsPlaying = true;
    engine->LoadAndQueueSound(sound, {.playedListener = Bind(this, [this] { feedbackSoundIsPlaying = false; }),
                                      .waitSecondsBeforePlaying = delay});
}

}
