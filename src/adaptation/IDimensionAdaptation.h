#pragma once

#include "data/LevelEnums.h"

#include <map>
#include <optional>
#include <string>

namespace WendraGame {

/// An adaptation that moves the child through letters, syllables and words, and can tell how far they have come.
class IDimensionAdaptation {
public:
    virtual ~IDimensionAdaptation() = default;

    virtual std::map<ContentType, bool> GetIncludedDimensions() const = 0;
    /// From 0 to 1; 0 for a type that the adaptation does not track.
    virtual float GetPercentageKnown(ContentType type) const = 0;
    virtual std::optional<std::string> GetDimensionName(ContentType type) const = 0;
};

/// The content type one step easier; `Undefined` below letters.
inline ContentType EasierContentType(ContentType type) {
    return static_cast<ContentType>(static_cast<int>(type) - 1);
}

}
