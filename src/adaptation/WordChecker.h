#pragma once

#include <string>
#include <vector>

namespace WendraGame {

/// Recognises texts that contain a word of the current language's list of inappropriate words.
class WordChecker {
public:
    WordChecker() { LoadWords(); }
    /// Uses these comma-separated words in place of the language's.
    explicit WordChecker(const std::string& list) { ReadList(list); }

    void LoadWords();
    bool IsInappropriate(const std::string& text) const;

private:
    void ReadList(const std::string& list);

    /// In lower case, shortest first.
    std::vector<std::string> badwords;
};

}
