#pragma once

#include "core/run/SceneName.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class Button;
class PlayerManagerExpandedElement;

/// A menu about the child who is playing: their statistics card, laid over the game, and the ways to the screens of
/// known letters and progress where the edition has them.
class PlayerInfoSubmenu : public BaseMenu {
public:
    static constexpr const char* MENU = "PlayerInfoSubmenu";

    static void Describe(Description<PlayerInfoSubmenu>& d);

    void OnShowMenu() override;
    void OpenPlayerCard();
    void OpenKnownLetters() { OpenScreen(SceneName::LearnedLettersScreen); }
    void OpenProgress() { OpenScreen(SceneName::ProgressFeedback); }
    bool IsPlayerCardReady() const { return expandedCardScreen && expandedCard; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OpenScreen(SceneName scene);
    void PrepareOrOpenCard();
    void ExpandCard();
    void CloseCard();
    bool OnEscPressed();
    Routine LoadExpandedCardScene();

    Ref<Button> playerCardButton;
    Ref<SceneObject> knownLettersButton;
    Ref<SceneObject> progressButton;
    Ref<SceneObject> expandedCardScreen;
    Ref<PlayerManagerExpandedElement> expandedCard;
    bool expandedCardLoaded = false;
};

}
