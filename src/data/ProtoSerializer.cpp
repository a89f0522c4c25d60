/*
 * Turns records into protocol-buffer bytes and back, for callers that know a type at compile time
 * or only by key or name. A constant table pairs each known record with functions that hide its
 * type behind a void pointer; a lookup picks the row, and its functions run the field-driven
 * reader and writer. Reading goes through one wrapper that logs damaged bytes and reports them as
 * FormatException. Bare integer lists skip the table and use a small wrapper record.
 */
#include "data/ProtoSerializer.h"

#include "data/ProtoWire.h"
#include "engine/base/Log.h"

namespace WendraGame {

namespace records {

// Peeks at the next tag before the reader takes it, because protozero throws on the group wire
// types. Fields inside a group are skipped, so with a group holding field 1 followed by a plain
// field 2, the first call stops at field 2.
bool NextField(pbf_reader& reader) {
    constexpr uint64_t WIRE_TYPE_BITS = 7;
    constexpr uint64_t START_GROUP = 3;
    constexpr uint64_t END_GROUP = 4;

    int openGroups = 0;
    // A stray end tag makes the depth -1 and ends the loop; a missing one leaves it above 0 when
    // the bytes run out. Both reach the throw below.
    while (reader && openGroups >= 0) {
        const char* next = reader.data().data();
        const char* end = next + reader.length();
        // The low three bits of a tag are its wire type: 0x1B is 27, and 27 & 7 = 3 starts a
        // group.
        const uint64_t wireType = protozero::decode_varint(&next, end) & WIRE_TYPE_BITS;
        if (wireType == START_GROUP || wireType == END_GROUP) {
            openGroups += wireType == START_GROUP ? 1 : -1;
            reader = pbf_reader(next, end - next);
            continue;
        }
        reader.next();
        if (openGroups == 0) return true;
        reader.skip();
    }
    if (openGroups != 0) throw FormatException("The start and the end of a group do not match");
    return false;
}

// The getters of protozero check the wire type only by assertion, so a mismatch has to be caught
// before the value is read.
void ExpectWireType(const pbf_reader& reader, pbf_wire_type expected) {
    if (reader.wire_type() != expected)
        throw FormatException(fmt::format("Field {} has the wrong wire type", reader.tag()));
}

/// The form in which a bare list is stored.
struct IntList {
    static constexpr int TYPE_KEY = -1;

