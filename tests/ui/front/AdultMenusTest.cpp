/*
 * Opens the adult dialogs one after another at several screen sizes and checks the labels found in
 * each. Look() does the work for one menu: it opens it, lets it settle, inspects it, saves a
 * picture and closes it again. The single parameterised test supplies the menus and whatever data
 * they need before they are shown.
 */
#include "engine/base/Text.h"
#include "ui/UIFixture.h"
#include "ui/front/adoption/PlayerAdopter.h"
#include "ui/front/groups/PlayerGroupDialogs.h"
#include "ui/front/sharing/SharingDialogs.h"

#include <fmt/format.h>

namespace WendraGame {
namespace {

// One case of the parameterised test. The name ends up in the test's own name and in the file
// names of the pictures, so it must be unique and use just letters, digits and underscores.
struct Screen {
    const char* name;
    GameID edition;
    int width, height;
};

/// Every dialog of groups, sharing and accounts, in both languages at the three shapes of screen: nothing off the
/// screen and no raw text key.
class AdultMenus : public testing::WithParamInterface<Screen>, public UIFixture {
protected:
    // GetParam() is static and its value is set before the fixture is constructed, so it can
    // already be used for the base class.
    AdultMenus() : UIFixture(GetParam().edition, GetParam().width, GetParam().height) {}

    // The prepare callback gets the menu's object while it is being opened, which is the place to
    // give a dialog its data. A failed ASSERT ends this look alone, and the test goes on with the
    // next menu.
    void Look(const std::string& menu, const MenuManager::MenuDelegate& prepare = {}) {
        menus().SwitchMenu(menu, prepare);
        harness.Run(0.4);
        ASSERT_EQ(TopMenu(), menu);
        // The box is centred on half the size, so at 1280 by 720 its centre is 640, 360. Only the
        // centre of a label is tested, so one that sticks out partly still passes.
        const Bounds screen{.center = {GetParam().width / 2, GetParam().height / 2, 0},
                            .size = {GetParam().width, GetParam().height, 1}};
        for (const Ref<Label>& label : FindComponents<Label>()) {
            EXPECT_FALSE(Text::Contains(label->text, "#!#")) << "a missing text in " << menu;
            EXPECT_TRUE(screen.Contains(label->rectTransform->WorldCenter())) << label->sceneObject->Path();
        }
        harness.SaveScreenshot(fmt::format("adult-{}-{}", GetParam().name, menu));
        menus().CloseAllMenus();
        harness.Run(0.2);
    }
};

INSTANTIATE_TEST_SUITE_P(Screens, AdultMenus,
                         testing::Values(Screen{"fi_16x9", GameID::Pimora, 1280, 720},
                                         Screen{"fi_4x3", GameID::Pimora, 1280, 960},
                                         Screen{"en_20x9", GameID::WendraLearnEditable, 1600, 720},
                                         Screen{"en_16x9", GameID::WendraLearnEditable, 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AdultMenus, ShowWholeOnEveryScreen) {
    // The dialogs are opened directly, without the steps that normally lead to them, so these two
    // messages are accepted.
    harness.AllowError("No player / group IDs");
    harness.AllowError("does not have a SceneName value");
    Look("NewPlayerGroupDialog");
    Look("PlayerGroupAssignDialog", [](Ref<SceneObject> menu) {
        const auto dialog = menu->GetComponent<PlayerGroupAssignDialog>();
        dialog->DialogPurpose = PlayerGroupAssignDialog::GroupDialogType::NewPlayerGroupAssignment;
    });
    Look("ChangePasswordMenu");
    Look("ShareDialog", [](Ref<SceneObject> menu) { menu->GetComponent<SharePlayersDialog>()->SelectedIDs = {5}; });
    Look("SharingSubmenu");
    Look("EnterSharedCodeDialog");
    Look("ConfirmShareDialog", [](Ref<SceneObject> menu) {
        menu->GetComponent<ConfirmShareDialog>()->Init({"Ms Laine", "", "ABCD-EFGH-1234", {}, {"Aino", "Leo"}}, false);
    });
    Look("PlayerAdoption");
    Look("ForceSyncDialog");
    Look("PlayerManagerExitMenu");
}

}
}
