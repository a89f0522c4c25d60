/*
 * Reads the first document of a YAML text into a tree of nodes and takes typed values out of it.
 * The parser sends events to a builder, which keeps the containers that are still open on a stack:
 * a finished node joins the one on top, or becomes the document when none is open. Anchored nodes
 * are remembered once they are complete, and merge keys are resolved as each map closes. The
 * accessors check kind and spelling only when a value is asked for, and report through Fail, which
 * names the node's own file and line.
 */
#include "engine/resources/DataNode.h"

#include "engine/base/Exceptions.h"

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <charconv>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

namespace WendraGame {
namespace {

/// Every node names its file, so the names are kept once, for the whole run.
std::string_view Interned(std::string_view fileName) {
    // Guards both the search and the insertion, so threads may parse at the same time.
    static std::mutex mutex;
    static auto& names = *new std::set<std::string, std::less<>>;
    const std::lock_guard lock(mutex);
    // A set never moves its elements, so the view stays good while other names are added. A name
    // seen before yields the first copy.
    return *names.emplace(fileName).first;
}

/// Aliases copy their anchor's tree, so a short file can ask for an endless one.
constexpr size_t MAX_ALIASES = 10'000;
// 16 << 20 is 16,777,216 bytes, measured by Weight and summed over all aliases of one document.
constexpr size_t MAX_ALIASED_BYTES = 16 << 20;

/// What a tree takes in memory, roughly.
size_t Weight(const DataNode& node) {
    // Only an estimate: spare capacity is left out, and a short string stored inside its node
    // counts twice.
    size_t weight = sizeof(DataNode) + node.key.size() + node.text.size();
    for (const DataNode& item : node.items)
        weight += Weight(item);
    return weight;
}

/// Turns the parser's events into nodes.
class TreeBuilder final : public YAML::EventHandler {
public:
    explicit TreeBuilder(std::string_view file) : document{.file = file, .line = 1}, file(file) {}

    DataNode document;

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Add(At(mark, DataNode::Kind::Null), anchor); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        const auto found = anchors.find(anchor);
        // A container's anchor is recorded only when it closes, so an alias inside it finds
        // nothing.
        if (found == anchors.end()) At(mark, DataNode::Kind::Null).Fail("an alias stands inside its own anchor");
        aliasedBytes += found->second.weight;
        // Checked before the copy is made. Weights are those of expanded trees, so nesting counts
        // in full: if `a` weighs 1,000 bytes and `b` lists ten aliases of it, each alias of `b`
        // adds over 10,000.
        if (++aliases > MAX_ALIASES || aliasedBytes > MAX_ALIASED_BYTES) {
            At(mark, DataNode::Kind::Null)
                .Fail(fmt::format("the aliases copy more than {} times or {} bytes", MAX_ALIASES, MAX_ALIASED_BYTES));
        }
        // Anchor 0 means none. Nodes inside the copy keep the lines of the place where they were
        // written.
        Add(found->second.node, 0);
    }
    // The tag is dropped, so a quoted "12" and a plain 12 give the same node.
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& text) override {
        DataNode node = At(mark, DataNode::Kind::Scalar);
        node.text = text;
        Add(std::move(node), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open.push_back({At(mark, DataNode::Kind::List), anchor});
    }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open.push_back({At(mark, DataNode::Kind::Map), anchor});
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

private:
    struct Container {
        DataNode node;
        YAML::anchor_t anchor;
        // A key already read whose value has not arrived yet.
        std::optional<DataNode> key;
    };

    DataNode At(const YAML::Mark& mark, DataNode::Kind kind) const {
        // The parser counts lines from zero, people from one.
        return {.kind = kind, .file = file, .line = mark.line + 1};
    }

    void Add(DataNode node, YAML::anchor_t anchor) {
        // Copied before the node receives its key, so an alias does not bring along the key its
        // anchor stood under.
        if (anchor) anchors[anchor] = {node, Weight(node)};
        if (open.empty()) {
            document = std::move(node);
            return;
        }
        Container& container = open.back();
        if (container.node.IsMap()) {
            // A map's children arrive in turn as key, value, key, value; the first of each pair is
            // only held back.
            if (!container.key) {
                container.key = std::move(node);
                return;
            }
            // A list or a map as a key fails here. The entry then takes its key's line, so errors
            // point at the start of the entry even when the value begins further down.
            node.key = container.key->AsString();
            node.line = container.key->line;
            container.key.reset();
        }
        container.node.items.push_back(std::move(node));
    }

    void Close() {
        Container closed = std::move(open.back());
        // Popped before Add, which takes the top of the stack for the parent.
        open.pop_back();
        // Merged before Add records the anchor, so maps that inherit from this one see its
        // inherited entries too.
        if (closed.node.Find("<<")) Merge(closed.node);
        closed.node.items.shrink_to_fit();
        Add(std::move(closed.node), closed.anchor);
    }

    // The map's own entries win wherever they stand, and inherited ones take the place of `<<`:
    // {<<: {a: 1, b: 2}, b: 3} becomes {a: 1, b: 3}. An empty `<<` adds nothing; a list there
    // fails.
    static void Merge(DataNode& map) {
        std::vector<DataNode> merged;
        for (const DataNode& entry : map.items) {
            if (entry.key != "<<") {
                merged.push_back(entry);
                continue;
            }
            for (const DataNode& inherited : entry.AsMap())
                if (!map.Find(inherited.key)) merged.push_back(inherited);
        }
        map.items = std::move(merged);
    }

    std::string_view file;
    std::vector<Container> open;
    struct Anchored {
        DataNode node;
        size_t weight = 0;
    };
    std::map<YAML::anchor_t, Anchored> anchors;
    size_t aliases = 0;
    size_t aliasedBytes = 0;
};

template <class Number>
Number ParseNumber(const DataNode& node, std::string_view expected) {
    std::string_view text = node.AsString();
    // from_chars accepts a leading minus but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12px" stops at the p, "1.5" as a whole number stops at the
    // dot. Empty and out-of-range values fail as well.
    if (error != std::errc() || end != text.data() + text.size())
        node.Fail(fmt::format("'{}' is not {}", node.text, expected));
    return value;
}

}

