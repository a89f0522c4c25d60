/*
 * Judges addresses and passwords, and shows the verdict of a form's rule on an input field. The
 * two checks are functions without state, while the component runs whatever rule sits in
 * textValidator and passes the result to SetValid, which stores it and updates the look. A form
 * may also call SetValid itself with a verdict from elsewhere.
 */
#include "accounts/Validators.h"

#include "engine/base/Text.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace WendraGame {
namespace {

constexpr int MIN_EMAIL_LENGTH = 8;
constexpr int MAX_EMAIL_LENGTH = 253;
constexpr int MIN_STRENGTH = 2;

// Scores one point each for an upper-case letter, a lower-case letter and a digit, one for more
// than 15 characters, another for more than 23, and two for any symbol. "abcdefgh" gets 1 and is
// too weak, "abcdefg1" gets 2 and passes, and so do sixteen lower-case letters (1 + 1).
int Strength(const std::u16string& password) {
    const auto has = [&](auto kind) -> int { return std::ranges::any_of(password, kind); };
    const int variety = has(Text::IsUpper) + has(Text::IsLower) + has(Text::IsDigit);
    const int length = (password.size() > 15) + (password.size() > 23);
    const int symbols = 2 * has(std::not_fn(Text::IsLetterOrDigit));
    return variety + length + symbols;
}

}

bool EmailValidator::ValidateEmail(std::string_view email) {
    const int length = Text::Length(email);
    if (length < MIN_EMAIL_LENGTH || length > MAX_EMAIL_LENGTH) return false;
    if (Text::IndexOfAny(email, R"(<>"(),:;\/[])") >= 0) return false;
    if (std::ranges::any_of(Text::ToUtf16(email), Text::IsWhiteSpace)) return false;
    const int at = Text::IndexOf(email, "@");
    const int lastDot = Text::LastIndexOf(email, ".");
    return at > 0 && lastDot > at && lastDot < length - 1;
}

bool PasswordValidator::ValidatePassword(std::string_view password, std::string_view email) {
    const int length = Text::Length(password);
    if (length < MIN_PW_LEN || length > MAX_PW_LEN || Text::EqualsIgnoreCase(password, email)) return false;
    return Strength(Text::ToUtf16(password)) >= MIN_STRENGTH;
}

WENDRA_COMPONENT(InputFieldValidator);

void InputFieldValidator::Describe(Description<InputFieldValidator>& d) {
    d.Field("inputField", &InputFieldValidator::inputField);
    d.Field("validImage", &InputFieldValidator::validImage);
    d.Field("invalidImage", &InputFieldValidator::invalidImage);
    d.Field("normalColor", &InputFieldValidator::normalColor);
    d.Field("invalidColor", &InputFieldValidator::invalidColor);
    d.Field("invalidIfEmpty", &InputFieldValidator::invalidIfEmpty);
    d.Operation("Validate", &InputFieldValidator::Validate);
}

void InputFieldValidator::Validate() {
    if (textValidator) SetValid(textValidator(inputField->GetText()));
}

void InputFieldValidator::SetValid(bool valid) {
    IsValid = valid;
    // When an empty text fails and invalidIfEmpty is off, neither image shows, yet IsValid is
    // still false.
    const bool looksInvalid = !valid && (invalidIfEmpty || !inputField->GetText().empty());
    if (validImage) validImage->SetActive(valid);
    if (invalidImage) invalidImage->SetActive(looksInvalid);
    inputField->GetComponent<Graphic>()->color = looksInvalid ? invalidColor : normalColor;
}

}
