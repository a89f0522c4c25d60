#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace WendraGame {

/// One syllable of a word as a US English dictionary says it: its sounds, in the English voice's own names, and
/// whether it carries stress.
struct Syllable {
    std::vector<std::string> sounds;
    bool stressed = false;
};

/// The English voice's own pronouncing dictionary, by word in lower case: the first entry of each word.
inline const std::map<std::string, std::vector<Syllable>>& Pronunciations() {
    static const std::map<std::string, std::vector<Syllable>> words = [] {
        std::map<std::string, std::vector<Syllable>> found;
        // Lines such as ("hotdog" nil (((hh aa t) 1) ((d ao g) 1)))
        std::ifstream file("/usr/share/festival/dicts/cmu/cmudict-0.4.out");
        for (std::string line; std::getline(file, line);) {
            if (!line.starts_with("(\"")) continue;
            const size_t nameEnd = line.find('"', 2);
            const size_t body = line.find("(((", nameEnd);
            if (nameEnd == std::string::npos || body == std::string::npos) continue;
            std::vector<Syllable> syllables;
            for (size_t at = body + 1; at < line.size() && line[at] == '(';) {
                const size_t close = line.find(')', at);
                Syllable syllable;
                std::string sound;
                for (char c : line.substr(at + 2, close - at - 2) + " ") {
                    if (c != ' ')
                        sound += c;
                    else if (!sound.empty())
                        syllable.sounds.push_back(std::exchange(sound, ""));
                }
                syllable.stressed = line[close + 2] != '0';
                syllables.push_back(std::move(syllable));
                at = line.find(')', close + 1) + 2;
            }
            found.try_emplace(line.substr(2, nameEnd - 2), std::move(syllables));
        }
        return found;
    }();
    return words;
}

}
