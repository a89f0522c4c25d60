/*
 * Gives scene objects an ID within their map, writes them to byte records and rebuilds them from
 * those. Saving runs from Serialize through SaveData to the script entries. Loading reads a whole
 * SaveableBody before applying it, so a damaged record throws before an existing object changes.
 * Applying is staged: LoadData sets the flags and world placement and keeps the rest,
 * ApplyChildLocalTransform needs the object under its parent, and LoadSaveableScripts hands out
 * the kept script bytes last. An object made during play also stores a template path, from which
 * LoadObject clones it again unless a dynamic object with its ID still lives.
 */
#include "adventuremap/MapObjects.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/MapSerialization.h"
#include "core/run/Game.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "shell/settings/GameSettings.h"

#include <set>

namespace WendraGame {

WENDRA_COMPONENT(IdentifiableMapObject);
WENDRA_COMPONENT(SaveableMapObject);
WENDRA_COMPONENT(DynamicMapObject);

namespace {

namespace MS = MapSerialization;

// A newer version only logs; the caller goes on reading with the layout known here.
void WarnIfNewer(int version, int known, std::string_view what) {
    if (version > known) Log::Warning("Loading newer data version ({}), may not work..", what);
}

}

void IdentifiableMapObject::Describe(Description<IdentifiableMapObject>& d) {
    d.Field("mapObjectID", &IdentifiableMapObject::mapObjectID);
}

void IdentifiableMapObject::OnCreate() {
    // A map already set means the object is registered, so it is not entered a second time.
    if (!parentMap) RegisterToMap();
}

void IdentifiableMapObject::OnDestroy() {
    if (parentMap) UnregisterFromMap();
}

// The entry's kind comes from the virtual mapObjectType(), so a derived object registers as its
// own kind. That works because registration runs from OnCreate and not from a constructor.
void IdentifiableMapObject::RegisterToMap() {
    AdventureMap* map = AdventureMap::Instance();
    if (map)
        map->RegisterMapObject(*this, mapObjectID, {mapObjectType(), Ref<IdentifiableMapObject>(this)});
    else
        Log::Error("Didn't find adventure map for scene {}",
                   sceneObject->GetScene() ? sceneObject->GetScene()->name : "");
    // Without a map this stays null, and OnDestroy then has nothing to unregister from.
    parentMap = map;
}

// Only the link back to the map is cleared; the map's registry is not touched here.
void IdentifiableMapObject::UnregisterFromMap() {
    parentMap = {};
}

void SaveableScript::Describe(Description<SaveableScript>& d) {
    d.Field("scriptSaveID", &SaveableScript::scriptSaveID);
}

// Must read in exactly the order in which SaveData writes, because the fields carry no tags. For a
// stationary object under parent 7 the body is the two flags, the ID 7 and the script data, with
// no placement at all; a movable one under the same parent has world position, rotation and scale
// before the ID, and local position and rotation after it.
SaveableBody SaveableBody::Read(ByteReader& reader) {
    SaveableBody body;
    body.active = reader.ReadBool();
    body.stationary = reader.ReadBool();
    if (!body.stationary) {
        body.position = MS::ReadVector3(reader);
        body.rotation = MS::ReadQuaternion(reader);
        body.scale = MS::ReadVector3(reader);
    }
    body.parentMapObjectID = reader.ReadInt32();
    if (body.parentMapObjectID != 0 && !body.stationary) {
        body.localPos = MS::ReadVector3(reader);
        body.localRot = MS::ReadQuaternion(reader);
    }
    body.scriptData = MS::ReadBytesOrNull(reader);
    // The entries are walked now, so that script data that ends early fails the record before anything is applied.
    if (body.scriptData) ReadScriptEntries(*body.scriptData);
    return body;
}

// Layout: a 16-bit count, then for each entry an ID string, a length and that many bytes. With a
// count of 2 and lengths 0 and 5, the first entry gets an empty span and the second a span of 5
// bytes. The spans view the bytes passed in, which must outlive the result.
std::vector<std::pair<std::string, ByteSpan>> SaveableBody::ReadScriptEntries(ByteSpan bytes) {
    std::vector<std::pair<std::string, ByteSpan>> entries;
    if (bytes.empty()) return entries;
    ByteReader reader(bytes);
    const int count = reader.ReadUInt16();
    for (int i = 0; i < count; ++i) {
        std::string id = reader.ReadString();
        const int32_t length = MS::ReadLength(reader);
        entries.emplace_back(std::move(id), length > 0 ? reader.ReadSpan(length) : ByteSpan());
    }
    return entries;
}

void SaveableMapObject::Describe(Description<SaveableMapObject>& d) {
    d.Base<IdentifiableMapObject>();
    d.Field("isStationary", &SaveableMapObject::isStationary);
}

Bytes SaveableMapObject::Serialize() {
    ByteWriter writer;
    writer.WriteByte(SAVEABLE_OBJ_VERSION);
    writer.WriteInt32(mapObjectID);
    SaveData(writer);
    return std::move(writer.bytes);
}

// The ID is held back until the body has been read, so a record that throws leaves the object with
// its old ID and state.
void SaveableMapObject::Deserialize(ByteSpan bytes) {
    ByteReader reader(bytes);
    WarnIfNewer(reader.ReadByte(), SAVEABLE_OBJ_VERSION, "SaveableMapObject");
    const int32_t id = reader.ReadInt32();
    const SaveableBody body = SaveableBody::Read(reader);
    mapObjectID = id;
    LoadData(body);
}

// Any change to the fields or their conditions has to be made in SaveableBody::Read as well. The
// world placement lets an object be placed before its parent is known; the local one restores its
// exact place under that parent afterwards.
void SaveableMapObject::SaveData(ByteWriter& writer) {
    writer.WriteBool(sceneObject->ActiveSelf());
    writer.WriteBool(isStationary);
    if (!isStationary) {
        MS::WriteVector3(writer, transform->Position());
        MS::WriteQuaternion(writer, transform->Rotation());
        MS::WriteVector3(writer, transform->LocalScale());
    }
    // Only the direct parent counts. If it is an ordinary scene object, or there is none, 0 is
    // written, which stands for no parent and drops the local placement from the record.
    const Ref<SceneObject> parent = sceneObject->Parent();
    const Ref<IdentifiableMapObject> parentObject = parent ? parent->GetComponent<IdentifiableMapObject>() : nullptr;
    const int32_t parentID = parentObject ? parentObject->mapObjectID : 0;
    writer.WriteInt32(parentID);
    if (parentID != 0 && !isStationary) {
        MS::WriteVector3(writer, transform->LocalPosition());
        MS::WriteQuaternion(writer, transform->LocalRotation());
    }
    MS::WriteBytesOrZero(writer, SaveAdditionalScriptData());
}

// Parent ID, local placement and script bytes are only stored here, since the parent and the
// objects that scripts may refer to need not exist yet while records are still being loaded.
void SaveableMapObject::LoadData(const SaveableBody& body) {
    sceneObject->SetActive(body.active);
    isStationary = body.stationary;
    if (!isStationary) {
        transform->SetPosition(body.position);
        transform->SetRotation(body.rotation);
        transform->SetLocalScale(body.scale);
    }
    parentMapObjectID = body.parentMapObjectID;
    localPos = body.localPos;
    localRot = body.localRot;
    extraScriptDataBytes = body.scriptData;
}

// The values are relative to the parent, so the object must already have been put under it.
void SaveableMapObject::ApplyChildLocalTransform() {
    if (parentMapObjectID == 0) return;
    transform->SetLocalPosition(localPos);
    transform->SetLocalRotation(localRot);
}

// The bytes are dropped once used, so a second call does nothing until LoadData has stored new
// ones.
void SaveableMapObject::LoadSaveableScripts() {
    if (extraScriptDataBytes) LoadAdditionalScriptData(*extraScriptDataBytes);
    extraScriptDataBytes.reset();
}

// Walks depth first, an object's own scripts before those of its children. A std::function is used
// because the lambda has to call itself.
std::vector<Ref<SaveableScript>> SaveableMapObject::GetSaveAbleComponents() const {
    std::vector<Ref<SaveableScript>> scripts;
    const std::function<void(const Ref<SceneObject>&)> collect = [&](const Ref<SceneObject>& object) {
        for (const Ref<SaveableScript>& script : object->GetComponents<SaveableScript>())
            scripts.push_back(script);
        for (const Ref<SceneObject>& child : object->Children()) {
            const Ref<SaveableMapObject> own = child->GetComponent<SaveableMapObject>();
            // The child saves its own scripts; collecting them here too would store them in two
            // records.
            if (own && own.Get() != this) continue;
            collect(child);
        }
    };
    collect(sceneObject);
    return scripts;
}

// The count stands ahead of the entries, so the saving scripts are counted in a first pass.
// NeedsToSave is asked again in the loop and must give the same answer both times, or the count
// would not match the entries. When no script saves, nothing is returned and SaveData writes a
// length of 0.
std::optional<Bytes> SaveableMapObject::SaveAdditionalScriptData() {
    const std::vector<Ref<SaveableScript>> scripts = GetSaveAbleComponents();
    const auto saving = std::ranges::count_if(scripts, [](const auto& script) { return script->NeedsToSave(); });
    if (saving == 0) return std::nullopt;
    ByteWriter writer;
    writer.WriteUInt16(static_cast<uint16_t>(saving));
    std::set<std::string> written;
    for (const Ref<SaveableScript>& script : scripts) {
        if (!script->NeedsToSave()) continue;
        std::optional<Bytes> bytes;
        try {
            bytes = script->SerializeBytes();
        } catch (const std::exception& exception) {
            Log::Error("Error while serializing script '{}': {}", script->scriptSaveID, exception.what());
            // Rethrown so that the save fails, rather than leaving a record that silently lacks
            // this script's state.
            throw;
        }
        writer.WriteString(script->scriptSaveID);
        // A repeated ID is reported but its entry is still written, which keeps the count right.
        // On loading, both entries would go to the first script with that ID.
        if (!written.insert(script->scriptSaveID).second)
            Log::Error("Duplicate saveable script id ({}) in object {}", script->scriptSaveID, sceneObject->name);
        MS::WriteBytesOrZero(writer, bytes && !bytes->empty() ? bytes : std::nullopt);
    }
    return std::move(writer.bytes);
}

// Entries are matched by scriptSaveID and not by position, so scripts may be reordered or added
// without upsetting older records.
void SaveableMapObject::LoadAdditionalScriptData(ByteSpan bytes) {
    const std::vector<Ref<SaveableScript>> scripts = GetSaveAbleComponents();
    if (bytes.empty() || scripts.empty()) return;
    for (const auto& [id, data] : SaveableBody::ReadScriptEntries(bytes)) {
        // A script that saved nothing is not called and keeps the state it has.
        if (data.empty()) continue;
        const auto script = std::ranges::find_if(scripts, [&](const auto& each) { return each->scriptSaveID == id; });
        if (script == scripts.end()) {
            if (Game::IsDebugBuild)
                Log::Warning("Could not find saveable script with ID '{}', while deserializing {}", id,
                             sceneObject->name);
            continue;
        }
        // By now every object of the record has its place: a script that cannot read its own bytes keeps its state
        // as authored rather than leaving the rest of the map half loaded.
        try {
            (*script)->DeserializeBytes(data);
        } catch (const std::exception& exception) {
            Log::Error("Failed to load saveable script '{}' of {}: {}", id, sceneObject->name, exception.what());
        }
    }
}

void DynamicMapObject::Describe(Description<DynamicMapObject>& d) {
    d.Base<SaveableMapObject>();
    d.Field("templatePath", &DynamicMapObject::templatePath);
}

// Two version bytes, one for the dynamic part and one for the shared body, then the template path
// ahead of the ID. CheckRecord and LoadObject read the same order.
Bytes DynamicMapObject::Serialize() {
    ByteWriter writer;
    writer.WriteByte(DYNAMIC_OBJ_VERSION);
    writer.WriteByte(SAVEABLE_OBJ_VERSION);
    writer.WriteString(templatePath);
    writer.WriteInt32(mapObjectID);
    SaveData(writer);
    return std::move(writer.bytes);
}

// A dynamic object's record has a different head from the one the base class reads, and the object
// it describes may first have to be made.
void DynamicMapObject::Deserialize(ByteSpan) {
    throw InvalidOperationException("Use DynamicMapObject.LoadObject() to deserialize!");
}

// The values are dropped; reading them is the test, as the reader or the body throws when
// something is wrong.
void DynamicMapObject::CheckRecord(ByteSpan bytes) {
    ByteReader reader(bytes);
    reader.ReadByte();
    reader.ReadByte();
    reader.ReadString();
    reader.ReadInt32();
    SaveableBody::Read(reader);
}

// The path must not be empty when the map has dynamic assets, because GetAsset throws on an empty
// ID; both callers here check that first.
Ref<SceneObject> DynamicMapObject::FindTemplate(const std::string& templatePath, const AdventureMap* map) {
    if (map && map->dynamicMapAssets)
        if (Ref<SceneObject> listed = map->dynamicMapAssets->GetAsset(templatePath)) return listed;
    // Only a template of the resource index; the path never reaches the file system as it stands.
    if (!Resources::Find(templatePath, "yaml")) return {};
    return Resources::LoadTemplate(templatePath);
}

// The asset ID is looked up from the original, before an override can replace it, so the saved
// path names the listed asset and not its replacement. A path already set on the template's own
// component is kept. If neither gives a path, the copy is still returned, but a record of it could
// not be loaded again.
Ref<SceneObject> DynamicMapObject::InstantiateTemplate(Ref<SceneObject> original, AdventureMap* map) {
    const std::string assetID = map && map->dynamicMapAssets ? map->dynamicMapAssets->GetAssetID(original) : "";
    const Ref<SceneObject> copy = DynamicMapAssets::InstantiateDynamicTemplate(original, assetID, map);
    Ref<DynamicMapObject> dynamic = copy->GetOrAddComponent<DynamicMapObject>();
    if (dynamic->templatePath.empty()) dynamic->templatePath = assetID;
    if (dynamic->templatePath.empty())
        Log::Error("The template {} must be listed in the map's dynamic assets, or be a resource named on its "
                   "DynamicMapObject, so that the saved map can make it again",
                   original->name);
    return copy;
}

Ref<SceneObject> DynamicMapObject::Instantiate(const std::string& templateAssetPath, AdventureMap* map) {
    const Ref<SceneObject> original = templateAssetPath.empty() ? nullptr : FindTemplate(templateAssetPath, map);
    if (!original) {
        Log::Error("No template {} to make a dynamic object from", templateAssetPath);
        return {};
    }
    const Ref<SceneObject> copy = Clone(original);
    // Overwrites any path the template carried, so the record names the asset that was asked for.
    copy->GetOrAddComponent<DynamicMapObject>()->templatePath = templateAssetPath;
    return copy;
}

// The template itself is switched off for the cloning, so each way out, the two throwing ones
// included, must restore its flag; otherwise later copies of it would start inactive.
Ref<SceneObject> DynamicMapObject::Instantiate(const Ref<SceneObject>& original, const DynamicMapObjectData& data,
                                               const Initializer& initializer) {
    // The copy is made inactive, so that it registers (under the ID that the initialiser gives it) only when it wakes.
    const bool templateActive = original->ActiveSelf();
    original->SetActive(false);
    const Ref<SceneObject> copy = Clone(original);
    if (!copy) {
        original->SetActive(templateActive);
        throw InvalidOperationException(fmt::format("Could not make a copy of {}", original->name));
    }
    bool active = templateActive;
    if (initializer) {
        try {
            initializer(*copy->GetOrAddComponent<DynamicMapObject>(), data);
        } catch (...) {
            original->SetActive(templateActive);
            // A copy whose saved state could not be read is removed at once, so that no half set
            // up object stays in the scene.
            DestroyNow(copy);
            throw;
        }
        // The initialiser may have set the saved flag through LoadData, so the final state is
        // taken from the copy.
        active = copy->ActiveSelf();
    }
    original->SetActive(templateActive);
    // The template's flag is applied before the final one so that a copy saved as inactive still
    // wakes once and registers. With an active template and a saved flag of false, it goes on and
    // then off again.
    copy->SetActive(templateActive);
    copy->SetActive(active);
    return copy;
}

// The ID has to be set before LoadData, which may activate the object and so register it under
// whatever ID it then has. The reader must stand at the start of the body.
void DynamicMapObject::InitDynamicObject(DynamicMapObject& object, const DynamicMapObjectData& data) {
    object.templatePath = data.templateAssetPath;
    object.mapObjectID = data.mapObjectID;
    object.LoadData(SaveableBody::Read(*data.reader));
}

// The map is told by ID before the object goes, since OnDestroy only clears the link to it. An
// object without the component or without a map is simply destroyed.
void DynamicMapObject::DestroyDynamic(Ref<SceneObject> object) {
    if (!object) return;
    const Ref<DynamicMapObject> dynamic = object->GetComponent<DynamicMapObject>();
    if (dynamic && dynamic->ParentMap()) dynamic->ParentMap()->DeleteMapObject(dynamic->mapObjectID);
    Destroy(object);
}

Ref<DynamicMapObject> DynamicMapObject::LoadObject(ByteSpan bytes, AdventureMap* map) {
    ByteReader reader(bytes);
    const uint8_t version = reader.ReadByte();
    WarnIfNewer(version, DYNAMIC_OBJ_VERSION, "DynamicMapObject");
    const uint8_t baseVersion = reader.ReadByte();
    WarnIfNewer(baseVersion, SAVEABLE_OBJ_VERSION, "SaveableMapObject");
    return CreateDynamicObject(reader, version, baseVersion, map);
}

// A dynamic object that already holds the ID is updated in place and not cloned, even when its
// template path differs, which is only logged. If the ID belongs to another kind of object, or
// there is no map, a new copy is made.
Ref<DynamicMapObject> DynamicMapObject::CreateDynamicObject(ByteReader& reader, uint8_t, uint8_t baseVersion,
                                                            AdventureMap* map) {
    DynamicMapObjectData data{.baseVersion = baseVersion, .reader = &reader};
    data.templateAssetPath = reader.ReadString();
    data.mapObjectID = reader.ReadInt32();
    if (map) {
        const Ref<IdentifiableMapObject> existing = map->FindMapObjectByID(data.mapObjectID);
        if (const Ref<DynamicMapObject> survivor = existing.As<DynamicMapObject>()) {
            if (survivor->templatePath != data.templateAssetPath)
                Log::Warning("Dynamic object {} was made from {}, the record names {}", data.mapObjectID,
                             survivor->templatePath, data.templateAssetPath);
            survivor->LoadData(SaveableBody::Read(reader));
            return survivor;
        }
    }
    // Checked before FindTemplate so that the error can name the object.
    if (data.templateAssetPath.empty())
        throw ArgumentException(fmt::format("Dynamic object {} has no template path", data.mapObjectID));
    const Ref<SceneObject> original = FindTemplate(data.templateAssetPath, map);
    if (!original) throw IOException(fmt::format("No template {}", data.templateAssetPath));
    return Instantiate(original, data, InitDynamicObject)->GetComponent<DynamicMapObject>();
}

void DynamicMapAsset::Describe(Description<DynamicMapAsset>& d) {
    d.Field("assetID", &DynamicMapAsset::assetID);
    d.Field("assetTemplate", &DynamicMapAsset::assetTemplate);
}

void DynamicMapAssets::Describe(Description<DynamicMapAssets>& d) {
    d.Field("assets", &DynamicMapAssets::assets);
}

// A replacement whose resource is missing is logged and counts as none, so the callers fall back
// to the map's own template.
Ref<SceneObject> DynamicMapAssets::CheckTemplateOverride(const std::string& templateID) {
    const auto& overrides = GameSettings::adventureMapSettings.PrefabOverride;
    const auto found = overrides.find(templateID);
    if (found == overrides.end()) return {};
    if (!Resources::Find(found->second, "yaml")) {
        Log::Error("Could not load override resource: {} maps to missing resource {}", templateID, found->second);
        return {};
    }
    return Resources::LoadTemplate(found->second);
}

// Without an ID no replacement can be looked up, and the original itself is copied.
Ref<SceneObject> DynamicMapAssets::InstantiateDynamicTemplate(const Ref<SceneObject>& original,
                                                              const std::string& templateID, AdventureMap*) {
    const Ref<SceneObject> overridden = templateID.empty() ? nullptr : CheckTemplateOverride(templateID);
    return Clone(overridden ? overridden : original);
}

// Overrides are consulted only when the list has entries, but then before the list is searched, so
// an override can answer for an ID that is not listed. If two entries share an ID, the first one
// wins.
Ref<SceneObject> DynamicMapAssets::GetAsset(const std::string& assetID) const {
    if (assetID.empty()) throw ArgumentException("assetID: Cannot be empty/null!");
    if (assets.empty()) return {};
    if (Ref<SceneObject> overridden = CheckTemplateOverride(assetID)) return overridden;
    for (const DynamicMapAsset& asset : assets)
        if (asset.assetID == assetID) return asset.assetTemplate;
    return {};
}

// Compares the template reference itself and not its content, so a copy of a listed template is
// not recognised.
std::string DynamicMapAssets::GetAssetID(const Ref<SceneObject>& original) const {
    if (!original) throw ArgumentException("Asset can't be null!");
    for (const DynamicMapAsset& asset : assets)
        if (asset.assetTemplate == original) return asset.assetID;
    return "";
}

}
