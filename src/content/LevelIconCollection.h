#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

struct ResourceFile;
struct Sprite;

/// A level selector's own pictures for level icons, which take the place of those under "LevelIcons/". A resource:
///
///     missingLevelIcon: LevelIcons/Missing
///     icons:
///       ClassicGame: graphics/desk/ClassicGame
class LevelIconCollection {
public:
    struct LevelIconMapping {
        std::string levelName;
        std::shared_ptr<Sprite> levelIcon;
    };

    static constexpr std::string_view EXTENSIONS[] = {"yaml"};
    static std::shared_ptr<LevelIconCollection> LoadResource(const ResourceFile& file);

    /// "LevelIcons/Balloon.png" gives "Balloon".
    static std::string_view StripPath(std::string_view iconPath);

    /// Matches the path's bare name, ignoring letter case. Null when there is no such picture.
    std::shared_ptr<Sprite> GetLevelIcon(std::string_view iconPath) const;
    bool HasLevelIcon(std::string_view iconPath) const { return GetLevelIcon(iconPath) != nullptr; }

    std::shared_ptr<Sprite> missingLevelIcon;
    std::vector<LevelIconMapping> icons;
};

}
