/*
 * Reads and writes JSON as a tree that keeps member order and repeated keys. Parsing turns the
 * library's callbacks into nodes on a stack of open containers, and each finished container moves
 * into its parent. Writing walks the tree recursively and uses the library only to quote text.
 */
#include "player/logs/LogJson.h"

#include "engine/base/Exceptions.h"

#include <nlohmann/json.hpp>

namespace WendraGame {

namespace {

using Json = nlohmann::json;

constexpr size_t INDENT = 2;
constexpr size_t MAX_DEPTH = 64;

std::string Quoted(const std::string& text) {
    // Invalid UTF-8 is replaced instead of throwing, so one damaged name cannot stop a log from
    // being written. Other non-ASCII characters stay unescaped.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}

/// Builds the tree from the library's events, since the library's own tree would merge repeated keys.
class LogJson::Parser : public nlohmann::json_sax<Json> {
public:
    // Valid only after a successful parse, and only once, since it moves the document out of the
    // outermost array.
    LogJson Result() { return std::move(open.front().children.front()); }

    bool null() override { return Put(Literal("null")); }
    bool boolean(bool value) override { return Put(Literal(value ? "true" : "false")); }
    bool number_integer(int64_t value) override { return Put(Literal(std::to_string(value))); }
    bool number_unsigned(uint64_t value) override { return Put(Literal(std::to_string(value))); }
    // Keeps the number's source text, so 1.50 is not rewritten as 1.5.
    bool number_float(double, const std::string& text) override { return Put(Literal(text)); }
    bool string(std::string& text) override { return Put(String(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Object()); }
    bool end_object() override { return Close(); }
    bool start_array(size_t) override { return Open(Array()); }
    bool end_array() override { return Close(); }

    // The key arrives before its value and waits here until Put or Open takes it.
    bool key(std::string& text) override {
        nextKey = text;
        return true;
    }

    bool parse_error(size_t, const std::string&, const Json::exception& error) override {
        throw FormatException(error.what());
    }

private:
    bool Put(LogJson value) {
        // Taking the key also clears it, so array elements that follow do not inherit it.
        open.back().Add(std::exchange(nextKey, {}), std::move(value));
        return true;
    }

    bool Open(LogJson container) {
        // The outermost array counts towards the size, so 64 nested containers are accepted and
        // the 65th throws.
        if (open.size() > MAX_DEPTH) throw FormatException("The document is nested too deeply");
        container.key = std::exchange(nextKey, {});
        open.push_back(std::move(container));
        return true;
    }

    bool Close() {
        LogJson container = std::move(open.back());
        open.pop_back();
        // The container joins its parent only now, complete with its children and the key it got
        // in Open.
        open.back().children.push_back(std::move(container));
        return true;
    }

    /// The outermost holds the document.
    std::vector<LogJson> open{Array()};
    std::string nextKey;
};

LogJson LogJson::Parse(std::string_view json) {
    Parser parser;
    if (!Json::sax_parse(json, &parser)) throw FormatException("Not a JSON document");
    return parser.Result();
}

void LogJson::Add(std::string memberKey, LogJson value) {
    value.key = std::move(memberKey);
    children.push_back(std::move(value));
}

LogJson* LogJson::Find(std::string_view memberKey) {
    const auto found = std::ranges::find(children, memberKey, &LogJson::key);
    return found != children.end() ? &*found : nullptr;
}

void LogJson::SetMember(const std::string& memberKey, std::string value) {
    LogJson* member = Find(memberKey);
    // A new member goes at the end, while a replaced one keeps its place. Later members with the
    // same key are not touched.
    if (!member) return Add(memberKey, std::move(value));
    *member = String(std::move(value));
    // The assignment above replaced the whole node, including its key.
    member->key = memberKey;
}

std::string LogJson::ToString() const {
    std::string json;
    Write(json, 0);
    return json;
}

void LogJson::Write(std::string& json, size_t depth) const {
    if (kind == Kind::String || kind == Kind::Literal) {
        json += kind == Kind::String ? Quoted(text) : text;
        return;
    }
    const bool isObject = kind == Kind::Object;
    json += isObject ? '{' : '[';
    for (const LogJson& child : children) {
        // Comparing addresses finds the first child, which needs no comma before it.
        json += &child == &children.front() ? "\n" : ",\n";
        json.append((depth + 1) * INDENT, ' ');
        if (isObject) json += Quoted(child.key) + ": ";
        child.Write(json, depth + 1);
    }
    // An empty container stays on one line as {} or [].
    if (!children.empty()) json += '\n' + std::string(depth * INDENT, ' ');
    json += isObject ? '}' : ']';
}

}
