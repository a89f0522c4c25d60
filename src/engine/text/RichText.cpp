/*
 * Parses tagged text in one pass from left to right, over UTF-16 units. A tag adds no character of
 * its own, except for a sprite; it changes the parser's state, and Add stamps that state on the
 * characters that follow. What cannot be read as a tag falls through and is kept as ordinary text.
 * Links count in resulting characters, while a source index counts units of the text as written.
 */
#include "engine/text/RichText.h"

#include "engine/base/Palette.h"
#include "engine/base/Text.h"

#include <charconv>

namespace WendraGame {
namespace {

/// Longer runs between angle brackets are taken for text.
constexpr size_t MAX_TAG_LENGTH = 512;
/// The height of a line that "<line-height=100%>" stands for, in ems.
constexpr float FULL_LINE_HEIGHT = 1.25f;

// The whole string has to be digits: "8g" stops at the g and gives nothing, and so does an empty
// string.
std::optional<unsigned> ParseHex(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, 16);
    return error == std::errc() && end == digits.end() ? std::optional(value) : std::nullopt;
}

std::optional<Color> ParseColor(std::string_view text) {
    const std::optional<Color> ours = Palette::Find(text);
    return ours ? ours : Color::Parse(text);
}

std::optional<TagLength> ParseLength(std::string_view text, float emsAtFullPercent = 1) {
    // from_chars accepts a minus sign but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    float number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // from_chars also reads "inf" and "nan", which would spoil the pen positions worked out from
    // them.
    if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
    const std::string_view unit(end, text.end());
    if (unit.empty() || unit == "px") return TagLength{.units = number};
    if (unit == "em") return TagLength{.ems = number};
    // "150%" is 1.5 em as a size, but 1.875 em as a line height, where the full measure is 1.25.
    if (unit == "%") return TagLength{.ems = number / 100 * emsAtFullPercent};
    return std::nullopt;
}

/// As ParseLength, but "+4" and "-4" count from the label's size.
std::optional<TagLength> ParseSize(std::string_view text) {
    auto size = ParseLength(text);
    // The added em is the label's own size: "+4" becomes 4 units and 1 em, which is 36 at a font
    // size of 32, and "-50%" becomes half an em.
    if (size && (text.starts_with('+') || text.starts_with('-'))) size->ems += 1;
    return size;
}

std::optional<float> ParseAlign(std::string_view text) {
    if (text == "left") return 0.0f;
    if (text == "center") return 0.5f;
    if (text == "right") return 1.0f;
    return std::nullopt;
}

std::string_view Unquoted(std::string_view text) {
    // A lone quotation mark stays, since it cannot be both ends of a pair.
    const bool quoted =
        text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front();
    return quoted ? text.substr(1, text.size() - 2) : text;
}

/// The resource that `="sheet" name="star"`, ` name="star"` or `="sheet/star"` names.
std::string SpritePath(std::string_view arguments) {
    constexpr std::string_view NAME = " name=";
    const size_t nameAt = arguments.find(NAME);
    // Without a name `nameAt` is npos, and substr then takes the whole string as the sheet.
    std::string_view sheet = arguments.substr(0, nameAt);
    if (sheet.starts_with('=')) sheet.remove_prefix(1);
    std::string path(Unquoted(sheet));
    if (nameAt == std::string_view::npos) return path;
    if (!path.empty()) path += '/';
    return path.append(Unquoted(arguments.substr(nameAt + NAME.size())));
}

/// The values that nested tags of one kind have given, innermost last.
template <typename T>
class TagStack {
public:
    /// Opens or closes a tag; false when an opening tag has no usable value.
    bool Apply(bool closing, const std::optional<T>& value) {
        if (closing && !values.empty()) values.pop_back();
        if (!closing && value) values.push_back(*value);
        // A closing tag with nothing to close still counts as read and vanishes from the text,
        // while an opening tag with a bad value stays visible.
        return closing || value;
    }

    std::optional<T> Top() const { return values.empty() ? std::nullopt : std::optional(values.back()); }

private:
    std::vector<T> values;
};

// Serves for one Run, which moves the result out. The format is held by reference and has to
// outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const TextFormat& format) : source(Text::ToUtf16(text)), format(format) {}

    RichText Run() {
        result.characters.reserve(source.size());
        while (at < source.size()) {
            if (ReadTag() || ReadEscape()) continue;
            // After a failed tag this adds just the "<". The rest is scanned afresh, so a real tag
            // further on is still found.
            Add(source[at]);
            ++at;
        }
        // A link left open runs to the end of the text.
        CloseLink();
        return std::move(result);
    }

private:
    bool ReadEscape() {
        if (!format.parseControlCharacters || source[at] != u'\\') return false;
        // At the last unit this reads the string's terminating null, which matches neither letter.
        const char16_t letter = source[at + 1];
        if (letter != u'n' && letter != u't') return false;
        // Add records `at` as the source index, so it has to run before `at` moves on.
        Add(letter == u'n' ? u'\n' : u'\t');
        at += 2;
        return true;
    }

