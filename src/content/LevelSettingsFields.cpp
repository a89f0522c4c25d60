/*
 * Sets single level settings from text and checks the keys that name them. A table pairs each
 * settable field's part and name with a function that writes it, and both public methods look
 * their keys up there. CheckSettingKey changes nothing: it returns quietly for a good key and
 * otherwise throws an error telling which half is unknown. ApplyOverrideSettings finds the field
 * and hands the text to Assign, which picks the parser by the field's C++ type. A setting can be
 * given as text only once it has a row in the table.
 */
#include "content/LevelSettings.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

/// In a setting's number a comma separates thousands.
std::string WithoutGroupSeparators(std::string_view number) {
    // A comma is dropped, not read as a decimal point: "1,500.5" becomes 1500.5, while "0,5"
    // becomes "05", which is 5.
    return Text::Replace(number, ",", "");
}

// The branch is chosen at compile time from the type of the field, so a row of the table needs no
// type of its own. If a parser throws, the field keeps its old value, because the assignment comes
// after the parse.
template <class T>
void Assign(T& field, std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>) {
        field = text;
    } else if constexpr (std::is_same_v<T, bool>) {
        field = Format::ParseBool(text);
    } else if constexpr (std::is_same_v<T, int>) {
        field = Format::ParseInt(text);
    } else if constexpr (std::is_same_v<T, float>) {
        field = Format::ParseFloat(WithoutGroupSeparators(text));
    } else if constexpr (std::is_same_v<T, double>) {
        field = Format::ParseDouble(WithoutGroupSeparators(text));
    } else if constexpr (std::is_enum_v<T>) {
        const auto member = FindEnumMember<T>(text);
        if (!member) throw ArgumentException(fmt::format("'{}' is not a member of {}.", text, EnumTypeName<T>()));
        field = *member;
    } else {
        // This has to be a runtime error. The table also instantiates Assign for whole parts such
        // as moduleSettings, which have no text form, so a static_assert here would stop the
        // build.
        throw InvalidCastException("This setting cannot be given as text.");
    }
}

struct Field {
    /// Empty for a field of the tree's root.
    std::string_view part;
    std::string_view name;
    // A plain function pointer is enough because the lambdas in the table capture nothing, and it
    // lets the table be constexpr.
    void (*assign)(LevelSettings&, std::string_view text);
};

