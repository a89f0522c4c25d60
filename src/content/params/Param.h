#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Format.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace WendraGame {

class FreeStyleItemKnownChecker;

/// The levels file gives a member by its exact name or by its number, which need not have a name.
template <NamedEnum E>
std::optional<E> FindEnumMember(std::string_view text) {
    if (const auto number = Format::TryParseInt(text)) return static_cast<E>(*number);
    return ParseEnum<E>(text);
}

/// A parameter value that is a member of some enumeration.
struct EnumParamValue {
    int number = 0;
    std::string name;

    bool operator==(const EnumParamValue&) const = default;
};

/// The value of one module or adaptation parameter.
class ParamValue {
public:
    using Object = std::shared_ptr<FreeStyleItemKnownChecker>;

    ParamValue(bool flag) : value(flag) {}
    ParamValue(int number) : value(number) {}
    ParamValue(float number) : value(number) {}
    ParamValue(std::string text) : value(std::move(text)) {}
    ParamValue(const char* text) : value(std::string(text)) {}
    ParamValue(Object object) : value(std::move(object)) {}

    template <NamedEnum E>
    ParamValue(E member) : value(EnumParamValue{static_cast<int>(member), EnumName(member)}) {}

    /// Converts between numbers, flags and text; a float read as an integer rounds half to even.
    /// Throws when the value makes no sense as a `T`.
    template <class T>
    T As() const {
        if constexpr (std::is_same_v<T, bool>) {
            return ToBool();
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<T>(ToInt());
        } else if constexpr (std::is_floating_point_v<T>) {
            return ToFloat();
        } else if constexpr (std::is_same_v<T, Object>) {
            return ToObject();
        } else {
            return ToString();
        }
    }

    /// The form used in logs: "True", "12", "0.5", an enumeration member's name.
    std::string ToString() const;
    bool IsNull() const;

    bool operator==(const ParamValue&) const = default;

private:
    bool ToBool() const;
    int ToInt() const;
    float ToFloat() const;
    Object ToObject() const;

    std::variant<bool, int, float, std::string, EnumParamValue, Object> value;
};

/// The type a parameter is declared with.
struct ParamType {
    enum class Kind { Text, Int, Bool, Float, Enumeration, Object };

    Kind kind;
    std::string_view name;
    /// Enumerations only: the member with this exact name or decimal number.
    std::optional<ParamValue> (*findMember)(std::string_view text) = nullptr;

    template <class T>
    static constexpr ParamType Of(std::string_view name) {
        if constexpr (std::is_enum_v<T>) {
            return {Kind::Enumeration, name,
                    [](std::string_view text) -> std::optional<ParamValue> { return FindEnumMember<T>(text); }};
        } else if constexpr (std::is_same_v<T, std::string>) {
            return {Kind::Text, name};
        } else if constexpr (std::is_same_v<T, int>) {
            return {Kind::Int, name};
        } else if constexpr (std::is_same_v<T, bool>) {
            return {Kind::Bool, name};
        } else if constexpr (std::is_same_v<T, float>) {
            return {Kind::Float, name};
        } else {
            return {Kind::Object, name};
        }
    }
};

/// Reads the text of a levels file as a value of the given type, the same way in every language.
ParamValue ParseType(std::string_view value, const ParamType& expectedType);

/// Declares one parameter: its name in the levels file and the type of its value.
struct TemplateAttribute {
    std::string_view name;
    ParamType ValueType;
};

/// All parameters of one game or adaptation, in the order of its enumeration.
using ParamSet = std::span<const TemplateAttribute>;

/// A member of any enumeration declared with WENDRA_PARAMS. Members of different enumerations are different keys.
class ParamKey {
public:
    explicit ParamKey(const TemplateAttribute& declaration) : declaration(&declaration) {}

    template <class E>
        requires requires(E member) { DeclaredParams(member); }
    ParamKey(E member) : ParamKey(DeclaredParams(member)[static_cast<size_t>(member)]) {}

    static std::optional<ParamKey> Find(ParamSet set, std::string_view name);

    std::string_view Name() const { return declaration->name; }
    const ParamType& ValueType() const { return declaration->ValueType; }

    bool operator==(const ParamKey&) const = default;

private:
    const TemplateAttribute* declaration;
};

struct Param {
    ParamKey key;
    ParamValue value;

    bool operator==(const Param&) const = default;
};

}

/// Declares a parameter enumeration from `(member, value type)` pairs, up to 16 of them.
#define WENDRA_PARAMS(Name, ...)                                                                                       \
    enum class Name { WENDRA_PARAMS_EACH(WENDRA_PARAMS_MEMBER, __VA_ARGS__) };                                         \
    inline constexpr TemplateAttribute Name##Declarations[] = {WENDRA_PARAMS_EACH(WENDRA_PARAMS_ROW, __VA_ARGS__)};    \
    constexpr ParamSet DeclaredParams(Name) {                                                                          \
        return Name##Declarations;                                                                                     \
    }

#define WENDRA_PARAMS_MEMBER(member, Type) member,
#define WENDRA_PARAMS_ROW(member, Type) {#member, ParamType::Of<Type>(#Type)},

// Applies a macro to each pair. A macro cannot call itself, so each step is deferred to a later rescan.
#define WENDRA_PARAMS_EACH(macro, ...) WENDRA_PARAMS_RESCAN(WENDRA_PARAMS_STEP(macro, __VA_ARGS__))
#define WENDRA_PARAMS_STEP(macro, pair, ...)                                                                           \
    macro pair __VA_OPT__(WENDRA_PARAMS_NEXT WENDRA_PARAMS_CALL(macro, __VA_ARGS__))
#define WENDRA_PARAMS_NEXT() WENDRA_PARAMS_STEP
#define WENDRA_PARAMS_CALL ()
#define WENDRA_PARAMS_RESCAN(...)                                                                                      \
    WENDRA_PARAMS_RESCAN4(WENDRA_PARAMS_RESCAN4(WENDRA_PARAMS_RESCAN4(WENDRA_PARAMS_RESCAN4(__VA_ARGS__))))
#define WENDRA_PARAMS_RESCAN4(...) WENDRA_PARAMS_SAME(WENDRA_PARAMS_SAME(WENDRA_PARAMS_SAME(__VA_ARGS__)))
#define WENDRA_PARAMS_SAME(...) __VA_ARGS__
