#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <filesystem>
#include <optional>

namespace WendraGame {

class AudioSource;
class Button;
class InputField;
class Label;
struct Sprite;

/// The screen on which an adult chooses a folder of the device. It is not a menu: it lies over them, and is destroyed
/// once it has been answered.
class FileBrowser : public Component {
public:
    using Path = std::filesystem::path;
    using DirectorySelectedDelegate = std::function<void(const Path& directory)>;

    WENDRA_NESTED_ENUM(FileListType, int32_t, FilesOnly, DirectoriesOnly, FilesAndDirectories);

    static void Describe(Description<FileBrowser>& d);

    /// Either listener may be empty.
    static Ref<FileBrowser> ShowFileBrowser(std::string title, const Path& defaultDirectory, FileListType listType,
                                            DirectorySelectedDelegate selectedListener,
                                            DefaultDelegate canceledListener);

    /// Creates the folder if it is missing. Without a folder, or with one that cannot be made, lists the drives.
    void Show(const Path& directory);
    /// A folder that cannot be read leaves the view as it is.
    void ShowDirectory(const Path& directory);
    void ListDrives();
    void GoUp();
    /// With the name that is typed in the panel for it.
    void CreateFolder();
    void SelectFolder();
    void Cancel();
    void Close();

    Event<const Path&> directorySelectedListeners;
    Event<> canceledListeners;
    Ref<Label> currentDirText;

private:
    void OnEnable() override;
    void OnDisable() override;
    bool OnEscPressed();

    void FillList(const std::vector<Path>& folders, const std::vector<Path>& files);
    void SetEntry(size_t index, std::string name, std::shared_ptr<Sprite> icon, DefaultDelegate onClick);
    void SetWritable(bool writable);

    Ref<Label> titleText;
    Ref<Button> okButton;
    Ref<Button> newFolderButton;
    Ref<SceneObject> newFolderCanvas;
    Ref<InputField> newFolderName;
    Ref<SceneObject> contentPanel;
    /// A button with the children Icon and Text.
    Ref<Button> entryPrefab;
    std::shared_ptr<Sprite> folderIcon, fileIcon, backIcon;
    Ref<AudioSource> errorSound;

    FileListType fileListType = FileListType::DirectoriesOnly;
    /// Missing while the drives are listed.
    std::optional<Path> currentDirectory;
    /// The entries made so far; those that the present list does not need are hidden.
    std::vector<Ref<Button>> folderButtons;
};

/// The browser's panel for typing a path.
class FileBrowserInputPath : public Component {
public:
    static void Describe(Description<FileBrowserInputPath>& d);

    void OpenPanel();
    void ApplyPath();
    void ClosePanel();

private:
    Ref<InputField> pathInputField;
    Ref<FileBrowser> browser;
    std::string oldInputPath;
};

/// Lets a developer open the browser from a button.
class FileBrowserTest : public Component {
public:
    static void Describe(Description<FileBrowserTest>& d);

    void ShowFileBrowser();
};

namespace OpenInFileBrowser {

/// Shows the folder, or the one that holds the file, in the system's file manager. Does nothing on a mobile device.
void Open(const std::filesystem::path& path);

}

}
