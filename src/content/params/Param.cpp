/*
 * Converts parameter values between the types a caller may ask for, and reads levels-file text
 * into them. ToInt and ToString handle each stored type in turn, while ToBool and ToFloat treat a
 * few themselves and leave the rest to ToInt. Conversions that make no sense end in an exception
 * rather than a default value.
 */
#include "content/params/Param.h"

#include "engine/base/Exceptions.h"

#include <cmath>

namespace WendraGame {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

[[noreturn]] void ThrowNotConvertible(std::string_view target) {
    throw InvalidCastException(fmt::format("The parameter's value is not {}.", target));
}

int RoundHalfToEven(float number) {
    constexpr float INT_LIMIT = 2147483648.0f;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. The cast below would be undefined for such values.
    if (!(std::abs(number) < INT_LIMIT)) ThrowNotConvertible("within the range of an integer");
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(number));
}

}

bool ParamValue::IsNull() const {
    // Only an object parameter can be null; an empty text or a zero is still a value.
    const Object* object = std::get_if<Object>(&value);
    return object && !*object;
}

bool ParamValue::ToBool() const {
    if (const auto* text = std::get_if<std::string>(&value)) return Format::ParseBool(*text);
    // Goes through the float, not the integer, so that 0.5 counts as true instead of being rounded
    // to 0 first.
    return ToFloat() != 0;
}

int ParamValue::ToInt() const {
    return std::visit(Overloaded{
                          [](bool flag) { return flag ? 1 : 0; },
                          [](int number) { return number; },
                          [](float number) { return RoundHalfToEven(number); },
                          [](const std::string& text) { return Format::ParseInt(text); },
                          [](const EnumParamValue& member) { return member.number; },
                          [](const Object&) -> int { ThrowNotConvertible("a number"); },
                      },
                      value);
}

float ParamValue::ToFloat() const {
    if (const auto* number = std::get_if<float>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) return Format::ParseFloat(*text);
    // Flags, integers and enumeration members arrive here; an object makes ToInt throw.
    return static_cast<float>(ToInt());
}

ParamValue::Object ParamValue::ToObject() const {
    if (const auto* object = std::get_if<Object>(&value)) return *object;
    ThrowNotConvertible("an object");
}

std::string ParamValue::ToString() const {
    return std::visit(Overloaded{
                          [](bool flag) { return Format::Bool(flag); },
                          [](int number) { return Format::Number(number); },
                          [](float number) { return Format::Number(number); },
                          [](const std::string& text) { return text; },
                          [](const EnumParamValue& member) { return member.name; },
                          [](const Object& object) { return std::string(object ? "FreeStyleItemKnownChecker" : ""); },
                      },
                      value);
}

ParamValue ParseType(std::string_view value, const ParamType& expectedType) {
    switch (expectedType.kind) {
    case ParamType::Kind::Text: return std::string(value);
    case ParamType::Kind::Int: return Format::ParseInt(value);
    case ParamType::Kind::Bool: return Format::ParseBool(value);
    case ParamType::Kind::Float: return Format::ParseFloat(value);
    case ParamType::Kind::Enumeration:
        // A number is accepted even if no member has it, so only text that is neither a number nor
        // a member's name throws here.
        if (auto member = expectedType.findMember(value)) return *member;
        throw ArgumentException(
            fmt::format("'{}' is not a supported value for parameter '{}'", value, expectedType.name));
    case ParamType::Kind::Object: break;
    }
    throw Exception(fmt::format("Parsing string {} to type {} not supported", value, expectedType.name));
}

std::optional<ParamKey> ParamKey::Find(ParamSet set, std::string_view name) {
    for (const TemplateAttribute& declaration : set) {
        // Names must match in case as well. The key keeps a pointer to the declaration, so the
        // set's array has to outlive it.
        if (declaration.name == name) return ParamKey(declaration);
    }
    return std::nullopt;
}

}
