#pragma once

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares `enum class Name : Underlying { ... }` together with its name table, at namespace scope:
///
///     WENDRA_ENUM(Weather, int, Sunny, Rainy = 5, Snowy);
///
/// A given value is made of whole numbers, earlier enumerators, brackets and the operators - ~ + << |.
#define WENDRA_ENUM(Name, Underlying, ...)                                                                             \
    enum class Name : Underlying { __VA_ARGS__ };                                                                      \
    [[maybe_unused]] constexpr ::WendraGame::EnumDeclaration DeclarationOf(Name) {                                     \
        return {#Name, #__VA_ARGS__};                                                                                  \
    }                                                                                                                  \
    static_assert(true)

/// The same inside a class.
#define WENDRA_NESTED_ENUM(Name, Underlying, ...)                                                                      \
    enum class Name : Underlying { __VA_ARGS__ };                                                                      \
    [[maybe_unused]] friend constexpr ::WendraGame::EnumDeclaration DeclarationOf(Name) {                              \
        return {#Name, #__VA_ARGS__};                                                                                  \
    }                                                                                                                  \
    static_assert(true)

/// Makes an enumeration a set of bits: gives it | & ~ |= &=, and HasAny(set, bits). At namespace scope.
#define WENDRA_FLAGS(Name)                                                                                             \
    constexpr Name operator|(Name a, Name b) {                                                                         \
        return Name(int64_t(a) | int64_t(b));                                                                          \
    }                                                                                                                  \
    constexpr Name operator&(Name a, Name b) {                                                                         \
        return Name(int64_t(a) & int64_t(b));                                                                          \
    }                                                                                                                  \
    constexpr Name operator~(Name a) {                                                                                 \
        return Name(~int64_t(a));                                                                                      \
    }                                                                                                                  \
    constexpr Name& operator|=(Name& a, Name b) {                                                                      \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    constexpr Name& operator&=(Name& a, Name b) {                                                                      \
        return a = a & b;                                                                                              \
    }                                                                                                                  \
    constexpr bool HasAny(Name set, Name bits) {                                                                       \
        return (set & bits) != Name{};                                                                                 \
    }                                                                                                                  \
    static_assert(true)

namespace WendraGame {

/// An enumeration's source text.
struct EnumDeclaration {
    std::string_view typeName;
    std::string_view enumerators;
};

/// The names and values of one enumeration, read from its source text on first use.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int64_t value;
    };

    explicit EnumTable(EnumDeclaration declaration);

    /// The first name declared for the value, or its number when it has none.
    std::string NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name, bool ignoreCase) const;
    bool IsDefined(int64_t value) const;

    std::string_view typeName;
    /// In the order declared.
    std::vector<Entry> entries;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { DeclarationOf(value) } -> std::same_as<EnumDeclaration>;
};

template <NamedEnum E>
const EnumTable& EnumTableOf() {
    static const EnumTable table(DeclarationOf(E{}));
    return table;
}

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return DeclarationOf(E{}).typeName;
}

/// The enumerator's name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTableOf<E>().NameOf(static_cast<int64_t>(value));
}

template <NamedEnum E>
bool IsDefined(E value) {
    return EnumTableOf<E>().IsDefined(static_cast<int64_t>(value));
}

/// Takes names only, not numbers; white space around the name is ignored.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    if (const auto value = EnumTableOf<E>().ValueOf(name, ignoreCase)) {
        return static_cast<E>(*value);
    }
    return std::nullopt;
}

/// In the order declared.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf<E>().entries) {
        values.push_back(static_cast<E>(entry.value));
    }
    return values;
}

}

template <WendraGame::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<fmt::string_view> {
    template <class Context>
    auto format(E value, Context& context) const {
        return fmt::formatter<fmt::string_view>::format(WendraGame::EnumName(value), context);
    }
};
