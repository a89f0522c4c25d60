#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// A JSON value as game logs need it: an object's members keep their order, and a key may repeat.
class LogJson {
public:
    static LogJson Object() { return {Kind::Object, {}}; }
    static LogJson Array() { return {Kind::Array, {}}; }
    static LogJson String(std::string text) { return {Kind::String, std::move(text)}; }
    /// A number, a flag or null, written as it stands.
    static LogJson Literal(std::string text) { return {Kind::Literal, std::move(text)}; }
    /// Throws FormatException.
    static LogJson Parse(std::string_view json);

    /// To an object.
    void Add(std::string key, LogJson value);
    void Add(std::string key, std::string text) { Add(std::move(key), String(std::move(text))); }
    /// Replaces the first member with the key, or adds one.
    void SetMember(const std::string& key, std::string text);
    /// To an array.
    void Append(LogJson value) { Add({}, std::move(value)); }
    /// The first member with the key, or null.
    LogJson* Find(std::string_view key);
    /// Of a string or a literal.
    const std::string& Text() const { return text; }

    /// Indented.
    std::string ToString() const;

private:
    enum class Kind { Object, Array, String, Literal };
    class Parser;

    LogJson(Kind kind, std::string text) : kind(kind), text(std::move(text)) {}
    void Write(std::string& json, size_t depth) const;

    Kind kind;
    std::string text;
    /// Its key in the object that holds it.
    std::string key;
    std::vector<LogJson> children;
};

}
