#include "Fuzz.h"

#include "content/GameLevels.h"
#include "engine/base/Bytes.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame::Fuzz {

namespace {

constexpr std::ptrdiff_t SEED_BYTES = 3000;

}

void Run(std::span<const std::uint8_t> bytes) {
    [[maybe_unused]] static const bool edition = (GameSettings::LoadSettings(GameID::Pimora), true);
    GameLevels().Load(AsText(bytes), "fuzz.txt");
}

std::vector<Input> Seeds() {
    // The shipped files in pieces of whole lines: a whole one takes a third of a second to read here.
    std::vector<Input> seeds;
    for (const Input& file : ProjectFiles("assets/languages", "levels.txt", 4)) {
        for (auto begin = file.begin(); begin != file.end();) {
            auto end = begin + std::min<std::ptrdiff_t>(SEED_BYTES, file.end() - begin);
            while (end != file.end() && *end != '\n')
                ++end;
            seeds.emplace_back(begin, end);
            begin = end;
        }
    }
    // The faults found so far: replacements that feed each other.
    seeds.push_back(
        ToInput("[DefaultSettings]\n$a = $b$b\n$b = $c$c\n$c = xyz\n#S:L\ntemplate: ClassicGame\ncontent:\n$a\n"));
    return seeds;
}

}
