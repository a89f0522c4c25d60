/*
 * Walks a file browser through a small folder tree on disk by pointer, typed path and Escape. The
 * fixture builds the tree, and the browser's two callbacks write either the chosen path or
 * "canceled" into one string. Tests compare that string, the shown entries and the current path.
 */
#include "ui/filebrowser/FileBrowser.h"

#include "UIFixture.h"
#include "core/files/FileOperations.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/platform/Platform.h"

namespace WendraGame {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using ListType = FileBrowser::FileListType;

class Browsing : public UIFixture {
protected:
    // The members are initialised before this body runs, so root is ready although it is declared
    // last.
    Browsing() {
        for (const char* folder : {"Class 1A/Spring", "Class 1B", ".hidden"})
            fs::create_directories(root / folder);
        FileOperations::WriteTextFile(root / "profiles.zip", "zip");
    }

    Ref<FileBrowser> Open(const fs::path& folder, ListType type = ListType::DirectoriesOnly) {
        return FileBrowser::ShowFileBrowser(
            "Choose folder for profile export", folder, type, [this](const fs::path& path) { answer = path; },
            [this] { answer = "canceled"; });
    }

    Names Listed() const {
        Names names;
        for (const Ref<Label>& label : harness.Find("Content")->GetComponentsInChildren<Label>())
            names.push_back(label->text);
        return names;
    }

    void ClickEntry(int index) {
        harness.Run(0.3);
        harness.Click(harness.Find("Content")->Child(index));
    }

    // The path need not exist yet. It is put into canonical form because tests compare it with the
    // path the browser shows.
    const fs::path root = fs::weakly_canonical(Platform::Facts().documents / "results");
    std::string answer;
};

TEST_F(Browsing, ListsWhatWasAskedFor) {
    // The entry for the parent folder comes with directories only, folders stand before files, and
    // the hidden folder is not listed.
    const std::pair<ListType, Names> cases[] = {
        {ListType::FilesOnly, {"profiles.zip"}},
        {ListType::DirectoriesOnly, {"...", "Class 1A", "Class 1B"}},
        {ListType::FilesAndDirectories, {"...", "Class 1A", "Class 1B", "profiles.zip"}},
    };
    for (const auto& [type, names] : cases) {
        Open(root, type);
        harness.Run(0.3);
        EXPECT_EQ(Listed(), names);
        harness.SaveScreenshot("file-browser");
        Click("CancelButton");
    }
    EXPECT_EQ(answer, "canceled");
}

TEST_F(Browsing, AFolderIsMadeEnteredAndChosenByPointer) {
    // Autumn does not exist beforehand. Opening the browser there creates it, as the later listing
    // shows.
    const Ref<FileBrowser> browser = Open(root / "Class 1A/Autumn");
    EXPECT_EQ(Listed(), Names{"..."});
    ClickEntry(0);
    Click("NewFolderButton");
    // Joined to the current folder, Class 1A, this name would lead to root/Escape, so nothing may
    // appear there.
    harness.Type("../Escape");
    harness.Run(0.3);
    harness.SaveScreenshot("file-browser-new-folder");
    Click("OKButton");
    EXPECT_FALSE(fs::exists(root / "Escape"));

    harness.Find("InputField")->GetComponent<InputField>()->SetText("Winter");
    Click("OKButton");
    ASSERT_EQ(Listed(), (Names{"...", "Autumn", "Spring", "Winter"}));
    // Entry 0 is the parent, so entry 3 is Winter.
    ClickEntry(3);
    Click("ChooseButton");
    EXPECT_EQ(answer, root / "Class 1A/Winter");
    EXPECT_FALSE(browser);
}

TEST_F(Browsing, ATypedPathIsFollowedOnlyIfItCanBeRead) {
    Open(root);
    for (const char* typed : {"Class 1B", "Nowhere"}) {
        Click("PathButton");
        harness.Find("InputField")->GetComponent<InputField>()->SetText(root / typed);
        Click("OKButton");
        // Holds in both rounds: the first path is followed, and the second cannot be read and
        // leaves the browser where it was.
        EXPECT_EQ(TextOf("CurrentPath"), root / "Class 1B");
    }
    EXPECT_EQ(harness.CountLogged("No access to "), 1);
}

TEST_F(Browsing, TheDrivesLieAboveTheRootAndStandInForAnImpossibleFolder) {
    // profiles.zip is a file, so no folder can exist inside it and the browser falls back to the
    // list of drives.
    Open(root / "profiles.zip/inside");
    EXPECT_EQ(TextOf("CurrentPath"), "Volumes");
    EXPECT_FALSE(harness.Find("ChooseButton")->GetComponent<Button>()->IsInteractable());
    ClickEntry(0);
    EXPECT_EQ(TextOf("CurrentPath"), "/");
    // In the root folder, entry 0 leads up again to the drives.
    ClickEntry(0);
    EXPECT_EQ(Listed(), Names{"/"});
}

TEST_F(Browsing, EscapeClosesThePanelAndThenTheBrowser) {
    Open(root);
    Click("NewFolderButton");
    Escape();
    // The first press closes only the panel for the new folder, so no answer has been given yet.
    EXPECT_EQ(answer, "");
    Escape();
    EXPECT_EQ(answer, "canceled");
    EXPECT_FALSE(menus().InMenus());
}

}
}