    bool ReadTag() {
        if (!format.richText || source[at] != u'<') return false;
        // The closing bracket must lie within this window too, so a tag's contents can be 511
        // units long at most.
        const std::u16string_view rest = std::u16string_view(source).substr(at + 1, MAX_TAG_LENGTH);
        const size_t end = rest.find_first_of(u"<>");
        // Another "<" before the ">" means that this one was text: in "1 < 2 <b>" the second
        // bracket opens the tag.
        if (end == std::u16string_view::npos || rest[end] != u'>') return false;
        if (!ApplyTag(Text::FromUtf16(rest.substr(0, end)))) return false;
        // `end` is the length of the contents and 2 stands for the brackets, so "<b>" moves on by
        // 3.
        at += end + 2;
        return true;
    }

    bool ApplyTag(std::string_view tag) {
        // "<#ff0000>" opens a colour on the same stack as "<color=...>", so "</color>" closes it.
        if (tag.starts_with('#')) return ApplyColor(false, tag);
        const bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        const size_t nameEnd = std::min(tag.find_first_of("= "), tag.size());
        const std::string name = Text::ToLower(tag.substr(0, nameEnd));
        const std::string_view arguments = tag.substr(nameEnd);
        const std::string_view value = arguments.starts_with('=') ? Unquoted(arguments.substr(1)) : "";
        // These tags take no arguments: "<b=1>" has no usable value and stays as text.
        const std::optional<bool> bare = arguments.empty() ? std::optional(true) : std::nullopt;

        if (name == "b") return bold.Apply(closing, bare);
        if (name == "i") return italic.Apply(closing, bare);
        if (name == "u") return underline.Apply(closing, bare);
        if (name == "color") return ApplyColor(closing, value);
        if (name == "alpha") return ApplyAlpha(closing, value);
        if (name == "size") return sizes.Apply(closing, ParseSize(value));
        if (name == "align") return aligns.Apply(closing, ParseAlign(value));
        if (name == "line-height") return lineHeights.Apply(closing, ParseLength(value, FULL_LINE_HEIGHT));
        if (name == "link") return ApplyLink(closing, value);
        if (name == "space") return !closing && AddSpace(value);
        // A sprite tag in capitals is the content's own form, and shows as written unless it has been converted.
        if (tag.starts_with("sprite") && name == "sprite") return !closing && AddSprite(arguments);
        return false;
    }

    bool ApplyColor(bool closing, std::string_view value) {
        if (!colors.Apply(closing, ParseColor(value))) return false;
        // An accepted colour tag, opening or closing, ends the alpha in force. A rejected one
        // leaves it alone.
        alpha.reset();
        return true;
    }

    bool ApplyAlpha(bool closing, std::string_view value) {
        // Needs "#" and two hex digits: "#80" is 128 / 255, about 0.5. Alpha has no stack, so a
        // closing tag clears it and does not bring back an outer value.
        const auto byte = value.size() == 3 && value[0] == '#' ? ParseHex(value.substr(1)) : std::nullopt;
        if (closing) alpha.reset();
        if (byte) alpha = *byte / 255.0f;
        return closing || byte;
    }

    bool ApplyLink(bool closing, std::string_view id) {
        // Checked before CloseLink, so that a link without an id leaves the one already open
        // untouched.
        if (!closing && id.empty()) return false;
        // Links do not nest: a new one ends the one before it.
        CloseLink();
        if (!closing) link = TextLink{std::string(id), static_cast<int>(result.characters.size())};
        return true;
    }

    void CloseLink() {
        if (!link) return;
        link->characterCount = static_cast<int>(result.characters.size()) - link->firstCharacterIndex;
        result.links.push_back(std::move(*link));
        link.reset();
    }

    bool AddSpace(std::string_view value) {
        const auto length = ParseLength(value);
        // Neighbouring space tags add up: "<space=1em><space=4>" gives 1 em and 4 units before the
        // next character. With no character after them they have no effect.
        if (length) space = {space.units + length->units, space.ems + length->ems};
        return length.has_value();
    }

    bool AddSprite(std::string_view arguments) {
        std::string path = SpritePath(arguments);
        if (path.empty()) return false;
        // `at` is still on the "<", so the picture's source index is where its tag begins.
        Add(RichText::PICTURE);
        result.characters.back().sprite = std::move(path);
        return true;
    }

    void Add(char16_t code) {
        // Colour, alpha, alignment and line height stay empty when no tag sets them, so that later
        // stages can tell; the rest falls back to the format here.
        const CharacterStyle style{.color = colors.Top(),
                                   .alpha = alpha,
                                   .bold = bold.Top().value_or(format.bold),
                                   .italic = italic.Top().value_or(format.italic),
                                   .underline = underline.Top().value_or(format.underline),
                                   .size = sizes.Top().value_or(TagLength{.ems = 1}),
                                   .align = aligns.Top(),
                                   .lineHeight = lineHeights.Top()};
        // The exchange hands the pending space to this character and clears it, so the next one
        // does not get it again.
        result.characters.push_back({code, static_cast<int>(at), style, std::exchange(space, {})});
    }

    const std::u16string source;
    const TextFormat& format;
    size_t at = 0;
    RichText result;

    TagStack<bool> bold, italic, underline;
    TagStack<Color> colors;
    TagStack<TagLength> sizes, lineHeights;
    TagStack<float> aligns;
    std::optional<float> alpha;
    std::optional<TextLink> link;
    TagLength space;
};

}

RichText RichText::Parse(std::string_view text, const TextFormat& format) {
    return Parser(text, format).Run();
}

}
