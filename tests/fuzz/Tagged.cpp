/*
 * Decodes the input into a TaggedValue and encodes that again, so a value that can be read but not
 * written shows up too. The two encodings are not compared.
 */
#include "Fuzz.h"

#include "data/WendraSerializer.h"

#include <map>

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    const TaggedValue value = WendraSerializer::Deserialize(bytes);
    WendraSerializer::Serialize(value);
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds;
    // Single values, raw bytes, arrays and maps, one of them nested, so that mutation starts from
    // different shapes.
    const TaggedValue values[] = {
        "abc",
        int16_t{-2},
        0.5,
        Bytes{9, 8},
        std::vector{1, 2, 3},
        TaggedValue::Array(std::vector<bool>{true, false}),
        std::map<std::string, int>{{"a", 1}, {"b", 2}},
        std::map<std::string, std::vector<std::string>>{{"words", {"kissa", "koira"}}},
    };
    for (const TaggedValue& value : values)
        seeds.push_back(WendraSerializer::Serialize(value));
    return seeds;
}

}
