#pragma once

#include "shell/settings/SettingsEnums.h"
#include "ui/front/passcode/SubtractiveRandom.h"
#include "ui/menus/BaseMenu.h"

#include <optional>

namespace WendraGame {

class Button;
class Player;

/// What the two pass-code dialogs share. A code is its type's number, "_", and places in an arrangement of pictures
/// that is drawn from the player's creation time, so a child finds the same pictures in the same places everywhere.
class PINBaseMenu : public BaseMenu {
public:
    enum class DialogPurpose { SetPassCode, VerifyPassCode };
    /// The code is empty when nothing was entered, and missing when the dialog was cancelled.
    using CodeAppliedDelegate = std::function<void(std::optional<std::string> code)>;

    static void Describe(Description<PINBaseMenu>& d);

    /// Logs an error and gives nothing for a type that has no dialog.
    static std::optional<std::string> GetMenuPrefabForPINType(PINType type);
    static PINType GetPINTypeForPassCode(std::string_view passCode);
    /// Whether an entered code is the stored one, which in old saves has no type in front.
    static bool Matches(const std::string& entered, const std::string& stored);
    /// Opens the dialog of that type for the player's code. Going back from it calls nobody.
    static void Open(PINType type, DialogPurpose purpose, const Player& player, CodeAppliedDelegate listener);

    /// Forgets the listener and arranges the pictures for a creation time in ticks.
    virtual void Init(int64_t seedTicks, const std::string& captionText);
    /// Ends the dialog with what has been entered.
    virtual void Apply() = 0;
    virtual void Cancel() { Finish(std::nullopt); }

    DialogPurpose dialogPurpose = DialogPurpose::SetPassCode;
    /// The player's present code; empty when there is none.
    std::string PassCodeToVerify;
    /// Called once at most.
    CodeAppliedDelegate codeAppliedListener;

protected:
    virtual void RandomizeImages() = 0;

    /// The head of every code that this dialog makes.
    std::string GetPassCodeBuilder() const;
    /// At the start of its sequence every time.
    SubtractiveRandom GetRandom();
    void Finish(std::optional<std::string> code);

    Ref<Button> doneButton;

private:
    PINType pinType = PINType::Default;
    int64_t seed = 0;
};

}
