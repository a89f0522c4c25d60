#include "Fuzz.h"

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/resources/DataNode.h"

#include <unordered_set>

namespace WendraGame::Fuzz {

namespace {

/// Asks each node for everything a loader asks for, so that every reading path runs. What a scalar reads as depends on
/// its text alone, so each text is read once: aliases may copy one scalar a hundred thousand times, and a refusal
/// costs an exception, which would make the walk, not the loader, what times out.
void Walk(const DataNode& node, std::unordered_set<std::string>& read) {
    if (node.IsScalar() && read.insert(node.text).second) {
        for (const auto read : {+[](const DataNode& n) { n.AsBool(); }, +[](const DataNode& n) { n.AsInteger(); },
                                +[](const DataNode& n) { n.AsNumber(); }}) {
            try {
                read(node);
            } catch (const FormatException&) {
            }
        }
    }
    for (const DataNode& item : node.items)
        Walk(item, read);
}

}

void Run(std::span<const std::uint8_t> bytes) {
    std::unordered_set<std::string> read;
    Walk(DataNode::Parse(std::string(AsText(bytes)), "fuzz.yaml"), read);
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds = ProjectFiles("assets/common/scenes", ".yaml", 12);
    seeds.push_back(ToInput("- &a {name: A, children: [{name: B}]}\n- <<: *a\n  name: C\n- *a\n"));
    return seeds;
}

}