    std::vector<int32_t> values;
};

template <>
inline constexpr auto FIELDS<IntList> = std::tuple{Field(1, &IntList::values)};

}

namespace {

using namespace records;
using SaveDataSerializer::RecordType;

/// A tail of zeroes tells of a write that the device never finished.
void LogFailure(ByteSpan data) {
    // For 01 02 00 00 the last non-zero byte is at index 1, giving 2. If all bytes are zero, npos
    // + 1 wraps to 0. Without a zero tail the result equals the size and is logged as -1.
    const size_t zeroesStart = AsText(data).find_last_not_of('\0') + 1;
    Log::Error("DeserializeProtoObject failed, data length was {}, zeroes since index {}", data.size(),
               zeroesStart == data.size() ? -1 : static_cast<int64_t>(zeroesStart));
}

// On failure the record keeps the fields read before the damage, so it must not be used as a
// complete one.
template <ProtoRecord T>
void Deserialize(ByteSpan data, T& record) {
    try {
        ReadRecord(pbf_reader(AsText(data).data(), data.size()), record);
    } catch (const protozero::exception& error) {
        LogFailure(data);
        throw FormatException(std::string("Malformed record: ") + error.what());
    } catch (const FormatException&) {
        LogFailure(data);
        throw;
    }
}

// The lambdas capture nothing and so become plain function pointers. The void pointer they get
// must point to exactly the type of the row.
template <ProtoRecord T>
constexpr RecordType TypeOf(std::string_view fullName) {
    return {
        .key = T::TYPE_KEY,
        .fullName = fullName,
        .create = []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
        .serialize = [](const void* record) { return ToBytes(WriteRecord(*static_cast<const T*>(record))); },
        .deserialize = [](ByteSpan data, void* record) { Deserialize(data, *static_cast<T*>(record)); },
    };
}

// A record needs a row here before it can be serialized by its TYPE_KEY. Keys and names must be
// unique, since the searches take the first match.
constexpr RecordType KNOWN_TYPES[] = {
    TypeOf<ProtoDynamicPrefab>("WendraGame.Protobuf.GameObject.ProtoDynamicPrefab"),
    TypeOf<ProtoGameObject>("WendraGame.Protobuf.GameObject.ProtoGameObject"),
    TypeOf<ProtoWorldState>("WendraGame.Protobuf.GameObject.ProtoWorldState"),
    TypeOf<ProtoVector3>("WendraGame.Protobuf.GameObject.ProtoVector3"),
    TypeOf<ProtoQuaternion>("WendraGame.Protobuf.GameObject.ProtoQuaternion"),
    TypeOf<ProtoAvatarSettings>("WendraGame.Protobuf.Player.ProtoAvatarSettings"),
    TypeOf<ProtoPlayer>("WendraGame.Protobuf.Player.ProtoPlayer"),
    TypeOf<ProtoPlayerProgress>("WendraGame.Protobuf.Player.ProtoPlayerProgress"),
    TypeOf<ProtoPlayerProgressData>("WendraGame.Protobuf.Player.ProtoPlayerProgressData"),
    TypeOf<ProtoPlayerProgressSummary>("WendraGame.Protobuf.Player.ProtoPlayerProgressSummary"),
    TypeOf<ProtoPlayerGroup>("WendraGame.Protobuf.Player.ProtoPlayerGroup"),
    TypeOf<ProtoProgressOverview>("WendraGame.Protobuf.Player.ProtoProgressOverview"),
    TypeOf<ProtoPlayedLevels>("WendraGame.Protobuf.Player.ProtoPlayedLevels"),
    TypeOf<ProtoPlayedLevel>("WendraGame.Protobuf.Player.ProtoPlayedLevel"),
    TypeOf<ProtoPlayedLevelResult>("WendraGame.Protobuf.Player.ProtoPlayedLevelResult"),
    TypeOf<ProtoStickerBook>("WendraGame.Protobuf.Player.ProtoStickerBook"),
    TypeOf<ProtoUser>("WendraGame.Protobuf.User.ProtoUser"),
    TypeOf<ProtoUsersSave>("WendraGame.Protobuf.User.ProtoUsersSave"),
    TypeOf<ProtoUserAutoLogin>("WendraGame.Protobuf.User.ProtoUserAutoLogin"),
    TypeOf<ProtoPlayerGroupRights>("WendraGame.Protobuf.User.ProtoPlayerGroupRights"),
    TypeOf<ProtoAnalysisData>("WendraGame.Protobuf.Analysis.ProtoAnalysisData"),
    TypeOf<ProtoItemKnowledge>("WendraGame.Protobuf.Analysis.ProtoItemKnowledge"),
    TypeOf<ProtoDistractorData>("WendraGame.Protobuf.Analysis.ProtoDistractorData"),
    TypeOf<ProtoItemDistractorKnowledge>("WendraGame.Protobuf.Analysis.ProtoItemDistractorKnowledge"),
    TypeOf<ProtoDimensionAdaptationState>("WendraGame.Protobuf.Analysis.ProtoDimensionAdaptationState"),
    TypeOf<ProtoModuleTime>("WendraGame.Protobuf.Analysis.ProtoModuleTime"),
    TypeOf<ProtoKnowledgeData>("WendraGame.Protobuf.Analysis.ProtoKnowledgeData"),
    TypeOf<ProtoMiniLogArchive>("WendraGame.Protobuf.Logging.ProtoMiniLogArchive"),
    TypeOf<ProtoMiniLog>("WendraGame.Protobuf.Logging.ProtoMiniLog"),
    TypeOf<ProtoMiniLogTrial>("WendraGame.Protobuf.Logging.ProtoMiniLogTrial"),
    TypeOf<ProtoTimedAvatarScaler>("WendraGame.Protobuf.ProtoTimedAvatarScaler"),
    TypeOf<ProtoShopProgress>("WendraGame.Protobuf.ProtoShopProgress"),
    TypeOf<ProtoStickerBookPage>("WendraGame.Protobuf.Player.ProtoStickerBook+ProtoStickerBookPage"),
    TypeOf<ProtoSticker>("WendraGame.Protobuf.Player.ProtoStickerBook+ProtoSticker"),
};

}

const RecordType& SaveDataSerializer::GetType(int key) {
    const auto type = std::ranges::find(KNOWN_TYPES, key, &RecordType::key);
    if (type == std::end(KNOWN_TYPES)) throw ArgumentException(fmt::format("No record has the type key {}", key));
    return *type;
}

const RecordType* SaveDataSerializer::FindType(std::string_view fullName) {
    const auto type = std::ranges::find(KNOWN_TYPES, fullName, &RecordType::fullName);
    return type == std::end(KNOWN_TYPES) ? nullptr : type;
}

// Writes one field per number, so {5, 300} becomes 08 05 08 AC 02 and an empty list becomes no
// bytes.
Bytes ProtoSerializer::SerializeProtoObject(const std::vector<int32_t>& list) {
    return ToBytes(WriteRecord(IntList{list}));
}

// Also takes the packed form, such as 0A 03 05 AC 02 for {5, 300}.
std::vector<int32_t> ProtoSerializer::DeserializeIntList(ByteSpan data) {
    IntList list;
    Deserialize(data, list);
    return list.values;
}

}
