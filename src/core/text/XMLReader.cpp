/*
 * Parses the XML of a file or an asset into the reader's document, throwing when it is malformed,
 * and offers lookups on nodes.
 */
#include "core/text/XMLReader.h"

#include "core/files/FileOperations.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

namespace WendraGame {

XMLReader::XMLReader(const std::filesystem::path& file) {
    Parse(FileOperations::ReadTextFile(file));
}

XMLReader::XMLReader(const TextAsset& resource) {
    Parse(resource.text);
}

void XMLReader::Parse(const std::string& text) {
    const pugi::xml_parse_result result = document.load_string(text.c_str());
    if (!result)
        throw FormatException(fmt::format("Malformed XML at offset {}: {}", result.offset, result.description()));
}

pugi::xml_node XMLHelper::GetChildElementIC(pugi::xml_node element, std::string_view childName) {
    // Takes the first direct child whose name matches exactly; without one, the node returned is
    // null.
    return element.find_child(
        [&](pugi::xml_node child) { return child.type() == pugi::node_element && child.name() == childName; });
}

std::optional<std::string> XMLHelper::GetAttrValIC(pugi::xml_node element, const std::string& attributeName) {
    const std::string value = element.attribute(attributeName.c_str()).value();
    // pugixml gives an empty value for a missing attribute, so a missing and an empty one both
    // return nothing.
    return value.empty() ? std::nullopt : std::optional(value);
}

}
