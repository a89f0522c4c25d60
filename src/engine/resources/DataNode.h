#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

/// A value of a YAML file that remembers where it was written. Maps keep their order and may repeat a key;
/// anchors, aliases and the merge key `<<` are already resolved. Every failure is a FormatException that begins
/// with the file and the line.
struct DataNode {
    enum class Kind { Null, Scalar, List, Map };

    Kind kind = Kind::Null;
    /// Its key, when it is an entry of a map.
    std::string key;
    std::string text;
    /// The elements of a list or the entries of a map.
    std::vector<DataNode> items;
    std::string_view file;
    int line = 0;

    static DataNode Parse(const std::string& yaml, std::string_view fileName);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsScalar() const { return kind == Kind::Scalar; }
    bool IsList() const { return kind == Kind::List; }
    bool IsMap() const { return kind == Kind::Map; }

    /// The map's last entry of that key, or null.
    const DataNode* Find(std::string_view name) const;
    /// Like Find, but the entry must exist.
    const DataNode& operator[](std::string_view name) const;
    /// The items, once the kind is checked. An empty value counts as an empty list or map.
    const std::vector<DataNode>& AsList() const;
    const std::vector<DataNode>& AsMap() const;
    const std::string& AsString() const;
    bool AsBool() const;
    double AsNumber() const;
    float AsFloat() const { return static_cast<float>(AsNumber()); }
    long long AsInteger() const;

    [[noreturn]] void Fail(std::string_view problem) const;
};

}
