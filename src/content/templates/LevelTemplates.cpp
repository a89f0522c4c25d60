/*
 * Turns rows of YAML files into level settings: a row is a map of steps, and running it writes
 * each step into a LevelSettings tree in order. ReadRows gathers the rows once into a table that
 * TheRows then shares with every lookup. ApplyRow hands each entry to ApplyStep, which either
 * writes a value or goes on into another template, a kind's row or an edition's row. Steps act on
 * the tree as it stands by then, so the parameters of one kind of game can only be found after
 * that kind has been set.
 */
#include "content/templates/LevelTemplates.h"

#include "content/FreeStyleItemKnownChecker.h"
#include "content/params/ModuleParams.h"
#include "content/params/ParamsMappers.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "core/LaunchConfig.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/resources/DataNode.h"
#include "engine/resources/Resources.h"
#include "shell/settings/GameSettings.h"

#include <map>

namespace WendraGame {

namespace {

constexpr std::string_view YAML[] = {"yaml"};
/// A template may start from one that starts from another, but not in a circle.
constexpr int MOST_NESTED_TEMPLATES = 8;

/// The rows of every levels file: "levels.yaml" or "<name>.levels.yaml" anywhere under "games/".
struct Rows {
    // Rows are held by value because they outlive the file tree they were read from.
    std::map<IngameModule, DataNode> kinds;
    // std::less<> lets a string_view be looked up without building a std::string first.
    std::map<std::string, std::vector<IngameModule>, std::less<>> gameLists;
    std::map<std::string, DataNode, std::less<>> templates;
};

// The name is compared in lower case and without an extension: "Frog.Levels" becomes "frog.levels"
// and passes, while "mylevels" lacks the dot and does not.
bool IsLevelsFile(const ResourceFile& file) {
    const std::string name = Text::ToLower(file.Name());
    return name == "levels" || name.ends_with(".levels");
}

// The node serves to place the error. Fail must not return, since the line after it dereferences
// the optional.
IngameModule KindOf(const DataNode& node, std::string_view text) {
    const auto kind = ParseEnum<IngameModule>(text);
    if (!kind) node.Fail(fmt::format("{} is not a kind of game", text));
    return *kind;
}

std::vector<IngameModule> KindsOf(const DataNode& list) {
    std::vector<IngameModule> kinds;
    for (const DataNode& item : list.AsList())
        kinds.push_back(KindOf(item, item.AsString()));
    return kinds;
}

// emplace leaves an existing entry alone and reports false. A key repeated in another file is
// therefore an error too, and the order in which the files are listed cannot decide which row
// wins.
template <class Table>
void AddOnce(Table& table, auto key, auto value, const DataNode& node) {
    if (!table.emplace(key, value).second) node.Fail(fmt::format("{} is given twice", node.key));
}

void ReadFile(Rows& rows, const DataNode& file) {
    for (const DataNode& section : file.AsMap()) {
        for (const DataNode& row : section.AsMap()) {
            if (section.key == "kinds") {
                AddOnce(rows.kinds, KindOf(row, row.key), row, row);
            } else if (section.key == "gameLists") {
                AddOnce(rows.gameLists, row.key, KindsOf(row), row);
            } else if (section.key == "templates") {
                AddOnce(rows.templates, row.key, row, row);
            } else {
                section.Fail("is not kinds, gameLists or templates");
            }
        }
    }
}

Rows ReadRows() {
    Rows rows;
    for (const ResourceFile* file : Resources::List("games", YAML)) {
        if (IsLevelsFile(*file)) ReadFile(rows, file->ReadData());
    }
    return rows;
}

// The static is filled on the first call. If reading throws, nothing is kept and the next call
// reads again. Pointers and views into the table stay valid until static objects are destroyed at
// exit.
const Rows& TheRows() {
    static const Rows rows = ReadRows();
    return rows;
}

// The key's declared type decides how the text is parsed. An object has no text form, so its entry
// gives a name instead, and each use creates a new checker.
ParamValue ValueOf(ParamKey key, const DataNode& entry) {
    if (key.ValueType().kind != ParamType::Kind::Object) return ParseType(entry.AsString(), key.ValueType());
    if (entry.AsString() != "FreeStyleItemKnownChecker") entry.Fail("names no known checker");
    return ParamValue::Object(std::make_shared<FreeStyleItemKnownChecker>());
}

/// A parameter of the tree's kind of game, or one that every game understands.
void AddModuleParams(LevelSettings& settings, const DataNode& params) {
    auto& module = settings.moduleSettings;
    // Generic has no parameters of its own, which leaves it the shared ones. The kind is read from
    // the tree at this moment, so a "kind" step has to come before the "moduleParams" that belong
    // to it.
    const ParamSet own =
        module.gameModule == IngameModule::Generic ? ParamSet{} : ModuleParamsMapper::GetParams(module.gameModule);
    for (const DataNode& entry : params.AsMap()) {
        auto key = ParamKey::Find(own, entry.key);
        if (!key) key = ParamKey::Find(DeclaredParams(BaseModuleParams{}), entry.key);
        if (!key) entry.Fail(fmt::format("is not a parameter of {}", module.gameModule));
        module.AddModuleParam(*key, ValueOf(*key, entry));
    }
}

/// The key of an adaptation parameter: the one the tree already keeps under that name, else its adaptation's. An
/// edition may have chosen another adaptation by then, and adaptations read their parameters by name, so failing both
/// it is the first adaptation's that has the name.
std::optional<ParamKey> AdaptationKey(const LevelSettings::AdaptationSettings& adaptation, std::string_view name) {
    if (const auto key = adaptation.FindKey(name)) return key;
    const ParamSet own = adaptation.adaptation == AdaptationType::UNDEFINED
                             ? ParamSet{}
                             : AdaptationParamsMapper::GetParams(adaptation.adaptation);
    if (const auto key = ParamKey::Find(own, name)) return key;
    return AdaptationParamsMapper::FindAnyParam(name);
}

void AddAdaptationParams(LevelSettings& settings, const DataNode& params) {
    auto& adaptation = settings.adaptationSettings;
    for (const DataNode& entry : params.AsMap()) {
        const auto key = AdaptationKey(adaptation, entry.key);
        if (!key) entry.Fail("is not a parameter of any adaptation");
        adaptation.AddAdaptationParam(*key, ValueOf(*key, entry));
    }
}

/// A test pays this many coins where coins are the edition's usual reward, and nothing elsewhere.
void PayAssessmentCoins(LevelSettings& settings, const DataNode& coins) {
    auto& reward = settings.rewardSettings;
    switch (GameSettings::rewardSettings.defaultReward) {
    case RewardType::Coins:
    case RewardType::CollectCoins:
    case RewardType::ConstantCoins:
        reward.rewardType = RewardType::ConstantCoins;
        reward.rewardParameter = coins.AsString();
        break;
    // Only the type changes here; a reward parameter written by an earlier step stays in the tree.
    default: reward.rewardType = RewardType::None;
    }
}

// Declared ahead because rows, steps, editions and templates call one another.
void ApplyTemplate(LevelSettings& settings, const DataNode& name, int depth);
void ApplyRow(LevelSettings& settings, const DataNode& row, int depth);

/// Runs the rows of the running edition, if it has any.
void ApplyEditionRows(LevelSettings& settings, const DataNode& editions, int depth) {
    const GameID running = LaunchConfig::Instance().gameID;
    for (const DataNode& edition : editions.AsMap()) {
        const auto id = ParseEnum<GameID>(edition.key);
        // Names of editions that are not running are checked as well, so a misspelt one fails
        // everywhere. The depth is passed on unchanged because an edition's row is part of the row
        // around it, not a further template.
        if (!id) edition.Fail("is not an edition");
        if (*id == running) ApplyRow(settings, edition, depth);
    }
}

void ApplyField(LevelSettings& settings, const DataNode& field) {
    try {
        // The error of a bad value is raised again through the node, which ties it to the field.
        settings.ApplyOverrideSettings({{field.key, field.AsString()}});
    } catch (const Exception& error) {
        field.Fail(error.what());
    }
}

/// One step of a row. Steps run in the row's order, and a later one overwrites what an earlier one wrote.
void ApplyStep(LevelSettings& settings, const DataNode& step, int depth) {
    const std::string& key = step.key;
    if (key == "from") {
        ApplyTemplate(settings, step, depth + 1);
    } else if (key == "kind") {
        LevelSettingsExtensions::SetBaseSettings(settings, KindOf(step, step.AsString()));
    } else if (key == "edition") {
        // Leaving the step out is how a row says no, so false is refused instead of being ignored.
        if (!step.AsBool()) step.Fail("can only be true");
        LevelSettingsExtensions::SetGameSettings(settings, LaunchConfig::Instance().gameID);
    } else if (key == "editions") {
        ApplyEditionRows(settings, step, depth);
    } else if (key == "games") {
        const auto list = TheRows().gameLists.find(step.AsString());
        if (list == TheRows().gameLists.end()) step.Fail("names no list of games");
        settings.moduleSettings.possibleGameModules = list->second;
    } else if (key == "moduleParams") {
        AddModuleParams(settings, step);
    } else if (key == "adaptationParams") {
        AddAdaptationParams(settings, step);
    } else if (key == "assessmentCoins") {
        PayAssessmentCoins(settings, step);
    } else {
        // Any other key is taken as the name of a setting, so a new step must not share its name
        // with one.
        ApplyField(settings, step);
    }
}

void ApplyRow(LevelSettings& settings, const DataNode& row, int depth) {
    for (const DataNode& step : row.AsMap())
        ApplyStep(settings, step, depth);
}

// The depth stops a circle. The outermost row runs at 0 and its "from" at 1, so eight nested
// templates pass and the ninth, at 9, fails. A straight chain of nine is refused in the same way.
void ApplyTemplate(LevelSettings& settings, const DataNode& name, int depth) {
    if (depth > MOST_NESTED_TEMPLATES) name.Fail("starts a circle of templates");
    const auto found = TheRows().templates.find(name.AsString());
    if (found == TheRows().templates.end()) name.Fail("names no template");
    ApplyRow(settings, found->second, depth);
}

const DataNode* KindRow(IngameModule kind) {
    const auto found = TheRows().kinds.find(kind);
    return found == TheRows().kinds.end() ? nullptr : &found->second;
}

}

// The lookup comes before the first write. An error in a later step, however, leaves the writes of
// the steps before it in the tree.
void LevelTemplates::ApplyTemplateSettings(LevelSettings& settings, std::string_view templateName) {
    const auto found = TheRows().templates.find(templateName);
    if (found == TheRows().templates.end())
        throw ArgumentException(fmt::format("Template {} not defined", templateName));
    ApplyRow(settings, found->second, 0);
}

// The tree is complete before it is handed to the cache, so a template that throws halfway is not
// added.
const LevelSettings& LevelTemplates::AddTemplate(std::string_view templateName) {
    LevelSettings settings{std::string(templateName)};
    ApplyTemplateSettings(settings, templateName);
    return LevelSettings::AddTemplate(std::move(settings));
}

// The names come in the map's sorted order and are views of its keys, so they need no copying.
std::vector<std::string_view> LevelTemplates::GetTemplateNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, row] : TheRows().templates)
        names.push_back(name);
    return names;
}

void LevelSettingsExtensions::SetBaseSettings(LevelSettings& settings, IngameModule ingameModule) {
    const DataNode* row = KindRow(ingameModule);
    if (!row) throw ArgumentException(fmt::format("Module {} not supported", ingameModule));
    // An icon left by an earlier kind would otherwise survive when this row names none. The kind
    // is written before the row runs because "moduleParams" steps look it up.
    settings.levelIcon.clear();
    settings.moduleSettings.gameModule = ingameModule;
    ApplyRow(settings, *row, 0);
}

// Looks at the kind's own row without running it, so an icon that a "from" template would set is
// not seen. An unknown kind and a row without an icon both give an empty view.
std::string_view LevelSettingsExtensions::GetOverrideLevelIcon(IngameModule gameModule) {
    const DataNode* row = KindRow(gameModule);
    const DataNode* icon = row ? row->Find("levelIcon") : nullptr;
    return icon ? std::string_view(icon->AsString()) : std::string_view();
}

}
