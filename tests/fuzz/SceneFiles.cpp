#include "Fuzz.h"

#include "engine/base/Bytes.h"
#include "engine/base/Exceptions.h"
#include "engine/resources/DataNode.h"

namespace WendraGame::Fuzz {

namespace {

/// Asks each node for everything a loader asks for, so that every reading path runs.
void Walk(const DataNode& node) {
    if (node.IsScalar()) {
        for (const auto read : {+[](const DataNode& n) { n.AsBool(); }, +[](const DataNode& n) { n.AsInteger(); },
                                +[](const DataNode& n) { n.AsNumber(); }}) {
            try {
                read(node);
            } catch (const FormatException&) {
            }
        }
    }
    for (const DataNode& item : node.items)
        Walk(item);
}

}

void Run(std::span<const std::uint8_t> bytes) {
    Walk(DataNode::Parse(std::string(AsText(bytes)), "fuzz.yaml"));
}

std::vector<Input> Seeds() {
    std::vector<Input> seeds = ProjectFiles("assets/common/scenes", ".yaml", 12);
    seeds.push_back(ToInput("- &a {name: A, children: [{name: B}]}\n- <<: *a\n  name: C\n- *a\n"));
    return seeds;
}

}
