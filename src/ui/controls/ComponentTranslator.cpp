/*
 * Binds a text setter for whatever widget the object carries when it is created, then looks up the
 * key and writes the result through that setter at the first enabling. A key changed afterwards
 * reaches the widget only through a direct call of DoTranslation.
 */
#include "ui/controls/ComponentTranslator.h"

#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Description.h"
#include "ui/controls/TextComponentExtension.h"

namespace WendraGame {

WENDRA_COMPONENT(ComponentTranslator);

void ComponentTranslator::Describe(Description<ComponentTranslator>& d) {
    d.Field("translationKey", &ComponentTranslator::translationKey);
    d.Field("translationSheet", &ComponentTranslator::translationSheet);
}

void ComponentTranslator::OnCreate() {
    setText = TextComponentExtension::GetTextSetter(sceneObject);
    if (!setText) Log::Warning("Unabled to find translatable component in {}", sceneObject->Path());
}

void ComponentTranslator::OnEnable() {
    if (translated) return;
    DoTranslation();
    translated = true;
}

std::string ComponentTranslator::GetTranslatedText() {
    if (translationKey.empty()) return {};
    // The default is stored in the field, so later readers of translationSheet find its name there
    // instead of an empty string.
    if (translationSheet.empty()) translationSheet = Language::DEFAULT_SHEET;
    return Language::Get(translationKey, translationSheet);
}

void ComponentTranslator::DoTranslation() {
    if (setText) setText(Text::Capitalize(GetTranslatedText()));
}

}
