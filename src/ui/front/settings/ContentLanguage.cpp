/*
 * Binds the content language list and its button to their named data fields, and loads the list as
 * a data asset.
 */
#include "ui/front/settings/ContentLanguage.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

WENDRA_COMPONENT(ContentLanguageButton);

void ContentLanguage::Describe(Description<ContentLanguage>& d) {
    d.Field("languageIcon", &ContentLanguage::languageIcon);
    d.Field("languageCode", &ContentLanguage::languageCode);
    d.Field("languageName", &ContentLanguage::languageName);
    d.Field("languageDescription", &ContentLanguage::languageDescription);
}

void ContentLanguageAsset::Describe(Description<ContentLanguageAsset>& d) {
    d.Field("languages", &ContentLanguageAsset::languages);
}

// The result goes to the caller unchecked, so a caller must test for null; PlayerSettingsMenu
// hides its language list then. The order of languages matters there, as a position in the list is
// what gets chosen.
std::shared_ptr<ContentLanguageAsset> ContentLanguageAsset::Load() {
    return Codec::LoadDataAsset<ContentLanguageAsset>("ContentLanguages");
}

void ContentLanguageButton::Describe(Description<ContentLanguageButton>& d) {
    d.Field("icon", &ContentLanguageButton::icon);
    d.Field("nameText", &ContentLanguageButton::nameText);
    d.Field("descriptionText", &ContentLanguageButton::descriptionText);
}

}
