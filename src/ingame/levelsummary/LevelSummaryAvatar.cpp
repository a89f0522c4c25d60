/*
 * Lights the earned stars one by one, lets a cloned avatar react to their number and drops the
 * gems. ShowSummaryRoutine prepares everything, starts the star routine beside the inherited
 * counting and then waits for okPressed. Both the star routine and OnUpdate follow the inherited
 * phase, the first to start lighting stars, the second for the gems and the automatic close. A tap
 * or an early press of the button stops the star routine and sets its end state at once.
 */
#include "ingame/levelsummary/LevelSummaryAvatar.h"

#include "core/sound/SoundEngine.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/levelsummary/RenderSummaryAvatar.h"
#include "ingame/levelsummary/TreasureHeap.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(LevelSummaryAvatar);

namespace {

// Counted from the start of the last phase, and only with a level: a test summary waits for its
// button.
constexpr float AUTO_CLOSE_SECONDS = 20;

}

void LevelSummaryAvatar::Describe(Description<LevelSummaryAvatar>& d) {
    using Summary = LevelSummaryAvatar;
    d.Base<CountingSummary>();
    d.Field("starImages", &Summary::starImages);
    d.Field("starGlow", &Summary::starGlow);
    d.Field("starAudioSource", &Summary::starAudioSource);
    d.Field("starBurstEffect", &Summary::starBurstEffect);
    d.Field("threeStarEffect", &Summary::threeStarEffect);
    d.Field("avatarTemplate", &Summary::avatarTemplate);
    d.Field("avatarView", &Summary::avatarView);
    d.Field("percentageText", &Summary::percentageText);
    d.Field("gemHeap", &Summary::gemHeap);
    d.Field("feedbackArea", &Summary::feedbackArea);
    d.Field("feedbackText", &Summary::feedbackText);
    d.Field("endButton", &Summary::endButton);
}

void LevelSummaryAvatar::OnCreate() {
    // Both sprites are kept before the first ShowStar, which overwrites them in these same images.
    // The list must not be empty, since front and back need an element.
    starSprite = starImages.front()->sprite;
    starSpriteUnlit = starImages.back()->sprite;
    feedbackArea->SetActive(false);
}

void LevelSummaryAvatar::OnDestroy() {
    // The stage is this summary's own clone, and is null if the summary was never shown.
    if (stage) Destroy(stage->sceneObject);
}

Routine LevelSummaryAvatar::ShowSummaryRoutine(std::shared_ptr<GameLevel> level,
                                               std::shared_ptr<LevelResultStats> resultStats) {
    currentLevel = std::move(level);
    levelResultStats = std::move(resultStats);
    stage = Clone(avatarTemplate);
    stage->ShowIn(avatarView);
    // Asked once and kept, because StarsOf draws random stars without a level or player; stars,
    // speech and reaction must agree.
    levelStars = StarsOf(currentLevel.get(), *levelResultStats);
    if (!currentLevel || !PlayerHandler::CurrentPlayer()) ShowTestFeedback();

    Begin(*levelResultStats, {.speedPerAnswer = 0.333f, .pauseAfterWrong = 0.25f});
    endButton->interactable = false;
    percentageText->text = PercentText(*levelResultStats);
    percentageText->sceneObject->SetActive(!GameSettings::rewardSettings.hideLevelSummaryPercent);
    starsRoutine = StartRoutine(HandleStarsAnim());
    co_await CloseWhenAsked(0.6f);
}

void LevelSummaryAvatar::ShowTestFeedback() {
    feedbackArea->SetActive(Random::Chance(0.6f));
    feedbackText->text = Random::Chance(0.5f) ? "Mediocre." : "Game over, man, it's game over!";
}

void LevelSummaryAvatar::OnInPosition() {
    endButton->interactable = true;
}

void LevelSummaryAvatar::OnFeedback() {
    PlayGenericFeedback(*levelResultStats, levelStars.stars, levelStars.maxStars, 0);
}

