// When a game's first trial waits for the child, for the games whose answers are not simply its trial's objects. Each
// condition does what a child would do to get there (closes an instruction, an introduction), and is polled once a
// frame until it holds.
#pragma once

#include "engine/canvas/widgets/Button.h"
#include "ingame/GameHandler.h"
#include "ingame/games/cooking/CookingGame.h"
#include "ingame/games/picturelocation/PictureLocationGame.h"
#include "ingame/games/sectionpicking/SectionPicking.h"
#include "ingame/games/segmentation/SegmentationTask.h"
#include "ingame/games/story/StoryGame.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/menus/MenuManager.h"

#include <functional>

namespace WendraGame::TrialReady {

/// The trial's answer objects are on show.
inline bool AnswersOnShow() {
    return GameModule::FindModule<BaseTrialGame>()->HasIngameItems();
}

/// Presses the written instruction's button once it offers one.
inline void CloseInstruction() {
    if (const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>(); bubble && bubble->ShowButton())
        if (const Ref<Button> button = bubble->GetComponentInChildren<Button>()) button->Press();
}

/// The trial takes answers, its instructions closed (the written one, or the level's instruction menu) and no
/// animation of the level or the trial playing.
inline bool TakesAnswers() {
    CloseInstruction();
    if (FindComponent<LevelInstructions>()) MenuManager::Instance()->BackToPreviousMenu();
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    if (!game || !game->trialBehaviour() || game->levelEnded()) return false;
    const BaseTrialBehaviour& trial = *game->trialBehaviour();
    return trial.trialState() == TrialState::Active && (trial.ItemsClickableStatus || !game->trialItemFactory()) &&
           !game->levelAnimPlaying() && !trial.trialAnimPlaying;
}

/// The cook's introduction closed and the first step's ingredients out.
inline bool KitchenStepBegun() {
    if (ConversationSystem::HasInstance() && ConversationSystem::Instance()->Enabled())
        ConversationSystem::Instance()->CloseConversation();
    const Ref<cookinggame::CookingGame> game = GameModule::FindModule<cookinggame::CookingGame>();
    return game && !game->trialItems.empty();
}

/// The dialogue's instruction closed, and a second passed with the two speakers and their lines.
inline std::function<bool()> DialogueShown() {
    return [frames = 0]() mutable {
        CloseInstruction();
        return !FindComponent<InstructionsBubble>() && ++frames > 60;
    };
}

/// The intro card closed and the first object waiting for its place.
inline bool PictureWaitsForPlace() {
    const Ref<PictureLocationGame> game = GameModule::FindModule<PictureLocationGame>();
    if (game && game->intro && game->intro->ActiveSelf()) game->ContinueClicked();
    return game && game->activeTrial() && game->TargetItem();
}

/// The written instruction closed, as a child closes it, and the first sentence shown.
inline bool QuestionShown() {
    CloseInstruction();
    return AnswersOnShow();
}

/// The child may pick words of the first sentence.
inline bool SectionsPickable() {
    const Ref<SectionPicking> game = GameModule::FindModule<SectionPicking>();
    return game && game->sectionPickHandler && game->sectionPickHandler->Enabled();
}

/// The first sentence read aloud word by word, and its words waiting for the child's taps.
inline bool SentenceRead() {
    const Ref<StoryGame> game = GameModule::FindModule<StoryGame>();
    return game && game->canSkip;
}

/// The child may place pins in the first sentence.
inline bool PinsAdjustable() {
    const Ref<SegmentationTask> game = GameModule::FindModule<SegmentationTask>();
    return game && game->AllowAdjustPins();
}

}
