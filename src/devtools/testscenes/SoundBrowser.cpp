/*
 * Lists the build's sounds by folder and plays them on a press. OnStart groups the paths into
 * soundsMap, makes one button per folder and selects the first. A folder button reports its press
 * to SoundTest::SelectFolder, which refills a reusable set of sound buttons, and a sound button
 * plays its own path through the sound engine.
 */
#include "devtools/testscenes/SoundBrowser.h"

#include "core/ResourceList.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/front/selector/PlayerSelector.h"

#include <algorithm>

namespace WendraGame::testsounds {

WENDRA_COMPONENT(SoundFolderButton);
WENDRA_COMPONENT(SoundButton);
WENDRA_COMPONENT(SoundTest);

void SoundFolderButton::Describe(Description<SoundFolderButton>& d) {
    d.Field("text", &SoundFolderButton::text);
    d.Operation("SelectLetter", &SoundFolderButton::SelectLetter);
}

// The browser is looked up at the press, so a cloned button needs no link to it; without a browser
// the press does nothing.
void SoundFolderButton::SelectLetter() {
    if (const Ref<SoundTest> browser = GameModule::FindModule<SoundTest>()) browser->SelectFolder(this);
}

void SoundFolderButton::SetFolder(const std::string& name) {
    folder = name;
    // The empty folder gets a visible label, while the folder field stays empty because
    // SelectFolder uses it as the key.
    if (text) text->text = name.empty() ? "/" : name;
}

void SoundButton::Describe(Description<SoundButton>& d) {
    d.Field("text", &SoundButton::text);
    d.Operation("PlaySound", &SoundButton::PlaySound);
}

void SoundButton::PlaySound() {
    const Ref<SoundEngine> engine = SoundEngine::Instance();
    engine->StopAllSounds(false);
    engine->LoadAndPlay(soundAsset, 1.0f);
}

void SoundButton::SetSound(const std::string& path) {
    soundAsset = path;
    // Shows what follows the last slash. Without a slash rfind gives npos, and npos + 1 wraps to
    // 0, so the whole path is shown.
    if (text) text->text = path.substr(path.rfind('/') + 1);
}

void SoundTest::Describe(Description<SoundTest>& d) {
    d.Base<GameModule>();
    d.Field("folderButtonTemplate", &SoundTest::folderButtonTemplate);
    d.Field("soundButtonTemplate", &SoundTest::soundButtonTemplate);
    d.Field("startingLettersPanel", &SoundTest::startingLettersPanel);
    d.Field("soundButtonsPanel", &SoundTest::soundButtonsPanel);
    d.Field("selectedFolderColor", &SoundTest::selectedFolderColor);
}

std::string SoundTest::FolderOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t last = path.rfind('/');
    // For "sound/words/cat" the slashes are at 5 and 11, which gives the five characters "words".
    // In "sound/cat" both searches find the same slash, so the folder is empty.
    if (last == std::string::npos || last == 0 || last <= first) return {};
    return path.substr(first + 1, last - first - 1);
}

void SoundTest::OnStart() {
    for (const std::string& path : ResourceList::Instance().ListSoundsInDirectory("sound", true, true)) {
        const std::string folder = FolderOf(path);
        // Folders that differ only in case share one entry and one button, labelled with the
        // spelling met first.
        const auto [entry, added] = soundsMap.try_emplace(Text::ToLower(folder));
        if (added) folderNames.push_back(folder);
        entry->second.push_back(path);
    }
    std::ranges::sort(folderNames);
    for (const std::string& folder : folderNames) {
        const Ref<SoundFolderButton> button =
            Clone(folderButtonTemplate, startingLettersPanel)->GetComponent<SoundFolderButton>();
        // The clone is switched on here, so the template itself can stay hidden in the scene.
        button->sceneObject->SetActive(true);
        button->SetFolder(folder);
        folderButtons.push_back(button);
    }
    // The paths must be sorted before SelectFolder below, which fills the buttons in this order.
    for (auto& [folder, paths] : soundsMap)
        std::ranges::sort(paths);
    if (!folderButtons.empty()) SelectFolder(folderButtons.front());
}

void SoundTest::SelectFolder(Ref<SoundFolderButton> button) {
    // Pressing the selected folder again changes nothing, which saves refilling the list.
    if (!button || button == selectedButton) return;
    if (selectedButton)
        if (const Ref<Image> image = selectedButton->GetComponent<Image>()) image->color = Color::FromHex(0xFFFFFF);
    if (const Ref<Image> image = button->GetComponent<Image>()) image->color = selectedFolderColor;
    selectedButton = button;

    Resources::UnloadUnused();
    // TakeSoundButton takes an inactive button as free, so all must be switched off before the new
    // folder's sounds are handed out.
    for (const Ref<SoundButton>& sound : soundButtons)
        sound->sceneObject->SetActive(false);
    if (const std::vector<std::string>* paths = soundsMap.TryGet(Text::ToLower(button->folder)))
        for (const std::string& path : *paths)
            TakeSoundButton()->SetSound(path);
}

Ref<SoundButton> SoundTest::TakeSoundButton() {
    // Buttons are reused and never removed: going from a folder of 10 sounds to one of 12 reuses
    // 10 and clones 2. The button's own flag is tested, because a hidden parent must not make a
    // button in use look free.
    for (const Ref<SoundButton>& button : soundButtons)
        if (!button->sceneObject->ActiveSelf()) {
            button->sceneObject->SetActive(true);
            return button;
        }
    const Ref<SoundButton> made = Clone(soundButtonTemplate, soundButtonsPanel)->GetComponent<SoundButton>();
    made->sceneObject->SetActive(true);
    soundButtons.push_back(made);
    return made;
}

bool SoundTest::ExitModule() {
    PlayerSelector::StartPlayerSelector();
    return true;
}

}
