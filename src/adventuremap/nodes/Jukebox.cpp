/*
 * Lets the player choose songs on the map from a text list. A tap on the node switches to the menu
 * a frame later, and the menu, when created, makes one button for each entry of SongList, which is
 * parsed on first use and then kept. Playing, stopping and the frame update share the current
 * button, its progress image and one audio source; StopSong resets all three and runs before a new
 * song, at a song's end and when the menu hides. Showing the menu pauses the music and switches
 * the map's inputs off, and hiding it reverses both.
 */
#include "adventuremap/nodes/Jukebox.h"

#include "adventuremap/AdventureMapLevelSelector.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/MusicEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/CanvasLabel.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ui/limits/ExtraActivityLimits.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(MapJukeboxNode);
WENDRA_COMPONENT(JukeboxMenu);

namespace {

constexpr float HIGHLIGHT_SECONDS = 0.5f;

// Does nothing without a map module, so the menu's callers need no check of their own.
void SetMapInputs(bool enabled) {
    if (AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance()) module->SetEnableInputs(enabled);
}

}

void MapJukeboxNode::Describe(Description<MapJukeboxNode>& d) {
    d.Base<MapNodeState>();
    d.Operation("OpenJukebox", &MapJukeboxNode::OpenJukebox);
}

bool MapJukeboxNode::PostponeLevelCreation() const {
    return LimitExtraActivitiesHandler::QueryRestriction();
}

// The inputs go off at once although the menu comes only in the next frame, so no further tap
// reaches the map in between. The menu manager is looked up when the callback runs, not when it is
// scheduled.
void MapJukeboxNode::OpenJukebox() {
    if (LimitExtraActivitiesHandler::HandleRestriction()) return;
    SetMapInputs(false);
    EventScheduler::Instance()->ScheduleNextFrame([] {
        const Ref<MenuManager> menus = MenuManager::Instance();
        const std::string name(MENU_NAME);
        if (menus && menus->CanSwitchToMenu(name)) menus->SwitchMenu(name);
    });
}

// A line such as " Sunny Day | sunny " gives the caption "Sunny Day" and the file "sunny". Parts
// after a second "|" are ignored, and the songs keep the order of the text.
std::vector<SongInfo> SongList::Parse(std::string_view text) {
    std::vector<SongInfo> songs;
    for (const std::string& raw : Text::Split(std::string(text), "\n")) {
        const std::string line = Text::Trim(raw);
        // Tested after trimming, so an indented "#" is a comment too. The empty test must come
        // first, since front() needs at least one character.
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string> parts = Text::Split(line, "|");
        // A line without "|" names no file: it is left out, with a warning for whoever wrote the list.
        if (parts.size() < 2) {
            Log::Warning("Song list line without a file: {}", line);
            continue;
        }
        songs.push_back({Text::Trim(parts[0]), Text::Trim(parts[1])});
    }
    return songs;
}

// A missing file leaves an empty list. As the instance exists by then, later calls do not try to
// load it again.
SongList& SongList::Instance() {
    if (!instance) {
        instance = std::make_unique<SongList>();
        if (const std::optional<std::string> text = Resources::LoadText(SONG_LIST_FILE)) instance->songs = Parse(*text);
    }
    return *instance;
}

// Valid indices run from 0 to the count less one: with three songs, 2 is the last and 3 throws.
// The reference points into the list itself.
const SongInfo& SongList::GetSongInfo(int index) const {
    if (index < 0 || index >= GetSongCount())
        throw OutOfRangeException(fmt::format("No song {} of {}", index, GetSongCount()));
    return songs[index];
}

void JukeboxMenu::Describe(Description<JukeboxMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("buttonModel", &JukeboxMenu::buttonModel);
    d.Field("stopIcon", &JukeboxMenu::stopIcon);
    d.Field("activeButtonColor", &JukeboxMenu::activeButtonColor);
    d.Operation("StopSong", &JukeboxMenu::StopSong);
}

void JukeboxMenu::OnCreate() {
    MakeButtons();
}

