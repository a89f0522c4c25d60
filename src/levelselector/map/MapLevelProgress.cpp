/*
 * Turns a map batch into bytes and back, and looks up the level chosen in it. Serialize and
 * Deserialize walk the same fields in the same order, and the data carries no field names, so a
 * change to one needs the same change in the other and no longer fits data saved before.
 * SelectedLevel builds on SelectedLevelPawn, which checks the saved index against the pawn list.
 */
#include "levelselector/map/MapLevelProgress.h"

#include "content/GameLevels.h"
#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"

#include <charconv>

namespace WendraGame {

WENDRA_SERIALIZABLE_CLASS(MapLevelProgress, CustomSerializationType::MAP_LEVEL_HISTORY);

namespace {

// A missing list is written as a count of zero, so ReadPawns gives it back as an empty list and
// not as a missing one.
void WritePawns(ByteWriter& writer, const std::optional<std::vector<MapLevelProgress::Pawn>>& pawns) {
    const std::vector<MapLevelProgress::Pawn> none;
    const auto& list = pawns ? *pawns : none;
    writer.WriteInt16(static_cast<int16_t>(list.size()));
    for (const MapLevelProgress::Pawn& pawn : list) {
        // ReadPawns cuts the name at the first separator, so an id that held one would come back
        // shortened.
        if (pawn.id.find(MapLevelProgress::MODULE_TYPE_SEPARATOR) != std::string::npos)
            throw ArgumentException("Pawn name must not contain | characters!");
        std::string name = pawn.id;
        // The suffix marks a non-default module: id "forest" with module value 3 becomes
        // "forest|3", while with the default it stays "forest".
        if (pawn.module != MapLevelProgress::DEFAULT_MODULE_TYPE)
            name += MapLevelProgress::MODULE_TYPE_SEPARATOR + std::to_string(static_cast<int32_t>(pawn.module));
        writer.WriteString(name);
        writer.WriteInt16(static_cast<int16_t>(pawn.row));
        writer.WriteInt16(static_cast<int16_t>(pawn.column));
    }
}

std::vector<MapLevelProgress::Pawn> ReadPawns(ByteReader& reader) {
    const int16_t count = reader.ReadInt16();
    if (count < 0) throw FormatException("A map batch cannot hold a negative number of pawns.");
    std::vector<MapLevelProgress::Pawn> pawns(count);
    for (MapLevelProgress::Pawn& pawn : pawns) {
        const std::string name = reader.ReadString();
        const size_t separator = name.find(MapLevelProgress::MODULE_TYPE_SEPARATOR);
        // Without a separator the position is npos, so substr gives the whole name and module
        // keeps its default.
        pawn.id = name.substr(0, separator);
        if (separator != std::string::npos) {
            const std::string_view number = std::string_view(name).substr(separator + 1);
            int32_t module = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), module);
            // from_chars stops without an error at the first character it can't use, so the end is
            // compared as well: "3x" parses as 3 but is refused.
            if (error != std::errc() || end != number.data() + number.size() || number.empty())
                throw FormatException("The game kind of map pawn '" + name + "' is not a number.");
            pawn.module = static_cast<IngameModule>(module);
        }
        pawn.row = reader.ReadInt16();
        pawn.column = reader.ReadInt16();
    }
    return pawns;
}

}

MapLevelProgress::MapLevelProgress(std::string levelName, int32_t row, int32_t column)
    : levelPawns(std::vector<Pawn>{Pawn(std::move(levelName), row, column)}) {}

Bytes MapLevelProgress::Serialize() const {
    ByteWriter writer;
    writer.WriteInt16(static_cast<int16_t>(index));
    writer.WriteInt16(static_cast<int16_t>(areaFirstColumn));
    writer.WriteInt16(static_cast<int16_t>(areaLastColumn));
    writer.WriteByte(isSelectedLevelFinished ? 1 : 0);
    writer.WriteInt16(static_cast<int16_t>(selectedLevelPawnIndex));
    WritePawns(writer, levelPawns);
    WritePawns(writer, decoratorPawns);
    return writer.bytes;
}

void MapLevelProgress::Deserialize(ByteSpan data) {
    ByteReader reader(data);
    // Fields are set as they are read, so an exception from a pawn list further on leaves this
    // object partly changed.
    index = reader.ReadInt16();
    areaFirstColumn = reader.ReadInt16();
    areaLastColumn = reader.ReadInt16();
    isSelectedLevelFinished = reader.ReadByte() != 0;
    selectedLevelPawnIndex = reader.ReadInt16();
    levelPawns = ReadPawns(reader);
    decoratorPawns = ReadPawns(reader);
}

std::optional<MapLevelProgress::Pawn> MapLevelProgress::SelectedLevelPawn() const {
    // The index is -1 while nothing is chosen and may come from saved data, so both ends are
    // checked before it is used.
    if (!levelPawns || selectedLevelPawnIndex < 0 || selectedLevelPawnIndex >= static_cast<int32_t>(levelPawns->size()))
        return std::nullopt;
    return (*levelPawns)[selectedLevelPawnIndex];
}

std::shared_ptr<GameLevel> MapLevelProgress::SelectedLevel() const {
    const std::optional<Pawn> pawn = SelectedLevelPawn();
    return pawn ? GameLevels::Instance().GetLevel(pawn->id, true) : nullptr;
}

}
