/*
 * Stores module and adaptation parameters, keeps the shared cache of template trees, and checks a
 * level's item count against its game's limit. Both parameter lists are written through Store,
 * which keeps one entry per key, but module parameters are read by exact key and adaptation
 * parameters by name. GetAddTemplate answers from the cache and turns to LevelTemplates on a miss;
 * AddTemplate is what enters a tree into the cache.
 */
#include "content/LevelSettings.h"

#include "content/params/ModuleParams.h"
#include "content/templates/LevelTemplates.h"
#include "engine/base/Log.h"
#include "player/logs/LogEventParameter.h"

#include <map>
#include <set>

namespace WendraGame {

namespace {

// A map keeps its entries in place as others are added, so references handed out stay valid until
// ClearTemplates. The transparent comparator allows lookup by string_view without building a
// string.
std::map<std::string, LevelSettings, std::less<>> settingTemplates;

void Store(std::vector<Param>& params, ParamKey key, ParamValue value) {
    const auto existing = std::ranges::find(params, key, &Param::key);
    if (existing != params.end()) {
        // Overwriting in place keeps the parameter's position in the list.
        existing->value = std::move(value);
    } else {
        params.push_back({key, std::move(value)});
    }
}

}

void LevelSettings::ModuleSettings::AddModuleParam(ParamKey key, ParamValue value) {
    if (value.IsNull()) {
        Log::Error("Invalid module param {} : ", key.Name());
        return;
    }
    // Two keys differ only in the spelling of "Feedback". Values for either are stored under one,
    // so readers need to ask for that one only.
    if (key == BaseModuleParams::TrialCorrectFeedBack) key = BaseModuleParams::TrialCorrectFeedback;
    Store(moduleParams, key, std::move(value));
}

const ParamValue* LevelSettings::ModuleSettings::Find(ParamKey key) const {
    const auto found = std::ranges::find(moduleParams, key, &Param::key);
    return found == moduleParams.end() ? nullptr : &found->value;
}

bool LevelSettings::AdaptationSettings::HasSetting(ParamKey key) const {
    return std::ranges::find(adaptationParams, key, &Param::key) != adaptationParams.end();
}

void LevelSettings::AdaptationSettings::AddAdaptationParam(ParamKey key, ParamValue value) {
    if (value.IsNull()) {
        Log::Error("Invalid adaptation param {} : ", key.Name());
        return;
    }
    // Reading goes by name and takes the first match, so an older key of the same name would hide
    // the new value. An entry with the same key is left for Store to overwrite.
    std::erase_if(adaptationParams, [&](const Param& old) { return old.key != key && old.key.Name() == key.Name(); });
    Store(adaptationParams, key, std::move(value));
}

std::optional<ParamKey> LevelSettings::AdaptationSettings::FindKey(std::string_view name) const {
    for (const Param& param : adaptationParams) {
        if (param.key.Name() == name) return param.key;
    }
    return std::nullopt;
}

const ParamValue* LevelSettings::AdaptationSettings::Find(std::string_view name) const {
    for (const Param& param : adaptationParams) {
        if (param.key.Name() == name) return &param.value;
    }
    return nullptr;
}

std::vector<LogEventParameter> LevelSettings::AdaptationSettings::GetLoggableAdaptationParams() const {
    std::vector<LogEventParameter> parameters;
    for (const Param& param : adaptationParams) {
        parameters.push_back({std::string(param.key.Name()), param.value.ToString()});
    }
    return parameters;
}

void LevelSettings::AdaptationSettings::VerifyAdaptationParamNames(std::string_view levelName) const {
    std::set<std::string_view> names;
    for (const Param& param : adaptationParams) {
        if (names.insert(param.key.Name()).second) continue;
        Log::Warning(
            "Adaptation params for <color=lightblue>#{}</color> already contains <color=lightblue>'{}'"
            "</color>! They're of different enum, but same name. This may cause problems if the values differ!",
            levelName, param.key.Name());
    }
}

LevelSettings::LevelSettings(std::string name) : Name(std::move(name)) {
    if (Name.empty()) throw ArgumentException("Invalid template name.");
}

const LevelSettings& LevelSettings::GetAddTemplate(std::string_view templateName) {
    const auto cached = settingTemplates.find(templateName);
    return cached != settingTemplates.end() ? cached->second : LevelTemplates::AddTemplate(templateName);
}

const LevelSettings& LevelSettings::AddTemplate(LevelSettings settings) {
    // Copied first, because `settings` is moved from on the next line while the name still serves
    // as key and in the error text.
    const std::string name = settings.Name;
    // An existing entry is not overwritten; a duplicate name leaves the stored tree as it was and
    // throws.
    const auto [entry, added] = settingTemplates.try_emplace(name, std::move(settings));
    if (!added) throw ArgumentException(fmt::format("Template {} already exists.", name));
    return entry->second;
}

void LevelSettings::ClearTemplates() {
    // Ends the life of every cached tree, so references from GetAddTemplate or AddTemplate must
    // not be used afterwards.
    settingTemplates.clear();
}

void LevelSettings::CheckMaxItems() const {
    // Widened before multiplying so that large values can't overflow an int. With the default
    // limit of 21, 2 copies of 8 items make 16 and pass, while 3 copies make 24 and warn.
    const int64_t items = int64_t{adaptationSettings.itemCountMultiplier} * adaptationSettings.maxItems;
    if (moduleSettings.maxItemsOnScreen >= items) return;
    Log::Warning("{} cannot handle {} * {} items on the screen (max {}), adaptationSettings.maxItems or "
                 "adaptationSettings.itemMultiplier should be reduced.",
                 moduleSettings.gameModule, adaptationSettings.maxItems, adaptationSettings.itemCountMultiplier,
                 moduleSettings.maxItemsOnScreen);
}

// Never returns; the reference return type lets the call stand as a branch of the conditional in
// the access operators.
LevelSettings& OptionalLevelSettings::ThrowMissing() {
    throw NullReferenceException("The level has no settings.");
}

}
