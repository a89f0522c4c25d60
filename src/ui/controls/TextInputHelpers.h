#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class InputField;
class Label;

/// Decides whether a backslash and an n in a label are shown as written.
class IgnoreCtrlCharacters : public Component {
public:
    static void Describe(Description<IgnoreCtrlCharacters>& d);

    void SetParseCtrlCharacters(bool value);

private:
    void OnCreate() override { SetParseCtrlCharacters(parseCtrlCharacters); }

    /// The one on the same object unless another is named.
    Ref<Label> richText;
    bool parseCtrlCharacters = false;
};

class InputFieldActivateOnEnable : public Component {
public:
    static void Describe(Description<InputFieldActivateOnEnable>& d);

private:
    void OnEnable() override;

    Ref<InputField> inputField;
};

/// Tab moves the keyboard to the next widget of a form, and with shift to the one before.
class TabNavigation : public Component {
    void OnUpdate() override;

    /// A first Tab selects a widget by itself, and must not also move on from it.
    Ref<SceneObject> selectedLastFrame;
};

}
