#pragma once

#include "engine/base/Color.h"
#include "engine/base/OrderedMap.h"
#include "shell/GameModule.h"

namespace WendraGame {
class Label;
}

namespace WendraGame::testsounds {

/// A folder of the sound browser; pressing it shows the folder's sounds.
class SoundFolderButton : public Component {
public:
    static void Describe(Description<SoundFolderButton>& d);

    void SelectLetter();
    void SetFolder(const std::string& name);

    std::string folder;
    Ref<Label> text;
};

/// One sound of the browser; pressing it plays the sound alone.
class SoundButton : public Component {
public:
    static void Describe(Description<SoundButton>& d);

    void PlaySound();
    void SetSound(const std::string& path);

    /// The sound's resource path, without its extension.
    std::string soundAsset;
    Ref<Label> text;
};

/// Lets a developer hear every sound of the build, folder by folder.
class SoundTest : public GameModule {
public:
    static void Describe(Description<SoundTest>& d);

    /// The folder of a path is what lies between its first and its last slash; a path with fewer than two slashes
    /// has the empty folder.
    static std::string FolderOf(const std::string& path);

    void SelectFolder(Ref<SoundFolderButton> button);
    /// Back to the player selector.
    bool ExitModule() override;

    Ref<SceneObject> folderButtonTemplate;
    Ref<SceneObject> soundButtonTemplate;
    Ref<SceneObject> startingLettersPanel;
    Ref<SceneObject> soundButtonsPanel;
    Color selectedFolderColor = Color::FromHex(0xFFD54A);

    std::vector<Ref<SoundFolderButton>> folderButtons;
    std::vector<Ref<SoundButton>> soundButtons;
    std::vector<std::string> folderNames;

protected:
    void OnStart() override;

private:
    Ref<SoundButton> TakeSoundButton();

    /// Keyed by the folder's name in lower case.
    OrderedMap<std::string, std::vector<std::string>> soundsMap;
    Ref<SoundFolderButton> selectedButton;
};

}
