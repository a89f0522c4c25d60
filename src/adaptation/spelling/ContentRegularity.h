#pragma once

#include <map>
#include <string>

namespace WendraGame {

/// Swedish spells two vowel sounds in two ways each. A word is irregular when its spelling of one cannot be heard.
enum class ContentRegularityType { TYPE_REGULAR, TYPE_IRREGULAR_Ä_E, TYPE_IRREGULAR_Å_O };

/// Whether the text has, in any case, one of the two letters that the irregular type is about.
bool HasLettersOf(ContentRegularityType type, const std::string& text);

/// The edition's lists of irregular words.
class IrregularWords {
public:
    static IrregularWords LoadIrregularMaps();

    ContentRegularityType classifyWordType(const std::string& word) const;
    /// Whether the word has one of the type's letters without being irregular in that way.
    bool SpellsRegularly(ContentRegularityType type, const std::string& word) const;

private:
    void ReadList(const std::string& path, ContentRegularityType type);

    std::map<std::string, ContentRegularityType> contentRegularityMap;
};

}
