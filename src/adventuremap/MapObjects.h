#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class AdventureMap;
class SceneObject;

WENDRA_ENUM(MapObjectType, uint8_t, Deleted = 0, Identifiable = 1, Saveable = 2, Dynamic = 3, DeletedInEditor = 255);

class IdentifiableMapObject;

/// One entry of a map's registry. A deleted scene object keeps an entry with no object, so that its removal is saved.
struct IdentifiableObjectInfo {
    MapObjectType mapObjectType = MapObjectType::Identifiable;
    Ref<IdentifiableMapObject> identifiableObject;

    bool IsDynamic() const { return static_cast<int>(mapObjectType) > 2; }
};

/// Gives its object an identity within its map: it registers with the map when first made active.
class IdentifiableMapObject : public Component {
public:
    static void Describe(Description<IdentifiableMapObject>& d);

    virtual MapObjectType mapObjectType() const { return MapObjectType::Identifiable; }
    virtual void RegisterToMap();
    virtual void UnregisterFromMap();
    const Ref<AdventureMap>& ParentMap() const { return parentMap; }

    /// Authored with the scene; the map gives out a new one when it is 0 or taken, and a loaded record sets it.
    int32_t mapObjectID = 0;

protected:
    /// Registers with the map that is loaded now.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<AdventureMap> parentMap;
};

/// A map behaviour told when its map's content has been saved, and when it has been loaded.
class IAdventureMapCallback {
public:
    virtual ~IAdventureMapCallback() = default;
    virtual void OnMapSaved() = 0;
    virtual void OnMapLoaded() = 0;
};

/// A map behaviour whose state goes into its map object's record under `scriptSaveID`.
class SaveableScript : public Component {
public:
    static void Describe(Description<SaveableScript>& d);

    virtual bool NeedsToSave() const { return true; }
    /// Nothing, or empty bytes, saves an entry of length 0.
    virtual std::optional<Bytes> SerializeBytes() = 0;
    virtual void DeserializeBytes(ByteSpan bytes) = 0;

    std::string scriptSaveID;
};

/// The saved place, state and script data of a map object, read before anything of it is applied.
struct SaveableBody {
    bool active = true;
    bool stationary = false;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    int32_t parentMapObjectID = 0;
    Vec3 localPos{0};
    Quat localRot{1, 0, 0, 0};
    std::optional<Bytes> scriptData;

    /// Throws where the record is damaged, script data that ends early included.
    static SaveableBody Read(ByteReader& reader);
    /// The script ID and bytes of each entry of an object's script data; an entry of length 0 has no bytes.
    static std::vector<std::pair<std::string, ByteSpan>> ReadScriptEntries(ByteSpan bytes);
};

/// A scene object of the map whose active flag, place and scripts are saved with the map's content.
class SaveableMapObject : public IdentifiableMapObject {
public:
    static constexpr uint8_t SAVEABLE_OBJ_VERSION = 1;

    static void Describe(Description<SaveableMapObject>& d);

    MapObjectType mapObjectType() const override { return MapObjectType::Saveable; }
    virtual Bytes Serialize();
    virtual void Deserialize(ByteSpan bytes);
    /// Writes fields from the active flag on.
    void SaveData(ByteWriter& writer);
    void LoadData(const SaveableBody& body);
    void ApplyChildLocalTransform();
    void LoadSaveableScripts();
    /// The scripts on its object and below it, leaving out the subtrees of other saveable objects.
    std::vector<Ref<SaveableScript>> GetSaveAbleComponents() const;
    int32_t ParentMapObjectID() const { return parentMapObjectID; }

    bool isStationary = false;

private:
    std::optional<Bytes> SaveAdditionalScriptData();
    void LoadAdditionalScriptData(ByteSpan bytes);

    int32_t parentMapObjectID = 0;
    Vec3 localPos{0};
    Quat localRot{1, 0, 0, 0};
    std::optional<Bytes> extraScriptDataBytes;
};

class DynamicMapObject;

/// What the initialiser of a dynamic object being made again reads it from: its ID and template, and the reader
/// standing at the start of its body.
struct DynamicMapObjectData {
    int32_t mapObjectID = 0;
    uint8_t baseVersion = 0;
    std::string templateAssetPath;
    ByteReader* reader = nullptr;
};

/// An object made from a template during play, which the saved content makes again from `templatePath`.
class DynamicMapObject : public SaveableMapObject {
public:
    static constexpr uint8_t DYNAMIC_OBJ_VERSION = 1;

    using Initializer = std::function<void(DynamicMapObject&, const DynamicMapObjectData&)>;

    static void Describe(Description<DynamicMapObject>& d);

    MapObjectType mapObjectType() const override { return MapObjectType::Dynamic; }
    Bytes Serialize() override;
    /// Loading goes through LoadObject.
    void Deserialize(ByteSpan bytes) override;

    /// A copy of the template made during play, to be saved and made again.
    static Ref<SceneObject> InstantiateTemplate(Ref<SceneObject> original, AdventureMap* map);
    /// A copy of the map's template of that asset ID (or of the resource of that name), made from that path.
    static Ref<SceneObject> Instantiate(const std::string& templateAssetPath, AdventureMap* map);
    /// An inactive copy of the template, given its saved state by the initialiser before it wakes, so that it
    /// registers under its saved ID.
    static Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const DynamicMapObjectData& data,
                                        const Initializer& initializer);
    static void DestroyDynamic(Ref<SceneObject> object);
    /// Makes the object of the record again, or brings the one that survived up to date.
    static Ref<DynamicMapObject> LoadObject(ByteSpan bytes, AdventureMap* map);
    /// LoadObject after the two version bytes.
    static Ref<DynamicMapObject> CreateDynamicObject(ByteReader& reader, uint8_t version, uint8_t baseVersion,
                                                     AdventureMap* map);
    /// The initialiser of a loaded object: its template, its ID and its saved body.
    static void InitDynamicObject(DynamicMapObject& object, const DynamicMapObjectData& data);
    /// Reads a record through without touching the scene; throws where it is damaged.
    static void CheckRecord(ByteSpan bytes);
    /// The map's own template of that asset ID, else the template of that name in the resources; never a file.
    static Ref<SceneObject> FindTemplate(const std::string& templatePath, const AdventureMap* map);

    std::string templatePath;
};

/// A template that a map makes objects from during play, and its asset ID.
struct DynamicMapAsset {
    static void Describe(Description<DynamicMapAsset>& d);

    std::string assetID;
    Ref<SceneObject> assetTemplate;
};

/// The templates that a map makes objects from during play, by asset ID.
struct DynamicMapAssets {
    static void Describe(Description<DynamicMapAssets>& d);

    /// The edition's replacement for the template of that ID, when it names one that loads.
    static Ref<SceneObject> CheckTemplateOverride(const std::string& templateID);
    /// A copy of the edition's replacement for the ID when there is one, else of the template.
    static Ref<SceneObject> InstantiateDynamicTemplate(const Ref<SceneObject>& original, const std::string& templateID,
                                                       AdventureMap* map);

    /// An empty ID throws.
    Ref<SceneObject> GetAsset(const std::string& assetID) const;
    /// Empty when the template is not listed.
    std::string GetAssetID(const Ref<SceneObject>& original) const;

    std::vector<DynamicMapAsset> assets;
};

}
