/*
 * Lets the user walk through the folders of the device and hands the chosen one to listeners.
 * Every change of view goes through ShowDirectory or ListDrives, which set the current directory
 * first and then have FillList draw the rows from it. A missing current directory stands for the
 * list of drives, and choosing or creating a folder is refused in that state. Rows are buttons
 * that are kept and refilled from one view to the next. The browser closes by destroying its own
 * scene object, after the listeners have been told.
 */
#include "ui/filebrowser/FileBrowser.h"

#include "core/files/DataStorage.h"
#include "core/files/FileOperations.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/input/GInput.h"

#include <algorithm>

namespace WendraGame {
namespace {

namespace fs = std::filesystem;

// What one view shows: the resolved path of a folder and its sorted content.
struct Listing {
    fs::path directory;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
};

/// Leaves out what is hidden, and what is neither a folder nor an ordinary file.
std::optional<Listing> ReadDirectory(const fs::path& directory) {
    // Resolving the path and walking the folder both throw when it is missing or may not be read;
    // either way the caller gets nullopt and no half-filled listing.
    try {
        // The canonical path has no links or ".." left in it, so GoUp can find the parent by just
        // dropping the last step.
        Listing listing{fs::canonical(directory)};
        for (const fs::directory_entry& entry : fs::directory_iterator(listing.directory)) {
            if (entry.path().filename().string().starts_with('.')) continue;
            // The overloads with an error code do not throw, so one entry that cannot be examined
            // is left out instead of spoiling the whole listing.
            std::error_code unreadable;
            if (entry.is_directory(unreadable))
                listing.folders.push_back(entry);
            else if (entry.is_regular_file(unreadable))
                listing.files.push_back(entry);
        }
        std::ranges::sort(listing.folders);
        std::ranges::sort(listing.files);
        return listing;
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

/// One step of a path, which cannot lead out of the folder that it is put in.
bool IsFolderName(const std::string& name) {
    return !Text::IsBlank(name) && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}

WENDRA_COMPONENT(FileBrowser);
WENDRA_COMPONENT(FileBrowserInputPath);
WENDRA_COMPONENT(FileBrowserTest);

void FileBrowser::Describe(Description<FileBrowser>& d) {
    d.Field("titleText", &FileBrowser::titleText);
    d.Field("currentDirText", &FileBrowser::currentDirText);
    d.Field("okButton", &FileBrowser::okButton);
    d.Field("newFolderButton", &FileBrowser::newFolderButton);
    d.Field("newFolderCanvas", &FileBrowser::newFolderCanvas);
    d.Field("newFolderName", &FileBrowser::newFolderName);
    d.Field("contentPanel", &FileBrowser::contentPanel);
    d.Field("entryPrefab", &FileBrowser::entryPrefab);
    d.Field("folderIcon", &FileBrowser::folderIcon);
    d.Field("fileIcon", &FileBrowser::fileIcon);
    d.Field("backIcon", &FileBrowser::backIcon);
    d.Field("errorSound", &FileBrowser::errorSound);
    d.Operation("CreateFolder", &FileBrowser::CreateFolder);
    d.Operation("SelectFolder", &FileBrowser::SelectFolder);
    d.Operation("Cancel", &FileBrowser::Cancel);
}

Ref<FileBrowser> FileBrowser::ShowFileBrowser(std::string title, const Path& defaultDirectory, FileListType listType,
                                              DirectorySelectedDelegate selectedListener,
                                              DefaultDelegate canceledListener) {
    const Ref<FileBrowser> browser = Instantiate("FileBrowserCanvas")->GetComponent<FileBrowser>();
    browser->titleText->text = std::move(title);
    if (selectedListener) browser->directorySelectedListeners.Add(std::move(selectedListener));
    if (canceledListener) browser->canceledListeners.Add(std::move(canceledListener));
    // Has to be set before Show, because FillList decides by it which rows to make.
    browser->fileListType = listType;
    browser->Show(defaultDirectory);
    return browser;
}

void FileBrowser::Show(const Path& directory) {
    // The drives come first as the fallback: if the folder can be neither made nor read, this list
    // simply stays on the screen.
    ListDrives();
    std::error_code failure;
    fs::create_directories(directory, failure);
    if (!failure) ShowDirectory(directory);
}

// Nothing of the view is touched until the folder has been read, so a failure only plays the sound
// and leaves the old rows usable.
void FileBrowser::ShowDirectory(const Path& directory) {
    const std::optional<Listing> listing = ReadDirectory(directory);
    if (!listing) {
        errorSound->Play();
        return Log::Info("No access to {}", directory.string());
    }
    // Must precede FillList, which reads it to choose between bare names and full paths and to add
    // the row that leads up.
    currentDirectory = listing->directory;
    currentDirText->text = currentDirectory->string();
    FillList(listing->folders, listing->files);

    // A folder that can only be read may still be walked through, but neither chosen nor given a
    // new subfolder.
    const bool writable = FileOperations::CheckWriteAccess(*currentDirectory);
    if (!writable) Log::Info("{} is readonly", currentDirectory->string());
    SetWritable(writable);
}

void FileBrowser::ListDrives() {
    currentDirectory.reset();
    currentDirText->text = "Volumes";
    // The current directory is already reset here, so the row shows the whole path; the file name
    // of "/" would be empty.
    FillList({"/"}, {});
    SetWritable(false);
}

void FileBrowser::SetWritable(bool writable) {
    okButton->interactable = newFolderButton->interactable = writable;
}

// Numbers the rows without gaps across folders and files, as SetEntry requires, and then hides the
// buttons left over from a longer list. With 3 rows in use and 8 buttons made, those from 3 to 7
// are switched off.
void FileBrowser::FillList(const std::vector<Path>& folders, const std::vector<Path>& files) {
    size_t used = 0;
    if (fileListType != FileListType::FilesOnly) {
        if (currentDirectory) SetEntry(used++, "...", backIcon, [this] { GoUp(); });
        for (const Path& folder : folders)
            SetEntry(used++, currentDirectory ? folder.filename() : folder, folderIcon,
                     [this, folder] { ShowDirectory(folder); });
    }
    // Files get no click handler; they are shown for orientation and cannot be chosen.
    if (fileListType != FileListType::DirectoriesOnly)
        for (const Path& file : files)
            SetEntry(used++, file.filename(), fileIcon, {});

    for (size_t i = 0; i < folderButtons.size(); ++i)
        folderButtons[i]->sceneObject->SetActive(i < used);
    Layout::Rebuild(contentPanel);
    // The content panel has to lie within a ScrollView, as the result of the search is used
    // without a test.
    contentPanel->GetComponentInParent<ScrollView>()->SetVerticalPosition(1);
}

void FileBrowser::SetEntry(size_t index, std::string name, std::shared_ptr<Sprite> icon, DefaultDelegate onClick) {
    // Grows the list by one button at most, so the index may never exceed the number of buttons;
    // callers count up from 0.
    if (index == folderButtons.size()) folderButtons.push_back(Clone(entryPrefab, contentPanel));
    Button& entry = *folderButtons[index];
    entry.sceneObject->FindChild("Icon")->GetComponent<Image>()->sprite = std::move(icon);
    entry.sceneObject->FindChild("Text")->GetComponent<Label>()->text = std::move(name);
    entry.interactable = onClick != nullptr;
    // The button may have served another folder before, and its old handler would otherwise run
    // along with the new one.
    entry.onClick.Clear();
    if (onClick) entry.onClick.Add(this, std::move(onClick));
}

void FileBrowser::GoUp() {
    // From "/home/a" the way leads to "/home", then to "/", which has no relative part and so
    // gives way to the list of drives.
    if (currentDirectory && currentDirectory->has_relative_path())
        ShowDirectory(currentDirectory->parent_path());
    else
        ListDrives();
}

void FileBrowser::CreateFolder() {
    const std::string name = newFolderName->GetText();
    Log::Info("Create folder {}", name);
    std::error_code failure;
    // The name is checked before it is joined to the path, since a separator or ".." could make
    // the folder somewhere else.
    if (!currentDirectory || !IsFolderName(name)) return errorSound->Play();
    // A folder that already exists is no error here: the panel closes and the view is read again.
    // After a real failure the panel stays open with the name still in it.
    fs::create_directory(*currentDirectory / name, failure);
    if (failure) return errorSound->Play();

    newFolderName->SetText("");
    newFolderCanvas->SetActive(false);
    ShowDirectory(*currentDirectory);
}

void FileBrowser::SelectFolder() {
    if (!currentDirectory) return;
    // Raised before Close, while the browser and its directory still exist.
    directorySelectedListeners.Raise(*currentDirectory);
    Close();
}

void FileBrowser::Cancel() {
    canceledListeners.Raise();
    Close();
}

void FileBrowser::Close() {
    Destroy(sceneObject);
}

void FileBrowser::OnEnable() {
    GInput::OnEscapePressedEvent.Add(this, &FileBrowser::OnEscPressed);
}

void FileBrowser::OnDisable() {
    GInput::OnEscapePressedEvent.Remove(this);
}

// The panel for a new folder lies on top, so the first press closes only that and the next one
// cancels the browser.
bool FileBrowser::OnEscPressed() {
    if (newFolderCanvas->ActiveSelf())
        newFolderCanvas->SetActive(false);
    else
        Cancel();
    return true;
}

void FileBrowserInputPath::Describe(Description<FileBrowserInputPath>& d) {
    d.Field("pathInputField", &FileBrowserInputPath::pathInputField);
    d.Field("browser", &FileBrowserInputPath::browser);
    d.Operation("OpenPanel", &FileBrowserInputPath::OpenPanel);
    d.Operation("ApplyPath", &FileBrowserInputPath::ApplyPath);
    d.Operation("ClosePanel", &FileBrowserInputPath::ClosePanel);
}

void FileBrowserInputPath::OpenPanel() {
    // Remembers what the field held before the next statement overwrites it with the folder on
    // show.
    oldInputPath = pathInputField->GetText();
    pathInputField->SetText(browser->currentDirText->text);
    sceneObject->SetActive(true);
}

void FileBrowserInputPath::ApplyPath() {
    const std::string path = pathInputField->GetText();
    // An unreadable path needs no handling here: ShowDirectory plays the error sound and keeps the
    // present view.
    if (!path.empty() && path != oldInputPath) browser->ShowDirectory(path);
}

void FileBrowserInputPath::ClosePanel() {
    sceneObject->SetActive(false);
}

void FileBrowserTest::Describe(Description<FileBrowserTest>& d) {
    d.Operation("ShowFileBrowser", &FileBrowserTest::ShowFileBrowser);
}

void FileBrowserTest::ShowFileBrowser() {
    FileBrowser::ShowFileBrowser(
        "Test", DataStorage::Instance().GetPublicDir("ExportedProfiles"),
        FileBrowser::FileListType::FilesAndDirectories,
        [](const fs::path& directory) { Log::Info("Selected dir {}", directory.string()); },
        [] { Log::Info("Canceled"); });
}

void OpenInFileBrowser::Open(const fs::path& path) {
    if (Platform::IsMobile()) return;
    // Only ever a folder: the system would run or open a file.
    const fs::path absolute = fs::absolute(path);
    // A path that does not exist counts as a file, so its parent is taken; if that is no folder
    // either, nothing is opened.
    const fs::path folder = fs::is_directory(absolute) ? absolute : absolute.parent_path();
    if (fs::is_directory(folder)) Platform::OpenUrl(folder.string());
}

}
