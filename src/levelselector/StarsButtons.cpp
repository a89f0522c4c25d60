/*
 * Holds the buttons of the star-based level selector and the animation that reveals newly earned
 * stars. The selector fills the stream and level buttons from the player's records, and their
 * clicks look up the running StarsLevelSelector and hand it a level or a copy of a stream. Buttons
 * are reused between views, so the filling code switches parts off as well as on. Full star scores
 * are shown by glow objects registered with a shared PulseAnimationSynched, which the caller
 * supplies or which is found among the parents.
 */
#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "core/sound/SoundEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"
#include "levelselector/StarsLevelSelector.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/menus/ParentalGate.h"
#include "ui/visuals/motion/Pulses.h"

namespace WendraGame {

WENDRA_COMPONENT(StarsLevelButton);
WENDRA_COMPONENT(StarsStreamButton);
WENDRA_COMPONENT(StreamChangeButton);
WENDRA_COMPONENT(StreamStatsButton);
WENDRA_COMPONENT(LevelStarsAnimation);

namespace {

PlayedLevels& Played() {
    return *PlayerHandler::CurrentPlayer()->playedLevels();
}

void PlayClick() {
    SoundEngine::Instance()->PlayClickEffect();
}

/// The stars of a button that stand for `maxStars`: the middle one alone for a single star.
bool IsShown(int index, int maxStars) {
    // Stars are counted from 0, so index 1 is the middle of three. With a maximum of 1 only that
    // one is shown; with any other maximum, 0 included, the whole row is, and callers hide the
    // panel when there is nothing to earn.
    return maxStars != 1 || index == 1;
}

}

void StarsLevelButton::Describe(Description<StarsLevelButton>& d) {
    d.Field("levelIcon", &StarsLevelButton::levelIcon);
    d.Field("starsPanel", &StarsLevelButton::starsPanel);
    d.Field("stars", &StarsLevelButton::stars);
    d.Field("lockIcon", &StarsLevelButton::lockIcon);
    d.Field("levelNumber", &StarsLevelButton::levelNumber);
    d.Field("timesPlayedText", &StarsLevelButton::timesPlayedText);
    d.Field("button", &StarsLevelButton::button);
    d.Field("starBrightColor", &StarsLevelButton::starBrightColor);
    d.Field("starDimColor", &StarsLevelButton::starDimColor);
    d.Field("tutorialArrow", &StarsLevelButton::tutorialArrow);
    d.Operation("StartLevel", &StarsLevelButton::StartLevel);
}

// The selector is looked up at the click and may be gone by then, in which case only the click is
// heard.
void StarsLevelButton::StartLevel() {
    PlayClick();
    if (const Ref<StarsLevelSelector> selector = StarsLevelSelector::Instance()) selector->StartLevel(level);
}

// Visibility depends on the maximum alone; how many stars are earned affects only their colour,
// which ShowStars or the animation sets.
void StarsLevelButton::SetStarsVisible(int, int maxStars) {
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (stars[i]) stars[i]->sceneObject->SetActive(IsShown(i, maxStars));
}

// Shows a finished score at once, without the step-by-step reveal of LevelStarsAnimation. Slots in
// stars may be empty and are skipped.
void StarsLevelButton::ShowStars(int starCount, int maxStars) {
    SetStarsVisible(starCount, maxStars);
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (!stars[i]) continue;
        // With 2 of 3 stars, indexes 0 and 1 are bright and 2 is dim. With 1 of 1, only index 1 is
        // bright, matching the single star left visible.
        const bool bright = maxStars == 1 ? i == 1 && starCount >= 1 : starCount >= i + 1;
        stars[i]->color = bright ? starBrightColor : starDimColor;
    }
    const Ref<PulseAnimationSynched> pulse = GetComponentInParent<PulseAnimationSynched>();
    // Asking for a maximum of at least 1 keeps a level without stars from glowing, since 0 of 0
    // would otherwise count as full.
    const bool all = maxStars >= 1 && starCount >= maxStars;
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (!stars[i]) continue;
        // Everything else gets its glow switched off, because a reused button may still carry one
        // from the level it showed before.
        if (all && pulse && IsShown(i, maxStars))
            ShowStarGlow(stars[i], pulse);
        else if (stars[i]->sceneObject->Child(0))
            stars[i]->sceneObject->Child(0)->SetActive(false);
    }
}

// The glow is the star's first child; a star without children is left as it is.
void StarsLevelButton::ShowStarGlow(const Ref<Image>& star, const Ref<PulseAnimationSynched>& pulse) {
    const Ref<SceneObject> glow = star->sceneObject->Child(0);
    if (!glow) return;
    glow->SetActive(true);
    pulse->AddTarget(glow);
}

