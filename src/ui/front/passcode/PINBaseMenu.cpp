/*
 * Opens a pass-code dialog for a player and hands its result to the caller. Open picks the menu by
 * type, Init seeds the picture arrangement, and the dialog ends through Finish. Stored codes refer
 * to places in that arrangement, so a change to how the seed is derived would break them.
 */
#include "ui/front/passcode/PINBaseMenu.h"

#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

void PINBaseMenu::Describe(Description<PINBaseMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("doneButton", &PINBaseMenu::doneButton);
    d.Field("pinType", &PINBaseMenu::pinType);
    d.Operation("Apply", &PINBaseMenu::Apply);
    d.Operation("Cancel", &PINBaseMenu::Cancel);
}

std::optional<std::string> PINBaseMenu::GetMenuPrefabForPINType(PINType type) {
    if (type == PINType::Default) return MenuManager::PLAYER_PIN;
    if (type == PINType::HousePassCode) return MenuManager::PLAYER_HOUSE_PASSCODE;
    Log::Error("Unsupported PIN type: {}, no menu to handle that!", static_cast<int>(type));
    return std::nullopt;
}

// The type is read from the first character alone: "1_203" gives 1, while "4711" has no underscore
// and is Default. Type numbers therefore have to stay single digits.
PINType PINBaseMenu::GetPINTypeForPassCode(std::string_view passCode) {
    return passCode.find('_') == std::string_view::npos ? PINType::Default : PINType{passCode.front() - '0'};
}

// A stored "4711" is compared as "0_4711", the form a dialog of type 0 produces.
bool PINBaseMenu::Matches(const std::string& entered, const std::string& stored) {
    return entered == (stored.find('_') == std::string::npos ? "0_" + stored : stored);
}

void PINBaseMenu::Open(PINType type, DialogPurpose purpose, const Player& player, CodeAppliedDelegate listener) {
    const std::optional<std::string> menuName = GetMenuPrefabForPINType(type);
    if (!menuName) return;
    const std::string caption =
        purpose == DialogPurpose::SetPassCode ? Language::Get("choosePIN") : Language::Get("supplyPIN");
    MenuManager::Instance()->SwitchMenu(*menuName, [&](Ref<SceneObject> menu) {
        PINBaseMenu& dialog = *menu->GetComponent<PINBaseMenu>();
        // Init drops the old listener, so the new one has to be assigned after it.
        dialog.Init(player.createdTimeStamp().ticks, caption);
        dialog.dialogPurpose = purpose;
        dialog.PassCodeToVerify = player.passCode().value_or("");
        dialog.codeAppliedListener = std::move(listener);
    });
}

void PINBaseMenu::Init(int64_t seedTicks, const std::string&) {
    codeAppliedListener = nullptr;
    seed = seedTicks / TimeSpan::TICKS_PER_SECOND;
    Log::Info("Using PIN seed {}", seed);
    RandomizeImages();
}

std::string PINBaseMenu::GetPassCodeBuilder() const {
    return fmt::format("{}_", static_cast<int>(pinType));
}

SubtractiveRandom PINBaseMenu::GetRandom() {
    if (seed == 0 && PlayerHandler::CurrentPlayer()) seed = PlayerHandler::CurrentPlayer()->createdTimeStamp().ticks;
    // Brings the seconds into 32 bits: 63,000,000,000 becomes 722,974,237.
    return SubtractiveRandom(static_cast<int32_t>(seed % INT32_MAX));
}

void PINBaseMenu::Finish(std::optional<std::string> code) {
    BackToPreviousMenu();
    // The listener is detached before it is called, so a second Finish finds none.
    if (const CodeAppliedDelegate listener = std::exchange(codeAppliedListener, nullptr)) listener(std::move(code));
}

}
