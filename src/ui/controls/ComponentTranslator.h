#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Writes a translated text into the label, button or tooltip of its object, once, when the object is first shown.
class ComponentTranslator : public Component {
public:
    static void Describe(Description<ComponentTranslator>& d);

    /// Empty without a key.
    std::string GetTranslatedText();
    /// Writes the text with its first letter in upper case.
    void DoTranslation();

    std::string translationKey;
    std::string translationSheet; ///< Empty for the default sheet.

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    std::function<void(const std::string&)> setText;
    bool translated = false;
};

}
