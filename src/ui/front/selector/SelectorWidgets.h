#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class InputField;
class Label;
class PlayerSelector;

/// Narrows the strip to the players whose names contain what is typed.
class PlayerSearchField : public Component {
public:
    static void Describe(Description<PlayerSearchField>& d);

    void TextUpdated();
    void EndEdit();

private:
    void OnStart() override;

    Ref<InputField> inputField;
    Ref<PlayerSelector> playerSelector;
    /// Shown while nobody matches.
    Ref<SceneObject> exclamation;
    Color normalColor;
    Color errorColor{1, 0, 0, 1};
    /// Starts when it is switched on.
    Ref<Component> shake;
    std::string previousRawText;
};

class NewPlayerButton : public Component {
public:
    static void Describe(Description<NewPlayerButton>& d);

    /// In a group larger than a family, behind the parental gate.
    static void OpenNewPlayerCreation();
    static void StartNewPlayerCreation();

    void OnClick() { OpenNewPlayerCreation(); }
};

class TestPlayerButton : public Component {
public:
    static void Describe(Description<TestPlayerButton>& d);

    void OnClick();

private:
    Ref<PlayerSelector> playerSelector;
};

/// Shows who is signed in, or that nobody is. Any of its parts may be left out.
class LoggedUserName : public Component {
public:
    static void Describe(Description<LoggedUserName>& d);

    void UpdateUserNamePanel();

private:
    void OnStart() override;

    Ref<SceneObject> onlinePanel;
    Ref<SceneObject> localPanel;
    Ref<Label> userName;
    Ref<SceneObject> warnings;
};

/// Tells the adult while the selector cannot reach the servers.
class ConnectionWarnings : public Component {
public:
    static void Describe(Description<ConnectionWarnings>& d);

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<SceneObject> internetWarning;
    Ref<Label> textComponent;
    Ref<PlayerSelector> playerSelector;
    std::string errorText;
};

}
