#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace WendraGame {

struct TextAsset;

/// One parsed XML document. The constructors throw for a file that cannot be read or text that is not well formed.
class XMLReader {
public:
    explicit XMLReader(const std::filesystem::path& file);
    explicit XMLReader(const TextAsset& resource);

    const pugi::xml_document& GetDocument() const { return document; }
    pugi::xml_node GetRootElement() const { return document.document_element(); }

private:
    void Parse(const std::string& text);

    pugi::xml_document document;
};

/// Names are matched exactly, letter case included. An empty element or name finds nothing.
namespace XMLHelper {

/// The first direct child element of that name, or an empty node.
pugi::xml_node GetChildElementIC(pugi::xml_node element, std::string_view childName);
/// Nothing for an attribute that is missing or empty.
std::optional<std::string> GetAttrValIC(pugi::xml_node element, const std::string& attributeName);

}

}