void StarsStreamButton::Describe(Description<StarsStreamButton>& d) {
    d.Field("streamName", &StarsStreamButton::streamName);
    d.Field("streamDescription", &StarsStreamButton::streamDescription);
    d.Field("starsPanel", &StarsStreamButton::starsPanel);
    d.Field("starCount", &StarsStreamButton::starCount);
    d.Field("progressBar", &StarsStreamButton::progressBar);
    d.Field("lockImage", &StarsStreamButton::lockImage);
    d.Field("button", &StarsStreamButton::button);
    d.Field("image", &StarsStreamButton::image);
    d.Field("perfectGlow", &StarsStreamButton::perfectGlow);
    d.Field("passedMark", &StarsStreamButton::passedMark);
    d.Field("star", &StarsStreamButton::star);
    d.Field("allStarsColor", &StarsStreamButton::allStarsColor);
    d.Field("greydStarColor", &StarsStreamButton::greydStarColor);
    d.Field("starGlow", &StarsStreamButton::starGlow);
    d.Field("streamStatsButton", &StarsStreamButton::streamStatsButton);
    d.Operation("SelectStream", &StarsStreamButton::SelectStream);
}

// The stream member is not described here: StarsStreamButton::SetStream assigns it in code, and it
// stays null on a button that no stream button fills.
void StreamStatsButton::Describe(Description<StreamStatsButton>& d) {
    d.Base<Component>();
    d.Operation("ShowStreamStats", &StreamStatsButton::ShowStreamStats);
}

void StreamStatsButton::ShowStreamStats() {
    // The answer can come after the view has changed, so the button and the selector are both
    // checked again when it arrives, instead of being relied on from the time of the click.
    ParentalGate::ShowParentalGate([shown = Ref<StreamStatsButton>(this)](bool passed) {
        const Ref<StarsLevelSelector> selector = StarsLevelSelector::Instance();
        if (!passed || !shown || !selector) return;
        // Without a stream of its own, the button stands for the stream whose levels are on view.
        if (shown->stream)
            selector->ShowStreamStats(shown->stream);
        else
            selector->ShowCurrentStreamStats();
    });
}

// Fills the button and reports through streamPassed whether the next stream may open. That result
// is written on both the locked and the open path. A null pulse is allowed and means no glow, even
// for a perfect score.
void StarsStreamButton::SetStream(std::shared_ptr<GameLevelStream> newStream, bool locked,
                                  Ref<PulseAnimationSynched> pulse, bool& streamPassed) {
    stream = std::move(newStream);
    if (streamStatsButton) streamStatsButton->stream = stream;
    if (streamName) streamName->text = stream->description.empty() ? stream->StreamName() : stream->description;
    const auto show = [](const auto& part, bool shown) {
        if (part) part->sceneObject->SetActive(shown);
    };
    // The bar's trough goes with its fill.
    const Ref<SceneObject> bar = progressBar ? progressBar->sceneObject->Parent() : nullptr;
    if (bar) bar->SetActive(!locked);
    if (lockImage) lockImage->SetActive(locked);
    button->SetInteractable(!locked);
    // A locked stream returns before any records are read, and counts as not passed.
    if (locked) {
        show(streamDescription, false);
        show(progressBar, false);
        if (starsPanel) starsPanel->SetActive(false);
        if (perfectGlow) perfectGlow->SetActive(false);
        if (passedMark) passedMark->SetActive(false);
        streamPassed = false;
        return;
    }
    show(streamDescription, false);
    const int count = static_cast<int>(stream->streamLevels.size());
    const int next = Played().NextLevelIndex(*stream);
    // Only a first answer: passing every level is necessary, but the loop below can still take it
    // back for too few stars.
    streamPassed = next == count;
    if (progressBar) {
        progressBar->sceneObject->SetActive(true);
        // With 4 of 10 levels behind the player the bar is filled to 0.4. A stream without levels
        // gets an empty bar instead of a division by zero.
        progressBar->fillAmount = count > 0 ? static_cast<float>(next) / count : 0;
    }
    int sum = 0, max = 0;
    const int required = GameSettings::levelSelection->streamAdvanceRequirement;
    for (const std::shared_ptr<GameLevel>& level : stream->streamLevels) {
        const LevelStars levelStars = Played().GetLevelStars(*level);
        // With a requirement of 2, a level at 1 of 3 stars holds the stream back, while
        // single-star levels and assessments do not. HoldsStreamBack in the selector applies the
        // same rule to the next-stream button, so a change here belongs there too.
        if (streamPassed && levelStars.maxStars > 1 &&
            level->analysisSettings().levelIntention != LevelIntention::ASSESSMENT_LEVEL && levelStars.stars < required)
            streamPassed = false;
        // The loop goes on after a level has held the stream back, because the totals need every
        // level.
        sum += levelStars.stars;
        max += levelStars.maxStars;
    }
    if (starsPanel) starsPanel->SetActive(max > 0);
    // A stream with no stars to earn is not perfect, although 0 reaches 0.
    const bool perfect = max > 0 && sum >= max;
    if (perfect && pulse) {
        if (perfectGlow) perfectGlow->SetActive(true);
        if (starGlow) {
            starGlow->SetActive(true);
            pulse->AddTarget(starGlow);
        }
    } else {
        if (perfectGlow) perfectGlow->SetActive(false);
        if (starGlow) starGlow->SetActive(false);
    }
    if (passedMark) passedMark->SetActive(streamPassed);
    if (star) star->color = perfect ? allStarsColor : greydStarColor;
    if (starCount)
        starCount->text =
            perfect ? fmt::format("{} / {}", sum, max) : fmt::format("<color=#8A8A9A>{}</color> / {}", sum, max);
}

