#pragma once

#include "engine/scene/Description.h"

namespace WendraGame {

/// Describes a field that is a set of bits. A file writes it as a list of their names.
template <class T, NamedEnum Flags>
void FlagsField(Description<T>& d, std::string_view name, Flags T::* member) {
    const auto get = [member](T& owner) {
        std::vector<Flags> bits = EnumValues<Flags>();
        std::erase_if(bits, [&](Flags bit) { return !HasAny(owner.*member, bit); });
        return bits;
    };
    const auto set = [member](T& owner, const std::vector<Flags>& bits) {
        owner.*member = {};
        for (const Flags bit : bits)
            owner.*member |= bit;
    };
    d.Property(name, get, set);
}

}
