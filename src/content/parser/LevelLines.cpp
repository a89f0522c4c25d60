/*
 * Interprets single lines of one level and writes the result into that level. Text helpers cut a
 * line into key and value, a table maps shortcut keys to setters, and two functions check
 * "name=value" lists against the parameters that the level's game or adaptation declares. A
 * shortcut takes effect at once while other overrides wait in `overrideSettingsRawData`, so a
 * shortcut also removes the waiting entry it replaces. Shortcuts that write settings need the
 * level's template to be in place first.
 */
#include "content/parser/LevelLines.h"

#include "content/params/ModuleParams.h"
#include "content/params/ParamsMappers.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"

namespace WendraGame::LevelLines {

namespace {

constexpr std::string_view MULTIPLIER_KEY = "levelProbabilityMultiplier:";

// Both member pointers are template arguments, so each instantiation is an ordinary function whose
// address fits `Shortcut::apply`.
template <auto part, auto field>
void SetText(LevelSettings& settings, const std::string& value) {
    settings.*part.*field = value;
}

template <auto field>
constexpr auto SET_INSTRUCTION = SetText<&LevelSettings::instructionSettings, field>;
template <auto field>
constexpr auto SET_DEMO = SetText<&LevelSettings::demoSettings, field>;
template <auto field>
constexpr auto SET_TRIAL = SetText<&LevelSettings::trialSettings, field>;

void SetOldDemo(LevelSettings& settings, const std::string& value) {
    if (Platform::Facts().isDebugBuild) Log::Warning("The old 'demo' attribute is now 'joinDemo'");
    settings.demoSettings.joinDemo = value;
}

void SetContentType(LevelSettings& settings, const std::string& value) {
    settings.analysisSettings.contentType =
        ParseType(value, ParamType::Of<ContentType>("ContentType")).As<ContentType>();
}

// Appends to the ids already present, so a second such line extends the list.
void AddBlacklistedCards(LevelSettings& settings, const std::string& value) {
    for (const std::string& id : Text::Split(value, ',')) {
        settings.moduleSettings.blacklistedCardIDs.push_back(Format::ParseInt(id));
    }
}

struct Shortcut {
    std::string_view key;
    void (*apply)(LevelSettings&, const std::string& value);
};

// The colon is part of each key: it keeps "demo:" from matching "demoLevel: x", and CancelOverride
// cuts off the last character on the strength of it.
constexpr Shortcut SHORTCUTS[] = {
    {"instructions:", SET_INSTRUCTION<&LevelSettings::InstructionSettings::instructionSounds>},
    {"instructionSounds:", SET_INSTRUCTION<&LevelSettings::InstructionSettings::instructionSounds>},
    {"instructionsText:", SET_INSTRUCTION<&LevelSettings::InstructionSettings::instructionsText>},
    {"demoSequence:", SET_DEMO<&LevelSettings::DemoSettings::demoSequence>},
    {"joinDemo:", SET_DEMO<&LevelSettings::DemoSettings::joinDemo>},
    {"demoLevel:", SET_DEMO<&LevelSettings::DemoSettings::demoLevel>},
    {"demoInstructions:", SET_DEMO<&LevelSettings::DemoSettings::demoInstructions>},
    {"demo:", SetOldDemo},
    {"soundFolder:", SET_TRIAL<&LevelSettings::TrialSettings::soundFolder>},
    {"imageFolder:", SET_TRIAL<&LevelSettings::TrialSettings::imageFolder>},
    {"contentType:", SetContentType},
    {"blacklistedCards:", AddBlacklistedCards},
};

/// The override may be written with or without the name of its part.
void CancelOverride(SettingOverrides& overrides, std::string_view shortcutKey) {
    const std::string name(shortcutKey.substr(0, shortcutKey.size() - 1));
    if (overrides.erase(name) > 0) return;
    // The exact name was absent, so a longer one that ends in it is tried, with case respected. At
    // most one entry is removed.
    const auto found = std::ranges::find_if(overrides, [&](const auto& entry) { return entry.first.ends_with(name); });
    if (found != overrides.end()) overrides.erase(found);
}

LevelSettings& SettingsForShortcut(GameLevel& level, std::string_view line) {
    if (level.settings) return *level.settings;
    const std::string message =
        fmt::format("Template must be set before other settings - level \"{}\",\nline \"{}\"", level.FullName(), line);
    Log::Error("{}", message);
    throw Exception(message);
}

// Blank entries are skipped, so "a=1||b=2|" gives two pairs. The first '=' separates, so "a=b=c"
// gives the name "a" and the value "b=c"; a value cannot contain '|'.
std::vector<KeyAndValue> SplitParams(std::string_view raw) {
    std::vector<KeyAndValue> entries;
    for (const std::string& entry : Text::Split(raw, '|')) {
        if (Text::IsBlank(entry)) continue;
        auto pair = SplitAt(entry, '=');
        if (!pair) throw FormatException(fmt::format("Parameter '{}' has no '='.", entry));
        entries.push_back(std::move(*pair));
    }
    return entries;
}

}

// An empty value differs from no match: "soundFolder:" yields an empty string, which clears the
// folder, while a line with another key yields nothing.
std::optional<std::string> ValueAfter(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) return std::nullopt;
    return Text::Trim(line.substr(key.size()));
}

