/*
 * Speaks and shows one chosen message while coins and potions follow the count of right answers.
 * ShowSummaryRoutine sets the starting state and chooses the message, then waits to be closed;
 * OnUpdate reads the inherited tally to raise the coins and light the potions. The message is
 * spoken once the summary is in position, and the end button appears only with the feedback, which
 * is what makes closing possible.
 */
#include "ingame/levelsummary/LevelSummaryCorrectAndWrong.h"

#include "content/ProgressCounters.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/GameHandler.h"
#include "ingame/levelsummary/AnswerTally.h"
#include "ingame/levelsummary/SummaryFeedback.h"
#include "ingame/levelsummary/TreasureHeap.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(LevelSummaryCorrectAndWrong);

namespace {

/// The shares of right answers that the potions take more than.
constexpr std::array POTION_SHARES{0.6f, 0.8f};
constexpr Color UNLIT_POTION{0.75f, 0.75f, 0.75f, 0.5f};

}

void LevelSummaryCorrectAndWrong::Describe(Description<LevelSummaryCorrectAndWrong>& d) {
    using Summary = LevelSummaryCorrectAndWrong;
    d.Base<CountingSummary>();
    d.Field("passedText", &Summary::passedText);
    d.Field("coinsText", &Summary::coinsText);
    d.Field("coinsHolder", &Summary::coinsHolder);
    d.Field("coinHeap", &Summary::coinHeap);
    d.Field("fanfareSoundEnd", &Summary::fanfareSoundEnd);
    d.Field("onFanfare", &Summary::onFanfare);
    d.Field("endButton", &Summary::endButton);
    d.Field("ReplayButton", &Summary::ReplayButton);
    d.Field("potions", &Summary::potions);
    d.Operation("ReplaySound", &Summary::ReplaySound);
}

Routine LevelSummaryCorrectAndWrong::ShowSummaryRoutine(std::shared_ptr<GameLevel> level,
                                                        std::shared_ptr<LevelResultStats> resultStats) {
    currentLevel = std::move(level);
    maxCoins = resultStats->rewardCoins;
    Begin(*resultStats, {.speedPerAnswer = 0.125f, .pauseAfterWrong = 1});
    // Its active state also tells ClosePressed whether closing is allowed, so it must be hidden
    // from the start.
    endButton->SetActive(false);
    ReplayButton->SetActive(false);
    coinsHolder->SetActive(true);
    // Filled once here, so that the label does not show the template's text before the first
    // update.
    CountCoins();
    PreparePotions();

    // Comes before Select, which chooses from the feedback list of these same stats.
    SummaryFeedback::AddFeedbacks(*resultStats);
    selectedFeedback = SummaryFeedback::Select(resultStats->feedback);
    ShowMessage();
    co_await CloseWhenAsked(0.5f);
}

void LevelSummaryCorrectAndWrong::ShowMessage() {
    if (!selectedFeedback) Log::Error("No feedback, shouldn't happen");
    const std::string text =
        selectedFeedback ? Text::Join(" ", selectedFeedback->texts) : Language::Get("level_passed");
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    // Without a player the text keeps its own case.
    const bool capitals = player && player->progress()->GetLetterCase() == ItemCase::UpperCase;
    passedText->text = capitals ? Text::ToUpper(text) : text;
}

void LevelSummaryCorrectAndWrong::PlaySound() {
    // Without sounds the replay button stays hidden, since only the listener below shows it.
    if (!selectedFeedback || selectedFeedback->sounds.empty()) return;
    // A failure is logged and goes no further, so the summary carries on without speech.
    try {
        SoundEngine::Instance()->LoadAndQueueSounds(
            selectedFeedback->sounds,
            {.playedListener = Bind(this, [this] { ReplayButton->SetActive(true); }), .waitBetweenSounds = 0.1});
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Speaking the level's feedback");
    }
}

void LevelSummaryCorrectAndWrong::ReplaySound() {
    // Tapping repeatedly therefore does not pile up copies of the message in the queue.
    if (SoundEngine::Instance()->IsQueueEmpty()) PlaySound();
}

void LevelSummaryCorrectAndWrong::OnUpdate() {
    CountingSummary::OnUpdate();
    if (phase == LevelSummaryPhase::notstarted) return;
    LightPotions();
    CountCoins();
}

void LevelSummaryCorrectAndWrong::CountCoins() {
    const auto answers = static_cast<float>(correctTally->Count());
    // The coins count up along the right answers. A level that pays without any, as an assessment does, shows its
    // coins once the counting is over, so that the chest holds what the map will get.
    const bool counted = phase >= LevelSummaryPhase::feedback;
    const float share = answers > 0 ? correctTally->Counted() / answers : counted ? 1 : 0;
    // With 10 coins and 3 of 4 right answers counted, the share is 0.75 and 7.5 is cut to 7; the
    // full amount appears when the share reaches 1. A negative reward shows as 0.
    const int coins = std::max(0, static_cast<int>(share * static_cast<float>(maxCoins)));
    coinsText->text = std::to_string(coins);
    coinHeap->FillTo(coins);
}

void LevelSummaryCorrectAndWrong::PreparePotions() {
    // True only with a level, which is why the later uses of currentLevel for potions do not check
    // it again.
    earnsPotions = currentLevel && ProgressCounters::CanGetProgress(*currentLevel) &&
                   ProgressCounters::GetProgressType(*currentLevel) != ProgressCounters::LETTERS;
    for (const Ref<Image>& potion : potions) {
        potion->sceneObject->SetActive(earnsPotions);
        if (!earnsPotions) continue;
        // Without an icon the potion keeps the sprite of the template.
        if (const auto icon = ProgressCounters::GetProgressIcon(*currentLevel)) potion->sprite = icon;
        potion->color = UNLIT_POTION;
    }
}

void LevelSummaryCorrectAndWrong::LightPotions() {
    // A loop, since the fullness can pass both shares between two updates: 0.7 lights the first
    // potion, 0.85 both. The count only grows, so a potion is lit, and its progress added, once.
    while (earnsPotions && potionsLit < potions.size() && correctTally->Fullness() > POTION_SHARES[potionsLit]) {
        // Queued with the first potion only, so two potions share one progress screen.
        if (potionsLit == 0) GameHandler::Instance().QueueModule(SceneName::ProgressFeedback);
        ActivatePotion(*potions[potionsLit++]);
    }
}

void LevelSummaryCorrectAndWrong::ActivatePotion(Image& potion) {
    potion.color = Color::WHITE;
    potion.GetComponent<AnimationPlayer>()->Play();
    potion.GetComponent<AudioSource>()->Play();
    // One step of progress for each potion lit, so a level adds two at most.
    ProgressFeedbackModule::AddProgress(ProgressCounters::GetProgressType(*currentLevel));
}

void LevelSummaryCorrectAndWrong::OnFeedback() {
    if (fanfareSoundEnd) SoundEngine::Instance()->Play(fanfareSoundEnd);
    endButton->SetActive(true);
    // The confetti and the mascot's dance are for a level that went well: at least as many right answers as wrong.
    const int right = correctTally->Count();
    // Five right and five wrong celebrate, four and five do not. The first condition keeps a level
    // without answers, where 0 equals 0, from celebrating.
    if (right > 0 && right >= wrongTally->Count()) onFanfare.Raise();
}

void LevelSummaryCorrectAndWrong::ClosePressed() {
    // Hidden means either that the feedback has not come yet or that the button was already
    // pressed; in both cases the press is ignored.
    if (!endButton->ActiveSelf()) return;
    okPressed = true;
    endButton->SetActive(false);
}

}
