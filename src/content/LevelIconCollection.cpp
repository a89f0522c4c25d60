/*
 * Loads a table of icon names and sprites, then finds a sprite by reducing the requested path to
 * its bare name.
 */
#include "content/LevelIconCollection.h"

#include "engine/base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"

namespace WendraGame {

std::shared_ptr<LevelIconCollection> LevelIconCollection::LoadResource(const ResourceFile& file) {
    const DataNode& data = file.ReadData();
    auto collection = std::make_shared<LevelIconCollection>();
    if (const DataNode* missing = data.Find("missingLevelIcon")) {
        collection->missingLevelIcon = Resources::Load<Sprite>(missing->AsString());
    }
    for (const DataNode& icon : data["icons"].AsMap()) {
        collection->icons.push_back({icon.key, Resources::Load<Sprite>(icon.AsString())});
    }
    return collection;
}

std::string_view LevelIconCollection::StripPath(std::string_view iconPath) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
    // name.
    const std::string_view name = iconPath.substr(iconPath.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    // A leading dot is no extension: ".icon" stays whole, while "a.b.png" gives "a.b".
    return dot == 0 ? name : name.substr(0, dot);
}

std::shared_ptr<Sprite> LevelIconCollection::GetLevelIcon(std::string_view iconPath) const {
    const std::string_view name = StripPath(iconPath);
    for (const LevelIconMapping& mapping : icons) {
        // A mapping without a picture is passed over, so a later one of the same name can still
        // match.
        if (mapping.levelIcon && Text::EqualsIgnoreCase(mapping.levelName, name)) return mapping.levelIcon;
    }
    return nullptr;
}

}
