#pragma once

#include "adventuremap/MapNodes.h"
#include "engine/base/Color.h"
#include "ui/menus/BaseMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

class AudioSource;
class Image;
struct Sprite;

/// A jukebox standing on the map: tapped, it opens the menu of songs.
class MapJukeboxNode : public MapNodeState, public IPathBlockingObject {
public:
    static constexpr std::string_view MENU_NAME = "JukeboxMenu";

    static void Describe(Description<MapJukeboxNode>& d);

    NodeType Type() const override { return NodeType::JukeboxNode; }
    bool PostponeLevelCreation() const override;
    void UnblockPath() override {}
    bool BlocksPathUntilActivated() const override { return false; }

    void OpenJukebox();
};

/// One song of the jukebox: the words on its button and its file under "sound/songs/".
struct SongInfo {
    std::string caption;
    std::string filename;

    std::string ToString() const { return caption + " | " + filename; }
};

/// The songs of the jukebox, read once from "sound/songs/songslist.txt": a line is a caption, "|" and a file name;
/// empty lines and lines that begin with "#" are comments.
class SongList {
public:
    static constexpr std::string_view SONG_LIST_FILE = "sound/songs/songslist.txt";

    static SongList& Instance();
    static bool HasInstance() { return instance != nullptr; }
    static std::vector<SongInfo> Parse(std::string_view text);

    int GetSongCount() const { return static_cast<int>(songs.size()); }
    const SongInfo& GetSongInfo(int index) const;

private:
    static inline std::unique_ptr<SongList> instance;
    std::vector<SongInfo> songs;
};

/// The menu of songs: one button a song; tapping one plays it with its progress bar running, tapping the playing one
/// stops it. While it is open the map's music rests and the map takes no taps.
class JukeboxMenu : public BaseMenu {
public:
    static void Describe(Description<JukeboxMenu>& d);

    void OnShowMenu() override;
    void OnHideMenu() override;
    void PlaySong(Ref<SceneObject> button, std::string file);
    void StopSong();
    void HighlightButton(const Ref<SceneObject>& button, bool on);
    Ref<SceneObject> CurrentSongButton() const { return currentSongButton; }

    Ref<SceneObject> buttonModel;
    std::shared_ptr<Sprite> stopIcon;
    Color activeButtonColor{1, 1, 1, 1};

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void MakeButtons();

    std::vector<Ref<SceneObject>> buttons;
    std::vector<std::shared_ptr<Sprite>> ownIcons;
    Ref<SceneObject> currentSongButton;
    Ref<Image> currentProgressFill;
    Ref<AudioSource> audioSrc;
};

}
