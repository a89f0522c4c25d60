/*
 * Finds a sprite by a linear search that skips empty entries and ignores letter case, so list
 * order decides between sprites of the same name.
 */
#include "ui/visuals/SpriteCollection.h"

#include "engine/base/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"

namespace WendraGame {

void SpriteCollection::Describe(Description<SpriteCollection>& d) {
    d.Field("sprites", &SpriteCollection::sprites);
}

std::shared_ptr<Sprite> SpriteCollection::FindSprite(std::string_view name) const {
    for (const std::shared_ptr<Sprite>& sprite : sprites)
        if (sprite && Text::EqualsIgnoreCase(sprite->name, name)) return sprite;
    return nullptr;
}

}