void LevelSummaryAvatar::OnUpdate() {
    CountingSummary::OnUpdate();
    if (phase != LevelSummaryPhase::end) return;
    endTime += Time::deltaTime;
    if (currentLevel && endTime > AUTO_CLOSE_SECONDS) okPressed = true;

    const auto gems = static_cast<float>(std::max(0, levelResultStats->rewardCoins));
    // Ten coins take 1.5 seconds, 25 or more take 3. The half second keeps the divisor above zero
    // without coins. At 0.75 seconds, five of ten gems have been asked for.
    const float dropSeconds = std::min(3.0f, gems * 0.1f + 0.5f);
    gemHeap->FillTo(Math::RoundToInt(Math::Clamp01(endTime / dropSeconds) * gems));
}

Routine LevelSummaryAvatar::HandleStarsAnim() {
    for (int i = 0; i < std::ssize(starImages); i++)
        ShowStar(i, false);
    // Compared by order, so a jump to a later phase ends the wait too.
    co_await Until([this] { return phase >= LevelSummaryPhase::correctAnswers; });

    for (int i = 0; i < LitStarCount(); i++) {
        ShowStar(i, true);
        PulseStar(i, 0.33f, 0.45f);
        starAudioSource->pitch = 1 + 0.1f * static_cast<float>(i);
        starAudioSource->Play();
        co_await Seconds(0.5);
    }
    if (levelStars.stars >= levelStars.maxStars) {
        // With the half second after the last star this makes 0.8 seconds, just longer than that
        // star's pulse of 0.33 + 0.45, so the common pulse does not cut into it.
        co_await Seconds(0.3);
        PlayThreeStarEffect();
        for (int i = 0; i < LitStarCount(); i++)
            PulseStar(i, 0.2f, 0.6f);
    }
    stage->React(levelStars.stars);
}

int LevelSummaryAvatar::LitStarCount() const {
    // More stars than images would make the at() calls in ShowStar and PulseStar throw.
    return std::min(levelStars.stars, static_cast<int>(starImages.size()));
}

void LevelSummaryAvatar::ShowStar(int index, bool lit) {
    Image& star = *starImages.at(index);
    star.sprite = lit ? starSprite : starSpriteUnlit;
    // A skip can come in the middle of a pulse; without stopping it and resetting the scale the
    // star could stay too large.
    StopTweens(star.transform);
    star.transform->SetUniformScale(1);
    starGlow.at(index)->SetActive(lit);
}

void LevelSummaryAvatar::PulseStar(int index, float growSeconds, float shrinkSeconds) {
    const Ref<Transform> star = starImages.at(index)->transform;
    TweenScale(star, Vec3(1.4f), growSeconds).Ease(Ease::CubicOut);
    // Delayed by the growing time, so that the two tweens of one scale follow each other.
    TweenScale(star, Math::ONE, shrinkSeconds).Ease(Ease::CubicInOut).Delay(growSeconds);
}

void LevelSummaryAvatar::PlayThreeStarEffect() {
    // Reached from the star routine and from a skip; whichever comes first plays it.
    if (std::exchange(threeStarEffectPlayed, true)) return;
    starBurstEffect->Play();
    SoundEngine::Instance()->Play(threeStarEffect);
}

void LevelSummaryAvatar::SkipUIAnimations() {
    if (phase == LevelSummaryPhase::notstarted) return;
    SkipToEnd();
    // Left running, the routine would go on lighting stars, with their sounds and pauses, over the
    // end state drawn below.
    starsRoutine.Stop();
    for (int i = 0; i < LitStarCount(); i++)
        ShowStar(i, true);
    if (levelStars.stars >= levelStars.maxStars) PlayThreeStarEffect();
    stage->React(levelStars.stars);
    OnFeedback();
}

void LevelSummaryAvatar::ClosePressed() {
    if (phase == LevelSummaryPhase::end)
        okPressed = true;
    else
        SkipUIAnimations();
}

void LevelSummaryAvatar::OnPointerClick(PointerEvent&) {
    // The first phase and the last are both left out: in the last, closing takes the button or the
    // time limit.
    if (phase > LevelSummaryPhase::start && phase < LevelSummaryPhase::end) SkipUIAnimations();
}

}
