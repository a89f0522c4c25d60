/*
 * Runs a game of pairs: it deals a trial's items as cards in a grid, lets the child turn up two at
 * a time, and keeps those whose word and name agree. A click passes through the item behaviour to
 * HandleCardClick, which moves the state from Idle to PickedCard to Waiting; CheckPair then either
 * returns it to Idle or leaves that to the routine that turns the cards down. Routines outlive a
 * single frame, so they compare the active trial with the one they began in before touching the
 * board. A finished board ends its trial directly or through the done button.
 */
#include "ingame/games/memorygame/MemoryGame.h"

#include "adaptation/AdaptationBase.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/memorygame/MemoryGameItemObject.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {

WENDRA_COMPONENT(MemoryGame);
WENDRA_COMPONENT(MemoryGameItemBehaviour);
WENDRA_COMPONENT(MemoryGameTrialBehaviour);

void MemoryGame::Describe(Description<MemoryGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("contentGrid", &MemoryGame::contentGrid);
    d.Field("levelCanvas", &MemoryGame::levelCanvas);
    d.Field("doneButton", &MemoryGame::doneButton);
    d.Field("cardBackground", &MemoryGame::cardBackground);
    d.Field("cardExposed", &MemoryGame::cardExposed);
    d.Field("cardClickSound", &MemoryGame::cardClickSound);
    d.Field("room", &MemoryGame::room);
    d.Field("spacing", &MemoryGame::spacing);
    d.Field("largestCard", &MemoryGame::largestCard);
    d.Field("board", &MemoryGame::board);
    d.Field("boardPadding", &MemoryGame::boardPadding);
    d.Operation("DoneButtonClicked", &MemoryGame::DoneButtonClicked);
}

