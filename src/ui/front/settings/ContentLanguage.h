#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class Image;
class Label;
struct Sprite;

/// A home language that the second-language edition has levels for.
struct ContentLanguage {
    static void Describe(Description<ContentLanguage>& d);

    std::shared_ptr<Sprite> languageIcon;
    std::string languageCode;
    std::string languageName;
    std::string languageDescription;
};

struct ContentLanguageAsset {
    static void Describe(Description<ContentLanguageAsset>& d);

    /// The resource "ContentLanguages"; null in an edition that has none.
    static std::shared_ptr<ContentLanguageAsset> Load();

    std::vector<ContentLanguage> languages;
};

/// One choice on the language page of the player creation form, which fills it.
class ContentLanguageButton : public Component {
public:
    static void Describe(Description<ContentLanguageButton>& d);

    Ref<Image> icon;
    Ref<Label> nameText;
    Ref<Label> descriptionText;
};

}