// Fills buttons and ownIcons in step, so that one index fits both; HighlightButton depends on
// this. Without a model it returns before the audio source is fetched, and PlaySong then has
// nothing to play on.
void JukeboxMenu::MakeButtons() {
    if (!buttonModel) return;
    const SongList& list = SongList::Instance();
    for (int i = 0; i < list.GetSongCount(); ++i) {
        const SongInfo song = list.GetSongInfo(i);
        const Ref<SceneObject> button = Clone(buttonModel, buttonModel->Parent());
        button->name = "Song " + song.filename;
        if (const Ref<CanvasLabel> label = button->GetComponentInChildren<CanvasLabel>()) label->text = song.caption;
        // The handler takes copies of the button and the file name, because the loop's own
        // variables are gone when the tap comes.
        if (const Ref<Button> tap = button->GetComponent<Button>())
            tap->onClick.Add([this, button, file = song.filename] { PlaySong(button, file); });
        if (const Ref<SceneObject> progress = button->FindChild("Progress")) progress->SetActive(false);
        const Ref<SceneObject> icon = button->FindChild("Icon");
        const Ref<Image> iconImage = icon ? icon->GetComponent<Image>() : nullptr;
        // A button without an icon image still adds a null entry; leaving it out would shift the
        // icons of all later buttons.
        ownIcons.push_back(iconImage ? iconImage->sprite : nullptr);
        buttons.push_back(button);
    }
    // The model is hidden but must be kept: HighlightButton reads its colour to put a button back
    // to rest.
    buttonModel->SetActive(false);
    audioSrc = GetComponent<AudioSource>();
    if (!audioSrc) audioSrc = sceneObject->AddComponent<AudioSource>();
}

void JukeboxMenu::OnShowMenu() {
    if (const Ref<MusicEngine> music = MusicEngine::Instance()) music->PauseMusic(true);
    SetMapInputs(false);
}

// StopSong is needed here as well, or a chosen song would play on beside the map's resumed music.
void JukeboxMenu::OnHideMenu() {
    if (const Ref<MusicEngine> music = MusicEngine::Instance()) music->PauseMusic(false);
    SetMapInputs(true);
    StopSong();
}

void JukeboxMenu::PlaySong(Ref<SceneObject> button, std::string file) {
    // Remembered before StopSong clears it. If song A is playing, a tap on A finds the same button
    // and ends with the song stopped, while a tap on B goes on to play B. A restricted tap also
    // stops the running song.
    const Ref<SceneObject> wasPlaying = currentSongButton;
    StopSong();
    if (LimitExtraActivitiesHandler::HandleRestriction() || wasPlaying == button) return;
    currentSongButton = button;
    const AudioClipPtr clip = BaseSoundEngine::LoadClip("sound/songs/" + file);
    if (!clip || !audioSrc) return;
    Log::Info("Play song {}", file);
    audioSrc->SetClip(clip);
    audioSrc->Play();
    HighlightButton(button, true);
    if (const Ref<SceneObject> progress = button->FindChild("Progress")) {
        currentProgressFill = progress->GetComponent<Image>();
        progress->SetActive(true);
    }
}

// May be called when nothing plays, as each part is checked first. Taking the clip away also tells
// OnUpdate that there is no song to follow.
void JukeboxMenu::StopSong() {
    if (currentSongButton) HighlightButton(currentSongButton, false);
    currentSongButton = {};
    if (currentProgressFill) {
        currentProgressFill->fillAmount = 0;
        currentProgressFill->sceneObject->SetActive(false);
    }
    currentProgressFill = {};
    if (audioSrc) {
        audioSrc->Stop();
        audioSrc->SetClip(nullptr);
    }
}

void JukeboxMenu::HighlightButton(const Ref<SceneObject>& button, bool on) {
    if (!button) return;
    // For a button not in the list the search gives the list's size: with five buttons that is 5,
    // which fails the test against the five icons, so the icon becomes null instead of being read
    // past the end.
    const auto index = std::ranges::find(buttons, button) - buttons.begin();
    if (const Ref<SceneObject> icon = button->FindChild("Icon"))
        if (const Ref<Image> image = icon->GetComponent<Image>())
            image->sprite = on ? stopIcon : (index < static_cast<long>(ownIcons.size()) ? ownIcons[index] : nullptr);
    const Ref<Image> face = button->GetComponent<Image>();
    const Ref<Image> model = buttonModel ? buttonModel->GetComponent<Image>() : nullptr;
    if (!face) return;
    // A fade still running is stopped first; otherwise a quick change from on to off would leave
    // two tweens pulling at one colour.
    StopTweens(face);
    // Switching off returns to the model's colour, or keeps the present one when there is no model
    // image.
    const Color target = on ? activeButtonColor : (model ? model->color : face->color);
    TweenColor(face, target, HIGHLIGHT_SECONDS).Unscaled();
}

// The bar shows the played share, so 30 seconds of 120 fill 0.25 of it; a clip of length zero is
// kept out of the division. A song that has run out is cleared through StopSong, which also puts
// its button back.
void JukeboxMenu::OnUpdate() {
    if (!audioSrc || !audioSrc->Clip()) return;
    const float length = audioSrc->Clip()->Length();
    if (currentProgressFill && length > 0)
        currentProgressFill->fillAmount = std::clamp(audioSrc->PlaybackTime() / length, 0.0f, 1.0f);
    if (!audioSrc->IsPlaying()) StopSong();
}

}
