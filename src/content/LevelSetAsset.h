#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

struct ResourceFile;

/// The levels files that an adult can choose from for a player, in editions that have several. A resource:
///
///     levelSets:
///       - {levelsFile: first-year, levelsName: First year, setIcon: LevelIcons/FirstYear}
struct LevelSetAsset {
    struct LevelSet {
        /// Names the set; its levels are in "levels/<levelsFile>.txt".
        std::string levelsFile;
        /// Shown to the adult, beside the picture at the path `setIcon`.
        std::string levelsName;
        std::string setIcon;
    };

    static constexpr std::string_view LEVEL_SETS_RESOURCE = "LevelSets";

    static constexpr std::string_view EXTENSIONS[] = {"yaml"};
    static std::shared_ptr<LevelSetAsset> LoadResource(const ResourceFile& file);

    /// The first set's name; nothing when the edition has no sets.
    static std::optional<std::string> GetDefaultLevelSetName();

    std::vector<LevelSet> levelSets;
};

}
