#pragma once

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace WendraGame {

namespace CollectionExtensions {

constexpr std::string_view DEFAULT_SEPARATOR = ",";

/// Shuffles with the global random source.
using Random::Shuffle;

/// `generator` is a RandomSource or a MersenneTwister.
template <class List, class Generator>
    requires std::is_class_v<Generator>
void Shuffle(List& list, Generator& generator) {
    using std::swap;
    for (int left = static_cast<int>(std::size(list)); left > 1; --left) {
        if constexpr (requires { generator.Next(left); }) {
            swap(list[left - 1], list[generator.Next(left)]);
        } else {
            swap(list[left - 1], list[generator.Range(0, left)]);
        }
    }
}

/// The same seed and length always give the same order.
template <class List>
void Shuffle(List& list, int32_t seed) {
    RandomSource generator(static_cast<uint32_t>(seed));
    Shuffle(list, generator);
}

/// The text of a number, flag, enumerator, text or object with a ToString, or of what a pointer or optional holds.
template <class T>
std::string ItemToString(const T& item) {
    if constexpr (requires { item.ToString(); }) {
        return item.ToString();
    } else if constexpr (std::constructible_from<FormatArgument, T> && !requires { item.has_value(); }) {
        return FormatArgument(item).ToString();
    } else if constexpr (requires { *item; }) {
        return item ? ItemToString(*item) : std::string();
    } else {
        return fmt::format("{}", item);
    }
}

template <class List>
std::string ListToString(const List& list, std::string_view separator = DEFAULT_SEPARATOR) {
    std::string text;
    bool first = true;
    for (const auto& item : list) {
        if (!std::exchange(first, false)) text += separator;
        text += ItemToString(item);
    }
    return text;
}

/// Like ListToString, except that empty items at the front get no separator.
template <class List>
std::string ArrToString(const List& list, std::string_view separator = DEFAULT_SEPARATOR) {
    std::string text;
    for (const auto& item : list) {
        if (!text.empty()) text += separator;
        text += ItemToString(item);
    }
    return text;
}

template <class List>
void PrintList(const List& list, std::string_view separator = DEFAULT_SEPARATOR) {
    Log::Info("{}", ListToString(list, separator));
}

template <class List>
void PrintArray(const List& list, std::string_view separator = DEFAULT_SEPARATOR) {
    Log::Info("{}", ArrToString(list, separator));
}

template <class List, class T>
bool Contains(const List& list, const T& target) {
    return std::find(std::begin(list), std::end(list), target) != std::end(list);
}

/// The place of the first equal item, or -1.
template <class List, class T>
int IndexOf(const List& list, const T& target) {
    const auto found = std::find(std::begin(list), std::end(list), target);
    return found == std::end(list) ? -1 : static_cast<int>(std::distance(std::begin(list), found));
}

/// Removes the first equal item only, and returns whether there was one.
template <class List, class T, class Equal = std::equal_to<>>
bool Remove(List& list, const T& target, Equal equal = {}) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return equal(item, target); });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

template <class List, class Predicate>
int CountHowMany(const List& list, Predicate predicate) {
    return static_cast<int>(std::count_if(std::begin(list), std::end(list), predicate));
}

/// A hash of the items in their order, good for comparing lists within one run.
template <class List>
int32_t GetHashForContents(const List& list) {
    uint32_t hash = 17;
    for (const auto& item : list)
        hash = hash * 3 + static_cast<uint32_t>(std::hash<typename List::value_type>{}(item));
    return static_cast<int32_t>(hash);
}

}

namespace DictionaryExtensions {

/// A key that is in both gets the value of `other`.
template <class Map, class Other>
void AddRange(Map& map, const Other& other) {
    for (const auto& [key, value] : other)
        map.insert_or_assign(key, value);
}

}

namespace ExtensionMethods {

/// Unlike Math::Clamp, gives `minimum` for not-a-number.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> minimum, std::type_identity_t<T> maximum) {
    if (!(value >= minimum)) return minimum;
    return value <= maximum ? value : maximum;
}

}

}