std::optional<KeyAndValue> SplitAt(std::string_view line, char separator) {
    const size_t place = line.find(separator);
    if (place == std::string_view::npos) return std::nullopt;
    return KeyAndValue{Text::Trim(line.substr(0, place)), Text::Trim(line.substr(place + 1))};
}

bool CheckShortCuts(GameLevel& level, std::string_view line) {
    // Handled outside the table because it writes to the level itself, and so works before a
    // template is set.
    if (const auto multiplier = ValueAfter(line, MULTIPLIER_KEY)) {
        level.levelProbabilityMultiplier = static_cast<float>(Format::ParseInt(*multiplier));
        CancelOverride(level.overrideSettingsRawData, MULTIPLIER_KEY);
        return true;
    }
    for (const Shortcut& shortcut : SHORTCUTS) {
        if (const auto value = ValueAfter(line, shortcut.key)) {
            // Settings are requested after a key has matched, so a line that is no shortcut cannot
            // fail here for lack of a template.
            shortcut.apply(SettingsForShortcut(level, line), *value);
            // Waiting overrides are applied after the last line of the file; a default left in
            // place would then overwrite the value just set.
            CancelOverride(level.overrideSettingsRawData, shortcut.key);
            return true;
        }
    }
    return false;
}

// The list is split completely before the first pair is applied, so a missing '=' changes nothing,
// whereas an unknown name leaves the pairs before it applied.
void AddOverrideModuleParams(GameLevel& level, int lineNumber, std::string_view moduleParamsRaw) {
    auto& module = level.moduleSettings();
    const ParamSet ownParams = ModuleParamsMapper::GetParams(module.gameModule);
    for (const auto& [name, value] : SplitParams(moduleParamsRaw)) {
        auto key = ParamKey::Find(ownParams, name);
        // Common parameters come second, so a game's own parameter wins when both have the name.
        if (!key) key = ParamKey::Find(DeclaredParams(BaseModuleParams{}), name);
        if (!key) {
            throw FormatException(
                fmt::format("Unknown module parameter {} for module {} (level {}, template {}, line {}", name,
                            module.gameModule, level.FullName(), level.settings->Name, lineNumber));
        }
        module.AddModuleParam(*key, ParseType(value, ModuleParamsMapper::GetExpectedType(*key)));
    }
}

// There is no common set to fall back on here. GetParams throws for an `UNDEFINED` adaptation, so
// even a blank list fails for such a level.
void AddOverrideAdaptationParams(GameLevel& level, int lineNumber, std::string_view adaptationParamsRaw) {
    auto& adaptation = level.adaptationSettings();
    const ParamSet params = AdaptationParamsMapper::GetParams(adaptation.adaptation);
    for (const auto& [name, value] : SplitParams(adaptationParamsRaw)) {
        const auto key = ParamKey::Find(params, name);
        if (!key) {
            throw FormatException(fmt::format("Unknown/unsupported adaptation parameter {} for adaptation {} (level "
                                              "{}, module {}, template {}, line {}",
                                              name, adaptation.adaptation, level.FullName(),
                                              level.moduleSettings().gameModule, level.settings->Name, lineNumber));
        }
        adaptation.AddAdaptationParam(*key, ParseType(value, AdaptationParamsMapper::GetExpectedType(*key)));
    }
}

}
