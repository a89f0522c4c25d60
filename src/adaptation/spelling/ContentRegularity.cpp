/*
 * Sorts words into regular and irregular by two word lists, loaded once into a map that
 * classifyWordType and SpellsRegularly then consult. Lists and lookups strip dashes and lower the
 * case alike, so both must change together.
 */
#include "adaptation/spelling/ContentRegularity.h"

#include "adaptation/dimension/ContentData.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"

namespace WendraGame {

bool HasLettersOf(ContentRegularityType type, const std::string& text) {
    if (type == ContentRegularityType::TYPE_REGULAR) return false;
    return Text::IndexOfAny(Text::ToLower(text), type == ContentRegularityType::TYPE_IRREGULAR_Ä_E ? "äe" : "åo") >= 0;
}

IrregularWords IrregularWords::LoadIrregularMaps() {
    IrregularWords words;
    words.ReadList("levels/irregular1.txt", ContentRegularityType::TYPE_IRREGULAR_Ä_E);
    words.ReadList("levels/irregular2.txt", ContentRegularityType::TYPE_IRREGULAR_Å_O);
    return words;
}

void IrregularWords::ReadList(const std::string& path, ContentRegularityType type) {
    const auto text = ResourceList::Instance().GetText(path);
    if (!text) {
        // Without its list, words of this type simply count as regular.
        Log::Error("Unable to load irregular words!");
        return;
    }
    // The second list is read last, so a word in both keeps the second type.
    for (const std::string& word : ContentLines(*text))
        contentRegularityMap[StripDashes(Text::ToLower(word))] = type;
}

ContentRegularityType IrregularWords::classifyWordType(const std::string& word) const {
    const auto found = contentRegularityMap.find(StripDashes(Text::ToLower(word)));
    return found == contentRegularityMap.end() ? ContentRegularityType::TYPE_REGULAR : found->second;
}

bool IrregularWords::SpellsRegularly(ContentRegularityType type, const std::string& word) const {
    // A word irregular in the other way still passes here if it has this type's letters.
    return HasLettersOf(type, word) && classifyWordType(word) != type;
}

}
