#include "Fuzz.h"

#include "content/GameLevels.h"
#include "engine/base/Bytes.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame::Fuzz {

void Run(std::span<const std::uint8_t> bytes) {
    [[maybe_unused]] static const bool edition = (GameSettings::LoadSettings(GameID::Pimora), true);
    GameLevels().Load(AsText(bytes), "fuzz.txt");
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds = ProjectFiles("assets/languages", "levels.txt", 4);
    // The faults found so far: replacements that feed each other.
    seeds.push_back(
        ToInput("[DefaultSettings]\n$a = $b$b\n$b = $c$c\n$c = xyz\n#S:L\ntemplate: ClassicGame\ncontent:\n$a\n"));
    return seeds;
}

}