DataNode DataNode::Parse(const std::string& yaml, std::string_view fileName) {
    TreeBuilder builder(Interned(fileName));
    try {
        std::istringstream stream(yaml);
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        DataNode{.file = fileName, .line = error.mark.line + 1}.Fail(error.msg);
    }
    return std::move(builder.document);
}

const DataNode* DataNode::Find(std::string_view name) const {
    // Other kinds have no entries to find, so optional settings can be looked up in an empty
    // value.
    if (!IsMap()) return nullptr;
    // Searched from the back, so {a: 1, a: 2} gives 2, while AsMap still shows both.
    for (auto entry = items.rbegin(); entry != items.rend(); ++entry)
        if (entry->key == name) return &*entry;
    return nullptr;
}

const DataNode& DataNode::operator[](std::string_view name) const {
    const DataNode* entry = Find(name);
    // Reported at the line of the map, since a missing entry has none.
    if (!entry) Fail(fmt::format("'{}' is missing", name));
    return *entry;
}

const std::vector<DataNode>& DataNode::AsList() const {
    if (!IsList() && !IsNull()) Fail("expected a list");
    return items;
}

const std::vector<DataNode>& DataNode::AsMap() const {
    if (!IsMap() && !IsNull()) Fail("expected a map");
    return items;
}

const std::string& DataNode::AsString() const {
    if (!IsScalar() && !IsNull()) Fail("expected a single value");
    return text;
}

bool DataNode::AsBool() const {
    // Exact spelling only: "True", "yes" and an empty value all fail.
    if (AsString() != "true" && text != "false") Fail(fmt::format("'{}' is neither true nor false", text));
    return text == "true";
}

double DataNode::AsNumber() const {
    return ParseNumber<double>(*this, "a number");
}

long long DataNode::AsInteger() const {
    return ParseNumber<long long>(*this, "a whole number");
}

void DataNode::Fail(std::string_view problem) const {
    throw FormatException(fmt::format("{}:{}: {}", file, line, problem));
}

}
