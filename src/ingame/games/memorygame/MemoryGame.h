#pragma once

#include "engine/audio/AudioClip.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class MemoryGameItemObject;
class RectTransform;
struct Sprite;

/// No card turned; one card turned; two cards turned, and the game waits before going on.
WENDRA_ENUM(MemoryGameState, int32_t, Idle, PickedCard, Waiting);

/// The card game of pairs. The cards of a trial lie face down; the child turns two at a time, and a word and the
/// picture of that word make a pair, which stays face up. Two cards that do not match turn back after a wait. When all
/// pairs are found the child goes on with the done button, or, after the level's last board, the level ends by itself.
/// A single card is no answer: the trial always ends right.
class MemoryGame : public BaseTrialGame {
public:
    using GameState = MemoryGameState;

    /// Seconds before two cards that do not match turn back.
    static constexpr float WAIT_TIME = 2.5f;
    /// How much lower every second pair of cards rests, in canvas units.
    static constexpr float PAIR_DROP = 40;

    static void Describe(Description<MemoryGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    void DoneButtonClicked();
    void HandleCardClick(Ref<MemoryGameItemObject> card);
    void CheckPair(Ref<MemoryGameItemObject> card1, Ref<MemoryGameItemObject> card2);
    void ItemClicked(Ref<MemoryGameItemObject> card);

    GameState state = GameState::Idle;
    int matchedPairs = 0;
    float waitTimer = 0;
    /// The cards of the trial, in the order they were dealt.
    std::vector<Ref<MemoryGameItemObject>> cardObjects;
    Ref<MemoryGameItemObject> pickedCard;

    // Set in the scene.
    Ref<RectTransform> contentGrid;
    Ref<SceneObject> levelCanvas;
    Ref<SceneObject> doneButton;
    std::shared_ptr<Sprite> cardBackground;
    std::shared_ptr<Sprite> cardExposed;
    AudioClipPtr cardClickSound;

private:
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    void UpdateGame() override;

    /// Gives the grid as many columns as the cards need and cells as large as the room allows.
    void ArrangeGrid(int cardCount);
    void FitBoard(Vec2 cards, Vec2 screen);
    void DealCard(Ref<MemoryGameItemObject> card, int index);
    Routine AllPairsCollectedRoutine();
    Routine TurnDownCardsRoutine(Ref<MemoryGameItemObject> card1, Ref<MemoryGameItemObject> card2);
    /// Whether the trial's speech is still sounding or has clips waiting.
    bool SpeechBusy() const;

    /// The room that the cards may take on a screen of 1280 x 720 units; larger screens add what they have beyond.
    Vec2 room{1120, 440};
    /// Between two cells of the grid.
    float spacing = 16;
    /// The widest a card is drawn.
    float largestCard = 260;
    /// What the cards lie on, if anything, and its hem beyond them on each side.
    Ref<RectTransform> board;
    Vec2 boardPadding{64, 52};
};

/// Passes a card's click on to the game, which turns the card; a single card is no answer of its own.
class MemoryGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<MemoryGameItemBehaviour>& d);

    void ItemClicked(const BaseEvent& e) override;
    /// A card raises no answer events.
    void NotifySelection(Ref<BaseTrialObject> trialObject, bool answerWasCorrect) override {}

private:
    void OnStart() override;

    Ref<MemoryGame> game;
};

/// Ends a memory board as a right trial, unless it was cancelled.
class MemoryGameTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<MemoryGameTrialBehaviour>& d);

    void EndTrial() override;
};

}
