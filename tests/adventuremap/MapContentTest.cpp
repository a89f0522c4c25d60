/*
 * Checks that the content of an adventure map survives a trip through the player's progress, and
 * that level nodes are spread along opened paths. Most tests change the scene, save, start the
 * same scene afresh with Load and then load the stored bytes into it; others build the bytes by
 * hand to reach damaged or unusual records. Tally carries a value through that trip and Listener
 * counts the map's notifications. Load has to come between saving and loading, since otherwise the
 * changed objects would still be in the scene and a load that did nothing would pass.
 */
#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/MapSerialization.h"
#include "engine/base/Exceptions.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "support/game/PlayerFixture.h"

#include <map>

namespace WendraGame {

/// A counter that map content keeps.
class Tally : public SaveableScript {
public:
    static void Describe(Description<Tally>& d) { d.Base<SaveableScript>(); }

    // A tally still at 0 asks for no saving, so a test that wants script data in the record must
    // first set a count.
    bool NeedsToSave() const override { return count > 0; }
    // Only the low byte is kept: 255 survives, while 256 would be stored as 0.
    std::optional<Bytes> SerializeBytes() override { return Bytes{static_cast<uint8_t>(count)}; }
    /// A count of 0xee stands for bytes that the script itself cannot read.
    void DeserializeBytes(ByteSpan bytes) override {
        // Throws before either field is touched, so a refused load leaves both count and loads as
        // they were. The first byte is read unchecked, so the data must hold at least one.
        if (bytes[0] == 0xee) throw IOException("Unable to read beyond the end of the stream.");
        count = bytes[0], ++loads;
    }

    int count = 0;
    // Goes up once per successful read, which lets a test tell a value read once from one read
    // twice.
    int loads = 0;
};
WENDRA_COMPONENT(Tally);

/// Counts what its map tells it of saving and loading.
class Listener : public Component, public IAdventureMapCallback {
public:
    static void Describe(Description<Listener>& d) {}

    void OnMapSaved() override { ++saved; }
    void OnMapLoaded() override {
        // Counted before the throw, so a listener that fails still shows that it was called.
        ++loaded;
        if (fails) throw Exception("Nothing to hear");
    }

    int saved = 0;
    int loaded = 0;
    bool fails = false;
};
WENDRA_COMPONENT(Listener);

namespace {

// Holds one authored scene and the map in it. The ID 7 is a movable chest, 8 a stationary gem
// inside it, 9 a stationary rock, and 5 a marker that has an ID but is not saveable. The lid has a
// script but no ID of its own, so its data belongs to the chest's record.
class MapContentTest : public PlayerFixture {
protected:
    MapContentTest() { Load(); }

    // Starts the scene as authored. Calling it again in a test plays the part of a restart: the
    // progress keeps its bytes, while references to objects of the earlier scene must not be used
    // any more and have to be looked up again.
    void Load() {
        harness.StartSceneText(R"(
- name: Map
  AdventureMap: {dynamicMapAssets: {assets: [{assetID: stone, assetTemplate: res:adventuremap/Stone}]}}
- {name: Marker, IdentifiableMapObject: {mapObjectID: 5}}
- name: Chest
  position: [1, 0, 2]
  SaveableMapObject: {mapObjectID: 7}
  Tally: {scriptSaveID: tally}
  Listener: {}
  children:
    - {name: Lid, Tally: {scriptSaveID: lid}}
    - {name: Gem, SaveableMapObject: {mapObjectID: 8, isStationary: true}, Tally: {scriptSaveID: tally}}
- {name: Rock, SaveableMapObject: {mapObjectID: 9, isStationary: true}}
)");
        map = AdventureMap::Instance();
        // Stored and the tests that plant bytes use this same key, so it must be set again on each
        // new map before anything is saved or loaded.
        map->SaveName = "1_Meadow";
    }

    Ref<Tally> TallyOf(std::string_view path) const { return harness.Find(path)->GetComponent<Tally>(); }
    Bytes Stored() const {
        return progress().GetFromDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_Meadow");
    }