// The key is the member's own identifier turned into a string, so renaming a member in
// LevelSettings also changes the key that the levels file must use.
#define ROOT_FIELD(name) {"", #name, [](LevelSettings& s, std::string_view text) { Assign(s.name, text); }}
// PART_FIELD(itemSettings, font) yields the row "itemSettings", "font" and a function that writes
// s.itemSettings.font.
#define PART_FIELD(part, name)                                                                                         \
    {#part, #name, [](LevelSettings& s, std::string_view text) { Assign(s.part.name, text); }}

/// Names are unique across the whole tree, so the part may be left out of a key.
constexpr Field FIELDS[] = {
    ROOT_FIELD(moduleSettings),
    ROOT_FIELD(adaptationSettings),
    ROOT_FIELD(rewardSettings),
    ROOT_FIELD(passSettings),
    ROOT_FIELD(analysisSettings),
    ROOT_FIELD(trialSettings),
    ROOT_FIELD(itemSettings),
    ROOT_FIELD(demoSettings),
    ROOT_FIELD(instructionSettings),
    ROOT_FIELD(description),
    ROOT_FIELD(background),
    ROOT_FIELD(inactive),
    ROOT_FIELD(theme),
    ROOT_FIELD(trainingLevels),
    ROOT_FIELD(levelIcon),
    ROOT_FIELD(iconOverlay),
    ROOT_FIELD(isSupportLevel),
    PART_FIELD(moduleSettings, gameModule),
    PART_FIELD(moduleSettings, possibleGameModules),
    PART_FIELD(moduleSettings, maxItemsOnScreen),
    PART_FIELD(moduleSettings, showSpeedFeedback),
    PART_FIELD(moduleSettings, progressType),
    PART_FIELD(moduleSettings, blacklistedCardIDs),
    PART_FIELD(adaptationSettings, adaptation),
    PART_FIELD(adaptationSettings, trialCount),
    PART_FIELD(adaptationSettings, maxItems),
    PART_FIELD(adaptationSettings, minItems),
    PART_FIELD(adaptationSettings, itemCountMultiplier),
    PART_FIELD(adaptationSettings, maximumTrialCount),
    PART_FIELD(adaptationSettings, CountOnlyCorrectTrialsForLevelEnding),
    PART_FIELD(adaptationSettings, practiceTrialsInBeginning),
    PART_FIELD(rewardSettings, rewardType),
    PART_FIELD(rewardSettings, rewardParameter),
    PART_FIELD(rewardSettings, failedRewardType),
    PART_FIELD(rewardSettings, failedRewardParameter),
    PART_FIELD(rewardSettings, scoreMeterType),
    PART_FIELD(rewardSettings, scoreMeterProgressType),
    PART_FIELD(passSettings, levelPassType),
    PART_FIELD(passSettings, levelPassParameter),
    PART_FIELD(passSettings, skipLevelAfterTries),
    PART_FIELD(passSettings, maxMistakesPerItem),
    PART_FIELD(passSettings, levelTimeOut),
    PART_FIELD(passSettings, strictLevelTimeOut),
    PART_FIELD(passSettings, desiredContentTime),
    PART_FIELD(passSettings, levelPauseTimeout),
    PART_FIELD(passSettings, trialPauseTimeout),
    PART_FIELD(passSettings, unplayableAfterPassed),
    PART_FIELD(passSettings, unplayableAfterMaxStars),
    PART_FIELD(analysisSettings, levelIntention),
    PART_FIELD(analysisSettings, analysisMethod),
    PART_FIELD(analysisSettings, logItems),
    PART_FIELD(analysisSettings, analysisType),
    PART_FIELD(analysisSettings, contentType),
    PART_FIELD(trialSettings, hourglassVisible),
    PART_FIELD(trialSettings, trialTimeout),
    PART_FIELD(trialSettings, fadeTexts),
    PART_FIELD(trialSettings, adaptiveTimeout),
    PART_FIELD(trialSettings, trialTimeoutDelay),
    PART_FIELD(trialSettings, allowedSoundReplays),
    PART_FIELD(trialSettings, automatedReplayStimuliTime),
    PART_FIELD(trialSettings, autoPauseTime),
    PART_FIELD(trialSettings, soundFolder),
    PART_FIELD(trialSettings, imageFolder),
    PART_FIELD(itemSettings, font),
    PART_FIELD(itemSettings, allowChangeItemCase),
    PART_FIELD(itemSettings, overrideItemCase),
    PART_FIELD(demoSettings, demoSequence),
    PART_FIELD(demoSettings, joinDemo),
    PART_FIELD(demoSettings, demoLevel),
    PART_FIELD(demoSettings, demoInstructions),
    PART_FIELD(instructionSettings, instructionSounds),
    PART_FIELD(instructionSettings, instructionsText),
    PART_FIELD(instructionSettings, instructorType),
    PART_FIELD(instructionSettings, repeatInstructionsEveryTrial),
    PART_FIELD(instructionSettings, repeatInstructionsAfterWrong),
};

#undef ROOT_FIELD
#undef PART_FIELD

/// "part.name" or "name".
struct SettingKey {
    // Splits at the first dot: "itemSettings.font" gives the part "itemSettings" and the name
    // "font". A key without a dot, or with one at the very start, stays whole as the name and
    // leaves the part empty.
    explicit SettingKey(std::string_view key) : name(key) {
        const size_t dot = key.find('.');
        if (dot == 0 || dot == std::string_view::npos) return;
        part = key.substr(0, dot);
        name = key.substr(dot + 1);
    }

    // Both views point into the key passed to the constructor, so that string must outlive this
    // object.
    std::string_view part;
    std::string_view name;
};

// An empty part matches by name alone, so "font" finds itemSettings.font. This relies on names
// being unique, since the first match wins. The comparison is case-sensitive, and the result
// points into the static table or is null.
const Field* FindField(std::string_view part, std::string_view name) {
    for (const Field& field : FIELDS) {
        if (field.name == name && (part.empty() || field.part == part)) return &field;
    }
    return nullptr;
}

}

void LevelSettings::CheckSettingKey(std::string_view key) {
    // Comes before the lookup because the table does contain this field and would accept the key.
    // Testing the end of the key catches it both with and without its part.
    if (key.ends_with("maxItemsOnScreen")) {
        throw InvalidOperationException(
            "maxItemsOnScreen cannot be changed from the levels file, it is a module limit!");
    }

    const SettingKey setting(key);
    const std::string part = Text::Trim(setting.part);
    if (FindField(part, setting.name)) return;

    const std::string name = Text::Trim(setting.name);
    if (part.empty()) throw FormatException(fmt::format("Setting \"{}\" does not exist.", name));
    // Parts are root fields themselves, so looking the part up as a name tells an unknown part
    // from an unknown setting inside a known part.
    if (!FindField("", part)) throw FormatException(fmt::format("LevelSetting member \"{}\" does not exist.", part));
    throw FormatException(
        fmt::format("Setting \"{}\" does not exist in LevelSettings.{}.", name, Text::Capitalize(part)));
}

// Entries are applied one by one in the order of the container. When one fails, those before it
// stay applied and those after it are not reached.
void LevelSettings::ApplyOverrideSettings(const SettingOverrides& overrideSettingsRawData) {
    for (const auto& [key, value] : overrideSettingsRawData) {
        try {
            const SettingKey setting(key);
            const Field* field = FindField(setting.part, setting.name);
            // Thrown inside the try block so that an unknown key is logged and reported in the
            // same form as a value that cannot be parsed.
            if (!field) throw KeyNotFoundException("Could not find key " + key);
            field->assign(*this, value);
        } catch (const Exception& error) {
            Log::Exception(error);
            // The parser's message alone would not tell which entry failed, so the key and the
            // value are added before the error goes on to the caller.
            throw Exception(fmt::format("Error parsing override settings: {} : {} {}", key, value, error.what()));
        }
    }
}

}
