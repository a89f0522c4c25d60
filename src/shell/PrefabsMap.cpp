/*
 * Fills a map from identifiers to template paths and loads templates through it, at once or after
 * a prefetch. Both Initialize methods end in Load, and both getters go through PathOf, which
 * rejects unknown identifiers. StartupCatalogues keeps a sorted list of read functions, which must
 * be registered before ReadAll runs them.
 */
#include "shell/PrefabsMap.h"

#include "core/files/FileOperations.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {

void PrefabsMap::Initialize(std::string_view resourceName) {
    Load(FileOperations::ReadTextLinesList(Resources::LoadText(resourceName).value_or(""), true));
}

void PrefabsMap::InitializeFromFile(const std::filesystem::path& file) {
    if (std::filesystem::exists(file)) return Load(FileOperations::ReadTextLines(file, true));
    Log::Info("{} does not exist", std::filesystem::absolute(file).string());
    prefabsMap.clear();
}

void PrefabsMap::Load(const std::vector<std::string>& lines) {
    prefabsMap.clear();
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = Text::Split(line, '|');
        if (fields.size() < 2) throw FormatException(fmt::format("The catalogue line \"{}\" has no path", line));
        // A repeated identifier takes the later path: after "7|a" and "7|b", 7 leads to b. Fields
        // after the second are ignored.
        prefabsMap.insert_or_assign(Format::ParseInt(fields[0]), fields[1]);
    }
}

Ref<SceneObject> PrefabsMap::GetPrefab(int32_t prefabID) {
    return Resources::LoadTemplate(PathOf(prefabID));
}

void PrefabsMap::GetPrefabAsync(int32_t prefabID, GetPrefabAsyncCallback callback) {
    const std::string& path = PathOf(prefabID);
    // The lambda holds its own copy of the path, because the reference points into the map and a
    // new Load would invalidate it before the callback runs.
    Resources::Prefetch(Resources::Find(path, "yaml"), [path, callback] { callback(Resources::LoadTemplate(path)); });
}

int32_t PrefabsMap::FindResID(std::string_view resourcePath) const {
    for (const auto& [id, path] : prefabsMap) {
        if (path == resourcePath) return id;
    }
    return 0;
}

const std::string& PrefabsMap::PathOf(int32_t prefabID) const {
    if (!IDExists(prefabID)) throw ArgumentException(fmt::format("Prefab ID {} not mapped", prefabID));
    return prefabsMap.at(prefabID);
}

WENDRA_COMPONENT(MappedPrefab);

void MappedPrefab::Describe(Description<MappedPrefab>& d) {
    d.Field("prefabID", &MappedPrefab::prefabID);
}

namespace StartupCatalogues {
namespace {

struct Entry {
    int order;
    std::string_view name;
    void (*read)();
};

std::vector<Entry>& Entries() {
    // Created on first use, so that static initialisers in other files can register in whatever
    // order they run.
    static std::vector<Entry> entries;
    return entries;
}

}

bool Register(int order, std::string_view name, void (*read)()) {
    std::vector<Entry>& entries = Entries();
    // Equal orders keep their order of registration: a second entry with order 1 goes behind the
    // first and before one with order 3.
    entries.insert(std::ranges::upper_bound(entries, order, {}, &Entry::order), {order, name, read});
    return true;
}

std::vector<std::string_view> Names() {
    std::vector<std::string_view> names;
    for (const Entry& entry : Entries())
        names.push_back(entry.name);
    return names;
}

void ReadAll() {
    for (const Entry& entry : Entries())
        entry.read();
}

}

}
