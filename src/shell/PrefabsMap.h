#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace WendraGame {

/// The base of the catalogues: leads from the identifiers that player data stores to the templates they stand for.
/// It is read from lines of the form "id|path".
class PrefabsMap {
public:
    /// Gets an empty reference when there is no template at the path.
    using GetPrefabAsyncCallback = std::function<void(Ref<SceneObject>)>;

    virtual ~PrefabsMap() = default;

    /// From a text asset, or a file; when that does not exist the map is empty.
    void Initialize(std::string_view resourceName);
    void InitializeFromFile(const std::filesystem::path& file);

    /// Replaces the entries. Throws FormatException at a malformed line, and keeps the entries before it.
    virtual void Load(const std::vector<std::string>& lines);

    /// Both throw ArgumentException for an identifier that is not in the map.
    virtual Ref<SceneObject> GetPrefab(int32_t prefabID);
    /// Calls back on the main thread in a later frame, whatever scene is active by then.
    virtual void GetPrefabAsync(int32_t prefabID, GetPrefabAsyncCallback callback);

    bool IDExists(int32_t prefabID) const { return prefabsMap.contains(prefabID); }
    /// The first identifier with exactly that path, or 0.
    int32_t FindResID(std::string_view resourcePath) const;
    int Count() const { return static_cast<int>(prefabsMap.size()); }

    OrderedMap<int32_t, std::string> prefabsMap;

protected:
    const std::string& PathOf(int32_t prefabID) const;
};

/// The catalogues that start-up reads before anything asks for them. Most lie above the shell, so each puts itself on
/// this list from its own file.
namespace StartupCatalogues {

/// `order` places it among the others: the lower, the earlier. Returns true, for a static initialiser.
bool Register(int order, std::string_view name, void (*read)());
/// In the order they are read.
std::vector<std::string_view> Names();
void ReadAll();

}

/// On every template of a catalogue: the identifier it is listed under.
class MappedPrefab : public Component {
public:
    static void Describe(Description<MappedPrefab>& d);

    int32_t prefabID = 0;
};

}
