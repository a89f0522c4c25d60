/*
 * Reads the list of selectable level sets from a resource and names the first of them as the
 * default, so the order in the resource matters.
 */
#include "content/LevelSetAsset.h"

#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"

namespace WendraGame {

std::shared_ptr<LevelSetAsset> LevelSetAsset::LoadResource(const ResourceFile& file) {
    auto asset = std::make_shared<LevelSetAsset>();
    for (const DataNode& set : file.ReadData()["levelSets"].AsList()) {
        // The icon is optional; without one, `setIcon` stays empty.
        const DataNode* icon = set.Find("setIcon");
        asset->levelSets.push_back({.levelsFile = set["levelsFile"].AsString(),
                                    .levelsName = set["levelsName"].AsString(),
                                    .setIcon = icon ? icon->AsString() : ""});
    }
    return asset;
}

std::optional<std::string> LevelSetAsset::GetDefaultLevelSetName() {
    const auto asset = Resources::Load<LevelSetAsset>(LEVEL_SETS_RESOURCE);
    // Both checks must precede front(), which is undefined on an empty list.
    if (!asset || asset->levelSets.empty()) return std::nullopt;
    return asset->levelSets.front().levelsFile;
}

}