// Passes a deep copy, so that the level view works on a stream of its own rather than the one this
// button keeps.
void StarsStreamButton::SelectStream() {
    PlayClick();
    if (const Ref<StarsLevelSelector> selector = StarsLevelSelector::Instance())
        selector->InitLevelView(stream->DeepCopy());
}

void StreamChangeButton::Describe(Description<StreamChangeButton>& d) {
    d.Field("previous", &StreamChangeButton::previous);
    d.Field("buttonText", &StreamChangeButton::buttonText);
    d.Field("tutorialArrow", &StreamChangeButton::tutorialArrow);
    d.Operation("OnClick", &StreamChangeButton::OnClick);
}

// Finds the neighbour of the stream on view and labels the button with it. With streams A, B and C
// and A on view, the previous button hides itself and the next button takes B.
void StreamChangeButton::Init() {
    const Ref<StarsLevelSelector> selector = StarsLevelSelector::Instance();
    if (!selector) return;
    // Only streams that have levels to show, so that no step lands on an empty one.
    const auto& streams = selector->Streams();
    const auto current =
        std::ranges::find(streams, StarsLevelSelector::currentStreamName, &GameLevelStream::StreamName);
    // The end check has to come first: a name that is not in the list gives end(), from which
    // current + 1 must not be formed.
    const bool atEnd =
        current == streams.end() || (previous ? current == streams.begin() : current + 1 == streams.end());
    if (atEnd) {
        sceneObject->SetActive(false);
        return;
    }
    const std::shared_ptr<GameLevelStream>& other = previous ? *(current - 1) : *(current + 1);
    streamName = other->StreamName();
    if (buttonText) buttonText->text = other->description.empty() ? other->StreamName() : other->description;
    // The arrow appears only on a next button that can be pressed, and only while none of the
    // levels there has been tried.
    if (!previous && tutorialArrow) {
        const bool tried = std::ranges::any_of(other->streamLevels, [](const std::shared_ptr<GameLevel>& level) {
            return Played().GetTimesTried(level->FullName()) > 0;
        });
        const Ref<Button> widget = GetComponent<Button>();
        tutorialArrow->SetActive(!tried && widget && widget->IsInteractable());
    }
}

void StreamChangeButton::OnClick() {
    const Ref<StarsLevelSelector> selector = StarsLevelSelector::Instance();
    // An empty name means that Init has found no neighbour yet.
    if (!selector || streamName.empty()) return;
    if (const std::shared_ptr<GameLevelStream> stream = GameLevels::Instance().GetStream(streamName))
        selector->InitLevelView(stream->DeepCopy());
}

void LevelStarsAnimation::Describe(Description<LevelStarsAnimation>& d) {
    d.Field("starBling", &LevelStarsAnimation::starBling);
    d.Field("particles", &LevelStarsAnimation::particles);
}

void LevelStarsAnimation::ShowStarsAnimation(Ref<StarsLevelButton> levelButton, int stars, int maxStars) {
    StartRoutine(StarsRevealRoutine(std::move(levelButton), stars, maxStars));
}

// The parameters are taken by value because the routine goes on after ShowStarsAnimation has
// returned. Three stars light up after 0.5, 1 and 1.5 seconds, and the animation's own object is
// destroyed a second after the last.
Routine LevelStarsAnimation::StarsRevealRoutine(Ref<StarsLevelButton> levelButton, int stars, int maxStars) {
    for (const Ref<Image>& star : levelButton->stars)
        if (star) star->color = levelButton->starDimColor;
    levelButton->SetStarsVisible(stars, maxStars);
    const Ref<PulseAnimationSynched> pulse = levelButton->GetComponentInParent<PulseAnimationSynched>();
    for (int i = 0; i < stars; ++i) {
        co_await Seconds(0.5);
        // The button can be destroyed during the wait. ShowStarsAnim places this object beneath
        // the button, so it needs no clean-up of its own here.
        if (!levelButton) co_return;
        // A single star uses the middle slot. Otherwise slots 0, 1 and 2 are used in turn, and a
        // fourth star or later lands on slot 2 again.
        const Ref<Image>& star = levelButton->stars.at(maxStars == 1 ? 1 : std::min(i, 2));
        star->color = levelButton->starBrightColor;
        if (stars >= maxStars && pulse) StarsLevelButton::ShowStarGlow(star, pulse);
        if (particles) {
            particles->transform->SetPosition(star->transform->Position());
            particles->Play();
        }
        // The last argument rises with each star: 1, 1.1, 1.2.
        if (starBling) SoundEngine::Instance()->Play(starBling, 1, 1 + i / 10.0f);
    }
    co_await Seconds(1);
    Destroy(sceneObject);
}

}