    // Not owned; Load points it at the new scene's map.
    AdventureMap* map = nullptr;
};

TEST_F(MapContentTest, OnlyIdentifiableObjectsSaveTheHeaderAndADeletedOneItsTombstone) {
    // Destroying the chest takes the lid and the gem with it, yet the gem has its own ID and so
    // needs its own deletion below.
    DestroyNow(harness.Find("Chest"));
    map->DeleteMapObject(7);
    map->DeleteMapObject(8);
    DestroyNow(harness.Find("Rock"));
    map->DeleteMapObject(9);
    // Four different bytes make the byte order visible: 0x01020304 is stored as 04 03 02 01,
    // lowest byte first.
    map->startPortalID = 0x01020304;
    // The header, then an ID and the type 0 for each deleted object.
    const std::string tombstones = "0100"
                                   "04030201"
                                   "0700000000"
                                   "0800000000"
                                   "0900000000";
    map->SaveContent();
    EXPECT_EQ(ToHex(Stored()), tombstones);

    Load();
    EXPECT_TRUE(map->LoadContent());
    EXPECT_EQ(map->startPortalID, 0x01020304);
    EXPECT_THROW(harness.Find("Chest"), Exception);
    EXPECT_FALSE(map->FindMapObjectByID(9));
    EXPECT_TRUE(map->FindMapObjectByID(5));
    // Saving straight after loading must give the same bytes. If the loaded deletions were not
    // remembered, the second save would drop them and the authored objects would return at the
    // next load.
    map->SaveContent();
    EXPECT_EQ(ToHex(Stored()), tombstones);
}

TEST_F(MapContentTest, ASavedObjectComesBackWhereItWasWithItsScriptsAndItsStationaryChild) {
    harness.Find("Chest")->transform->SetPosition({4, 0.5f, -3});
    TallyOf("Chest")->count = 3;
    TallyOf("Chest/Lid")->count = 2;
    TallyOf("Chest/Gem")->count = 1;
    harness.Find("Rock")->SetActive(false);
    // The rock's length 0f is 15: 1 for the version, 4 for the ID, 1 each for the two flags, 4 for
    // the parent and 4 for the empty script data. Being stationary, it stores no pose.
    map->SaveContent();
    // The rock: version 1, ID 9, inactive, stationary, no parent, no script data.
    EXPECT_NE(ToHex(Stored()).find("09000000"
                                   "02"
                                   "0f000000"
                                   "01"
                                   "09000000"
                                   "00"
                                   "01"
                                   "00000000"
                                   "00000000"),
              std::string::npos);

    Load();
    ASSERT_TRUE(map->LoadContent());
    EXPECT_EQ(harness.Find("Chest")->transform->Position(), Vec3(4, 0.5f, -3));
    EXPECT_EQ(TallyOf("Chest")->count, 3);
    EXPECT_EQ(TallyOf("Chest/Lid")->count, 2);
    EXPECT_EQ(TallyOf("Chest/Gem")->count, 1);
    // The chest and the gem both use the script ID "tally", so their values must stay apart. One
    // load shows that the gem was read from its own record and not from the chest's as well.
    EXPECT_EQ(TallyOf("Chest/Gem")->loads, 1);
    EXPECT_FALSE(harness.Find("Chest")->FindChild("../Rock"));
    EXPECT_FALSE(map->FindMapObjectByID(9)->sceneObject->ActiveSelf());
}

TEST_F(MapContentTest, AnObjectMadeDuringPlayIsMadeAgainFromItsAssetUnderItsParent) {
    const Ref<SceneObject> stone =
        DynamicMapObject::InstantiateTemplate(Resources::LoadTemplate("adventuremap/Stone"), map);
    stone->SetParent(harness.Find("Chest"), Keep::LocalPose);
    stone->transform->SetLocalPosition({0, 1, 0});
    stone->GetComponent<Tally>()->count = 4;
    // Taken before the restart, because the stone itself goes with the old scene. It must not be
    // 0, which in a record's parent field means no parent.
    const int32_t id = stone->GetComponent<DynamicMapObject>()->mapObjectID;
    EXPECT_NE(id, 0);
    map->SaveContent();

    Load();
    ASSERT_TRUE(map->LoadContent());
    const Ref<IdentifiableMapObject> again = map->FindMapObjectByID(id);
    ASSERT_TRUE(again);
    // The parent is compared with the chest of the new scene, so the link has to be restored
    // through the saved ID.
    EXPECT_EQ(again->sceneObject->Parent(), harness.Find("Chest"));
    EXPECT_EQ(again->transform->LocalPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(again->GetComponent<Tally>()->count, 4);
}

TEST_F(MapContentTest, ATemplatePathIsLookedUpAmongTheMapsAssetsAndTheResourcesOnly) {
    harness.ExpectError("Failed to load dynamic object with ID 66");
    ByteWriter record;
    record.WriteByte(1);
    record.WriteByte(1);
    // This path names neither an asset of the map nor a resource. The record is otherwise well
    // formed, so loading logs the error, skips this one object and still returns true.
    record.WriteString("../../../../etc/passwd");
    record.WriteInt32(66);
    record.WriteBool(true);
    // The stationary flag is set, so no pose follows and the parent ID comes next.
    record.WriteBool(true);
    record.WriteInt32(0);
    record.WriteInt32(0);
    ByteWriter content;
    content.WriteByte(1);
    content.WriteByte(0);
    content.WriteInt32(0);
    content.WriteInt32(66);
    // Type 3 marks an object made from a template; type 2 is used for authored saveable objects
    // and 0 for deleted ones.
    content.WriteByte(3);
    content.WriteInt32(static_cast<int32_t>(record.bytes.size()));
    content.WriteBytes(record.bytes);
    progress().PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_Meadow", content.bytes);
    EXPECT_TRUE(map->LoadContent());
    EXPECT_FALSE(map->FindMapObjectByID(66));
    EXPECT_FALSE(DynamicMapObject::FindTemplate("../tests/assets/adventuremap/Stone.yaml", map));
}

TEST_F(MapContentTest, ADamagedRecordChangesNothingInTheScene) {
    harness.Find("Chest")->transform->SetPosition({4, 0, 4});
    map->SaveContent();
    const Bytes good = Stored();
    Load();
    // Three kinds of damage: an entry for ID 42 with the unknown type 7, an entry for ID 42 whose
    // length claims 2147483647 bytes with none following, and content cut 3 bytes short.
    for (const Bytes& damaged : {[&] {
                                     Bytes bytes = good;
                                     bytes.push_back(0x2a), bytes.push_back(0), bytes.push_back(0), bytes.push_back(0);
                                     bytes.push_back(7);
                                     return bytes;
                                 }(),
                                 [&] {
                                     Bytes bytes = good;
                                     for (uint8_t byte : {0x2a, 0, 0, 0, 2, 0xff, 0xff, 0xff, 0x7f})
                                         bytes.push_back(byte);
                                     return bytes;
                                 }(),
                                 Bytes(good.begin(), good.end() - 3)}) {
        progress().PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_Meadow", damaged);
        EXPECT_THROW(map->LoadContent(), Exception);
        // The chest's intact entry stands before the added ones and would move it to (4, 0, 4).
        // Finding it at (1, 0, 2) shows that the content is checked as a whole before anything is
        // applied.
        EXPECT_EQ(harness.Find("Chest")->transform->Position(), Vec3(1, 0, 2));
    }
}

/// The chest's record: moved to (4, 0, 4), its own tally and then the script data given.
Bytes ChestRecord(const Bytes& scriptData) {
    ByteWriter chest;
    chest.WriteByte(1);
    chest.WriteInt32(7);
    chest.WriteBool(true);
    // Not stationary, so position, rotation and scale must follow, in this order, before the
    // parent ID.
    chest.WriteBool(false);
    MapSerialization::WriteVector3(chest, {4, 0, 4});
    MapSerialization::WriteQuaternion(chest, {1, 0, 0, 0});
    MapSerialization::WriteVector3(chest, {1, 1, 1});
    chest.WriteInt32(0);
    MapSerialization::WriteBytesOrZero(chest, scriptData);
    ByteWriter content;
    content.WriteByte(1);
    content.WriteByte(0);
    content.WriteInt32(185);
    content.WriteInt32(7);
    content.WriteByte(2);
    // The length precedes the record, so the record is finished in a writer of its own first.
    content.WriteInt32(static_cast<int32_t>(chest.bytes.size()));
    content.WriteBytes(chest.bytes);
    // The bytes are a member of a local object, which a plain return would copy; the move avoids
    // that.
    return std::move(content.bytes);
}

/// Script data of the tally and the lid, of the counts given.
Bytes Tallies(uint8_t chest, uint8_t lid) {
    ByteWriter scripts;
    // The number of entries comes first, then for each script its save ID and its bytes with their
    // length.
    scripts.WriteUInt16(2);
    scripts.WriteString("tally");
    MapSerialization::WriteBytesOrZero(scripts, Bytes{chest});
    scripts.WriteString("lid");
    MapSerialization::WriteBytesOrZero(scripts, Bytes{lid});
    return std::move(scripts.bytes);
}

TEST_F(MapContentTest, ARecordThatAppliesOnlyInPartIsRefusedBeforeTheSceneChanges) {
    const Bytes endsEarly = [] {
        Bytes scripts = Tallies(3, 2);
        // Cuts into the lid's entry while the tally's stays whole. ChestRecord then writes the
        // shortened length, so the outer record still fits and the fault shows only when the
        // script entries are read.
        scripts.resize(scripts.size() - 3);
        return scripts;
    }();
    // The start portal 185, then a tombstone of the ID 0.
    const Bytes deletedZero = FromHex("0100b90000000000000000");
    for (const Bytes& damaged : {deletedZero, ChestRecord(endsEarly)}) {
        progress().PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_Meadow", damaged);
        EXPECT_THROW(map->LoadContent(), Exception) << ToHex(damaged);
        EXPECT_EQ(map->startPortalID, 0);
        EXPECT_EQ(harness.Find("Chest")->transform->Position(), Vec3(1, 0, 2));
        // Not even the tally, whose entry is complete, may be read.
        EXPECT_EQ(TallyOf("Chest")->loads + TallyOf("Chest/Lid")->loads, 0);
        map->SaveContent();
        // Twelve hex digits are the 6 bytes of the header: 01 00 and a start portal of 0, not the
        // 185 that the refused content carried.
        EXPECT_EQ(ToHex(Stored()).substr(0, 12), "010000000000") << "the next save holds the map as authored";
    }
}

TEST_F(MapContentTest, AScriptThatCannotReadItsOwnBytesKeepsItsStateAndTheRestLoads) {
    harness.ExpectError("Failed to load saveable script 'tally' of Chest");
    // Here the entries are well formed and only the script itself refuses its byte, so the failure
    // stays with that script: the pose and the lid's count are still applied.
    progress().PutToDictionary<std::string, Bytes>(ProgressID::AdventureMapSaves, "1_Meadow",
                                                   ChestRecord(Tallies(0xee, 2)));
    EXPECT_TRUE(map->LoadContent());
    EXPECT_EQ(harness.Find("Chest")->transform->Position(), Vec3(4, 0, 4));
    EXPECT_EQ(TallyOf("Chest")->count, 0);
    EXPECT_EQ(TallyOf("Chest/Lid")->count, 2);
}

TEST_F(MapContentTest, TheMapsObjectsHearThatItWasSavedAndLoadedAndOneThatFailsStopsNeither) {
    map->SaveContent();
    EXPECT_EQ(harness.Find("Chest")->GetComponent<Listener>()->saved, 1);
    Load();
    harness.Find("Chest")->GetComponent<Listener>()->fails = true;
    EXPECT_TRUE(map->LoadContent());
    EXPECT_EQ(harness.Find("Chest")->GetComponent<Listener>()->loaded, 1);
    // The listener's exception ends up in the log with its message, and LoadContent still returns
    // true.
    EXPECT_EQ(harness.CountLogged("Failed to call map load event for objects: Nothing to hear"), 1);
}

TEST_F(MapContentTest, AnObjectMadeAgainRegistersUnderItsSavedIdAndAFailedOneLeavesNothingBehind) {
    const Ref<SceneObject> stone = Resources::LoadTemplate("adventuremap/Stone");
    const size_t registered = map->MappedObjects().size();
    const DynamicMapObjectData data{.mapObjectID = 77, .templateAssetPath = "stone"};
    const Ref<SceneObject> made =
        DynamicMapObject::Instantiate(stone, data, [](DynamicMapObject& object, const DynamicMapObjectData& given) {
            object.mapObjectID = given.mapObjectID;
            object.templatePath = given.templateAssetPath;
            object.sceneObject->SetActive(false);
        });
    EXPECT_TRUE(stone->ActiveSelf()) << "the template is as it was";
    EXPECT_FALSE(made->ActiveSelf()) << "the copy keeps the active flag its initialiser gave it";
    made->SetActive(true);
    ASSERT_EQ(map->FindMapObjectByID(77), made->GetComponent<DynamicMapObject>());

    // Inactive objects are counted too, or a half-made copy left switched off would go unnoticed.
    const size_t objects = FindComponents<DynamicMapObject>(Inactive::Include).size();
    EXPECT_THROW(DynamicMapObject::Instantiate(
                     stone, {.mapObjectID = 78},
                     [](DynamicMapObject&, const DynamicMapObjectData&) { throw IOException("Cut short"); }),
                 IOException);
    harness.Step();
    EXPECT_TRUE(stone->ActiveSelf());
    EXPECT_EQ(FindComponents<DynamicMapObject>(Inactive::Include).size(), objects);
    EXPECT_FALSE(map->FindMapObjectByID(78));
    // Only the object with ID 77 was added; the one whose initialiser threw must not stay
    // registered.
    EXPECT_EQ(map->MappedObjects().size(), registered + 1);
}

// A fixture of its own, so that the scene of MapContentTest is not started here.
class LevelPaths : public PlayerFixture {};

TEST_F(LevelPaths, AnOpenedPathOfFiftyUnitsHoldsFourLevelNodesAndOneOfSixNone) {
    harness.StartSceneText(R"(
- name: Map
  AdventureMap: {levelNodesHolder: Level Nodes, levelNodeTemplate: res:adventuremap/LevelNode}
  MapNodeManager: {}
  MapPathManager:
    paths:
    - {fromID: 1, toID: 2, type: LevelPath}
    - {fromID: 2, toID: 3, type: LevelPath}
  children:
  - name: Level Nodes
    SaveableMapObject: {mapObjectID: 99, isStationary: true}
    LevelPathState: {scriptSaveID: levelPaths}
- {template: adventuremap/Junction, name: A, position: [0, 0, 0], with: {id: 1}}
- {template: adventuremap/Junction, name: B, position: [50, 0, 0], with: {id: 2}}
- {template: adventuremap/Junction, name: C, position: [50, 0, 6], with: {id: 3}}
)");
    AdventureMap& map = *AdventureMap::Instance();
    // The junction passes the opening on: both paths open.
    EXPECT_EQ(map.PathManager()->CreateLevelNodes(1, AdventureState::LEVEL_NODES_PER_UNIT,
                                                  AdventureState::MAX_LEVEL_NODES_PER_PATH),
              2);
    std::map<std::pair<int32_t, int32_t>, int> perPath;
    for (const Ref<MapLevelNode>& node : FindComponents<MapLevelNode>(Inactive::Include))
        if (const MapPath* path = node->OwnerPath()) ++perPath[{path->fromID, path->toID}];
    // A path gets an entry only when a node names it as owner. The single entry therefore says two
    // things: the path from 1 to 2 holds 4 nodes, and the 6 units from 2 to 3 hold none although
    // that path was opened.
    EXPECT_EQ(perPath, (std::map<std::pair<int32_t, int32_t>, int>{{{1, 2}, 4}}));
}

}
}
