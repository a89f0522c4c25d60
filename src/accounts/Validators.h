#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

namespace WendraGame {

class InputField;

namespace EmailValidator {

/// Whether the text has the shape of an address. Only the server can tell more.
bool ValidateEmail(std::string_view email);

}

namespace PasswordValidator {

constexpr int MIN_PW_LEN = 8;
constexpr int MAX_PW_LEN = 72;

/// Whether the password is strong enough for the account of that address.
bool ValidatePassword(std::string_view password, std::string_view email);

}

/// Tints a field, and marks it, by whether its text passes the rule that its form has given.
class InputFieldValidator : public Component {
public:
    static void Describe(Description<InputFieldValidator>& d);

    /// Does nothing until there is a rule.
    void Validate();
    void SetValid(bool valid);

    std::function<bool(const std::string&)> textValidator;
    bool IsValid = false;

private:
    void OnEnable() override { Validate(); }
    void OnStart() override { Validate(); }

    Ref<InputField> inputField;
    Ref<SceneObject> validImage;
    Ref<SceneObject> invalidImage;
    Color normalColor;
    Color invalidColor{1, 220 / 255.f, 220 / 255.f, 1};
    /// Without it an empty field, though not valid, looks neutral.
    bool invalidIfEmpty = false;
};

/// There is one kind of input field, and it can show rich text.
using RichInputFieldValidator = InputFieldValidator;

}
