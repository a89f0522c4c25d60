#pragma once

#include <string>

namespace WendraGame {

/// Remembers, in the current player's progress, which words of each free-style forming trial have been found.
/// The game and its adaptation both get it through the adaptation parameter `itemKnownChecker`.
class FreeStyleItemKnownChecker {
public:
    bool IsKnown(const std::string& trialName, const std::string& word) const;
    void SetKnown(const std::string& trialName, const std::string& word, bool known) const;
    /// Returns whether there was anything to forget.
    bool ClearKnowledge(const std::string& trialName) const;
};

}