// Both lists use the same picture names, while the words and sounds follow the language. Three of
// the eight entries name no sound.
std::shared_ptr<GameLevel> MemoryGame::GetLevelForTesting() {
    // PENDING(content): in the edition VisperaNewGame, the level "Testing:MemoryGame" of the levels file when it has
    // one
    const auto level = std::make_shared<GameLevel>("MemoryGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->trialSettings.imageFolder = "graphics/memorygame";
    level->settings->adaptationSettings.AddAdaptationParam(MemoryGameAdaptationParams::firstTrialPairs, 2);
    level->settings->adaptationSettings.AddAdaptationParam(MemoryGameAdaptationParams::lastTrialPairs, 4);
    if (LaunchConfig::Instance().Locale != LanguageCode::FI) {
        level->contentRawData = {R"(wolf image="wolf" sound="wolf")",
                                 R"(donkey image="donkey" sound="donkey")",
                                 R"(rabbit image="rabbit" sound="rabbit")",
                                 R"(goat image="goat" sound="goat")",
                                 R"(bear image="bear" sound="bear")",
                                 R"(fish image="fish")",
                                 R"(crab image="crab")",
                                 R"(cat image="cat")"};
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {R"(susi image="wolf" sound="susi")",
                             R"(aasi image="donkey" sound="aasi")",
                             R"(jänis image="rabbit" sound="jänis")",
                             R"(vuohi image="goat" sound="vuohi")",
                             R"(karhu image="bear" sound="karhu")",
                             R"(kala image="fish")",
                             R"(rapu image="crab")",
                             R"(kissa image="cat")"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

void MemoryGame::StartGame() {
    doneButton->SetActive(false);
    // The children are copied into a list first, because destroying them changes the grid's own.
    // They have to go before the deal, or they would take up cells beside the cards.
    const std::vector<Ref<SceneObject>> placeholders = contentGrid->sceneObject->Children();
    for (auto placeholder = placeholders.rbegin(); placeholder != placeholders.rend(); ++placeholder)
        DestroyNow(*placeholder);
    // With a background scene chosen, neither the template background nor the first trial is
    // started from here.
    if (backgroundScenes() != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(0.2f);
}

// The order matters: the canvas is shown and updated before the grid measures it, the cards are
// created into a grid that knows its cell size, and the texts are evened out after the layout has
// given them their final room. The state of the previous board is cleared before any card is
// dealt.
std::optional<TrialItems> MemoryGame::GenerateTrial() {
    const TrialItems items = activeTrial()->items;
    levelCanvas->SetActive(true);
    cardObjects.clear();
    pickedCard = nullptr;
    state = GameState::Idle;
    matchedPairs = 0;
    const Ref<UIItemFactory> factory = trialItemFactory().As<UIItemFactory>();
    if (!factory) throw InvalidCastException("The memory game deals its cards with a UIItemFactory");

    // The cards are sized by what the canvas shows, which a canvas just shown does not know yet.
    Canvas::UpdateAll();
    ArrangeGrid(static_cast<int>(items.size()));
    std::vector<Ref<Label>> texts;
    for (size_t i = 0; i < items.size(); ++i) {
        const Ref<MemoryGameItemObject> card = factory->CreateItem(items[i]).As<MemoryGameItemObject>();
        if (!card) throw InvalidCastException("The cards of the memory game must be MemoryGameItemObjects");
        DealCard(card, static_cast<int>(i));
        if (card->TextEnabled()) texts.push_back(card->text);
    }
    Layout::Rebuild(contentGrid->sceneObject);
    ItemTextResizer::NormalizeRichTextSize(texts, false);
    return items;
}

// Suppose 8 cards, a space of 1000 by 500, a spacing of 20, a drop of 40 and a largest card of
// 300. One row allows min(107.5, 460), so 107.5; two rows of four allow min(235, 220), so 220. Two
// rows win, with 4 columns and a side of 220.
void MemoryGame::ArrangeGrid(int cardCount) {
    GridLayoutGroup& grid = *contentGrid->GetComponent<GridLayoutGroup>();
    const Ref<Canvas> canvas = contentGrid->GetComponentInParent<Canvas>();
    constexpr Vec2 USUAL_SCREEN{1280, 720};
    const Vec2 screen = canvas ? canvas->RootCanvas().GetComponent<RectTransform>()->Size() : USUAL_SCREEN;
    // A canvas larger than the usual one adds its surplus to the room: 1480 by 720 gives 200 more
    // in width. A smaller canvas takes nothing away.
    const Vec2 space = room + glm::max(Vec2(0), screen - USUAL_SCREEN);

    // One row or two, whichever gives the larger cards; the fewer rows when both reach the largest size.
    int columns = std::max(cardCount, 1);
    float side = 0;
    for (const int rows : {1, 2}) {
        const int across = std::max((cardCount + rows - 1) / rows, 1);
        const float width = (space.x - static_cast<float>(across - 1) * spacing) / static_cast<float>(across);
        // The drop is taken off once, not per row, because lowered columns move down as a whole.
        const float height = (space.y - PAIR_DROP - static_cast<float>(rows - 1) * spacing) / static_cast<float>(rows);
        const float fits = std::min({width, height, largestCard});
        // The margin of half a unit keeps rounding differences from adding a second row. If
        // neither arrangement passes it, the side stays 0 and the columns stay at the card count.
        if (fits > side + 0.5f) {
            side = fits;
            columns = across;
        }
    }
    // Rounded up, so an incomplete last column still has its place: 7 cards in 4 columns need (7 +
    // 3) / 4 = 2 rows.
    const int rows = (std::max(cardCount, 1) + columns - 1) / columns;
    // Column by column, so that both cards of a column rest alike and a lower one never reaches into the next row.
    grid.constraint = GridConstraint::FixedRowCount;
    grid.constraintCount = rows;
    grid.columnByColumn = true;
    grid.cellSize = Vec2(side);
    grid.spacing = Vec2(spacing);
    const Vec2 cards = Vec2(columns, rows) * side + Vec2(columns - 1, rows - 1) * spacing;
    contentGrid->SetSize(cards);
    if (board) FitBoard(cards + Vec2(0, PAIR_DROP), screen);
}

/// The board keeps its picture's shape, large enough to hold the cards with a hem around them.
void MemoryGame::FitBoard(Vec2 cards, Vec2 screen) {
    // The current size serves for its proportions alone, so fitting the board again for a later
    // trial keeps the shape. A height of zero is taken as a square, to avoid dividing by it.
    const Vec2 picture = board->Size();
    const float aspect = picture.y > 0 ? picture.x / picture.y : 1;
    const Vec2 wanted = cards + 2.0f * boardPadding;
    // A picture twice as wide as high that must hold 900 by 500 becomes 1000 by 500. The screen's
    // limit is applied last and the height follows from the width, so the shape survives the
    // limit.
    const float width = std::min(std::max(wanted.x, wanted.y * aspect), screen.x - boardPadding.x);
    board->SetSize(Vec2(width, width / aspect));
}

void MemoryGame::DealCard(Ref<MemoryGameItemObject> card, int index) {
    card->Game = this;
    card->Exposed = false;
    card->ResetOffset();
    card->SetContentExposed(false);
    const Ref<Button> button = card->GetComponentInChildren<Button>();
    // Clearing first leaves this deal's listener as the only one on the button.
    button->onClick.Clear();
    button->onClick.Add(this, [this, card] { ItemClicked(card); });
    cardObjects.push_back(card);

    // The card's first child must be its visuals. The drop is applied to that child, because the
    // grid decides the position of the card itself.
    card->VisualsTransform = card->sceneObject->Children().front()->GetComponent<RectTransform>();
    // The cards go in consecutive pairs of the dealing order, and every second pair rests lower.
    const int group = index / 2;
    // Cards 0 and 1 rest at 0, cards 2 and 3 lower, cards 4 and 5 at 0 again. In two rows, such a
    // pair fills one column.
    card->Offset = Vec2(0, group % 2 == 0 ? 0 : -PAIR_DROP);
    card->VisualsTransform->SetAnchoredPosition(card->Offset);
    card->ResetOffset();
}

void MemoryGame::ItemClicked(Ref<MemoryGameItemObject> card) {
    itemBehaviour()->ItemClicked({card->sceneObject});
}

// A card that is face up ignores clicks, which also keeps a card from being paired with itself.
void MemoryGame::HandleCardClick(Ref<MemoryGameItemObject> card) {
    if (card->Exposed) return;
    if (state == GameState::Waiting) {
        // While two cards are on show, a click on a third does not turn it; it halves what is left
        // of the wait, so 1 second becomes 0.5.
        waitTimer *= 0.5f;
        return;
    }
    if (cardClickSound) SoundEngine::Instance()->PlayIndependent(cardClickSound, 1, 1);
    card->Exposed = true;
    card->StartFlip();
    if (card->Item() && card->Item()->HasItemSound()) trialSoundEngine()->LoadAndQueueSounds(card->Item()->itemSounds);

    if (state == GameState::PickedCard) {
        // The timer and the state are set before the check, since CheckPair returns the state to
        // Idle on a match. Set afterwards, Waiting would overwrite that and no routine would be
        // left to end it.
        waitTimer = WAIT_TIME;
        state = GameState::Waiting;
        CheckPair(pickedCard, card);
    } else if (state == GameState::Idle) {
        pickedCard = card;
        state = GameState::PickedCard;
    }
}

// One card supplies the word it shows and the other its item's name, so a card reading "wolf"
// matches a picture named "Wolf". If both show text, the first card's text is held against the
// second's name.
void MemoryGame::CheckPair(Ref<MemoryGameItemObject> card1, Ref<MemoryGameItemObject> card2) {
    const TrialItemPtr first = card1->Item(), second = card2->Item();
    std::string word, name;
    if (first && second) {
        const bool firstHasText = !first->PlainText().empty();
        word = firstHasText ? first->PlainText() : second->PlainText();
        name = firstHasText ? second->name : first->name;
    }
    // A missing item leaves both strings empty and so counts as a mismatch, as do two cards
    // without text, even when their names agree.
    if (word.empty() || name.empty() || !Text::EqualsIgnoreCase(word, name)) {
        HighlightPoint(card1->sceneObject, false, true);
        HighlightPoint(card2->sceneObject, false, true);
        StartRoutine(TurnDownCardsRoutine(card1, card2));
        return;
    }

    // Matched cards stay exposed, so HandleCardClick would ignore them even without the button
    // being switched off.
    for (const Ref<MemoryGameItemObject>& card : {card1, card2}) {
        if (card->selectable) card->selectable->interactable = false;
        card->ResetOffset();
    }
    matchedPairs++;
    CorrectClicked(card1->sceneObject, 1, {.highlight = false, .highlightOffset = Vec3(0), .changeExpression = true});
    HighlightPoint(card1->sceneObject, false, false);
    HighlightPoint(card2->sceneObject, false, false);
    // Eight cards make four pairs. After the last one the state stays Waiting until the next deal
    // resets it.
    if (matchedPairs >= static_cast<int>(cardObjects.size()) / 2)
        StartRoutine(AllPairsCollectedRoutine());
    else
        state = GameState::Idle;
}

// The queue is asked as well, because nothing may be playing between two queued sounds. Without a
// sound engine, the routines do not wait.
bool MemoryGame::SpeechBusy() const {
    return trialSoundEngine() && (trialSoundEngine()->IsPlaying() || !trialSoundEngine()->IsQueueEmpty());
}

Routine MemoryGame::TurnDownCardsRoutine(Ref<MemoryGameItemObject> card1, Ref<MemoryGameItemObject> card2) {
    // A trial that ended meanwhile has dealt these cards away.
    const Shared<Trial> board = activeTrial();
    // The timer is a member, so the halving in HandleCardClick shortens this very loop. Once it
    // has run out, clicks no longer speed things up, and the speech is heard to its end.
    while (waitTimer > 0) {
        waitTimer -= Time::deltaTime;
        co_await NextFrame();
    }
    co_await While([this] { return SpeechBusy(); });
    // Leaving without touching the state is right here, as GenerateTrial has already set it for
    // the new board.
    if (activeTrial() != board) co_return;
    for (const Ref<MemoryGameItemObject>& card : {card1, card2}) {
        card->Exposed = false;
        card->ResetOffset();
        card->StartFlip();
    }
    // Idle comes last, so no new card can be picked while the pair is still face up.
    state = GameState::Idle;
}

Routine MemoryGame::AllPairsCollectedRoutine() {
    const Shared<Trial> board = activeTrial();
    co_await Seconds(0.25);
    co_await While([this] { return SpeechBusy(); });
    // The trial may also have ended during the waits while still being the active one, hence the
    // second test.
    if (activeTrial() != board || trialBehaviour()->trialState() != TrialState::Active) co_return;
    // With trials left, the board stays until the done button is pressed; after the last one the
    // trial ends by itself.
    if (adaptation()->GetTrialsLeft(true) >= 1) {
        doneButton->SetActive(true);
        co_return;
    }
    trialBehaviour()->EndTrial();
    trialBehaviour()->trialAnimPlaying = true;
    co_await Seconds(2.5);
    trialBehaviour()->trialAnimPlaying = false;
}

void MemoryGame::DoneButtonClicked() {
    doneButton->SetActive(false);
    // A press that comes after the trial has ended hides the button but does not end the trial a
    // second time.
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    trialBehaviour()->EndTrial();
}

// The list is emptied at the next deal, so a card destroyed before then is skipped here.
void MemoryGame::UpdateGame() {
    for (const Ref<MemoryGameItemObject>& card : cardObjects)
        if (card) card->UpdateCard(Time::deltaTime);
}

void MemoryGameItemBehaviour::Describe(Description<MemoryGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void MemoryGameItemBehaviour::OnStart() {
    game = GameModule::FindModule<MemoryGame>();
}

// A click without a sender, or from an object that is no memory card, throws; one that arrives
// before the game has been found is dropped.
void MemoryGameItemBehaviour::ItemClicked(const BaseEvent& e) {
    const Ref<MemoryGameItemObject> card = e.sender ? e.sender->GetComponent<MemoryGameItemObject>() : nullptr;
    if (!card) throw InvalidCastException("A memory card must be a MemoryGameItemObject");
    if (game) game->HandleCardClick(card);
}

void MemoryGameTrialBehaviour::Describe(Description<MemoryGameTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

// A finished board is recorded as correct on the first try and counted as one right answer,
// regardless of how many wrong pairs were turned up on the way.
void MemoryGameTrialBehaviour::EndTrial() {
    BaseTrialGame& game = *baseModule;
    // A board left for too long is cancelled, and counts neither way.
    if (game.trialResult() != TrialResult::Canceled) {
        game.SetTrialResult(TrialResult::CorrectOnFirst);
        game.CountAnswer(true);
    }
    BaseTrialBehaviour::EndTrial();
}

}
