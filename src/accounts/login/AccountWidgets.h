#pragma once

#include "engine/base/Color.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Label;

/// Shows a login button where there are servers, and keeps it from signing out in the middle of an exchange.
class LoginButtonVisibility : public Component {
public:
    static void Describe(Description<LoginButtonVisibility>& d);

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<SceneObject> loginButton;
};

/// Captions a button "log in" or "log out", whichever applies.
class LoginTranslation : public Component {
public:
    static void Describe(Description<LoginTranslation>& d);

private:
    void OnEnable() override;

    Ref<Label> tmp;
};

/// Offers the local user a login and a signed-in one their options; without servers, neither.
class UserOptionsVisibility : public Component {
public:
    static void Describe(Description<UserOptionsVisibility>& d);

private:
    void OnEnable() override;

    Ref<SceneObject> loginButton;
    Ref<SceneObject> userOptionsButton;
};

/// Hides itself in an edition that has no privacy page.
class PrivacyPolicyLink : public Component, public HoverHandler {
public:
    static void Describe(Description<PrivacyPolicyLink>& d);

    void OpenPrivacyPolicyLink();
    void OnPointerEnter(PointerEvent&) override;
    void OnPointerExit(PointerEvent&) override;

private:
    void OnCreate() override;

    Color linkHoverColor{0, 0, 1, 1};
    Color linkColor;
    Ref<Label> linkText;
};

}
