/*
 * Turns lines of level content into trial items. ParseGroupedSets picks the source, a text
 * resource or the given lines, and feeds it line by line to a GroupReader, which collects the
 * sets. A line that holds a whole set goes through ParseSimpleGroupedSet and a SetBuilder; a line
 * inside a group block is a single definition and goes through ParseItem. Tags are cut out of the
 * text before the rest is interpreted, so the order of the steps matters in most of these
 * functions.
 */
#include "adaptation/ContentParser.h"

#include "content/LevelSettings.h"
#include "core/ResourceList.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame::ContentParser {

namespace {

constexpr std::string_view ITEM_TAGS[] = {ItemTags::IMAGE,     ItemTags::TEXT,   ItemTags::HIDE_ITEM_BACKGROUND,
                                          ItemTags::ITEM_TYPE, ItemTags::TARGET, ItemTags::SOUND};
// An escaped comma is hidden behind the placeholder while the targets are split and put back in
// each token, so "a\,b, c" gives "a,b" and "c".
constexpr std::string_view ESCAPED_COMMA = "\\,";
constexpr std::string_view COMMA_PLACEHOLDER = "%COMMA%";

ItemType ParseItemType(const std::string& text) {
    if (const auto type = FindEnumMember<ItemType>(text)) return *type;
    throw FormatException(fmt::format("'{}' is not an item type", text));
}

// Turns each run of white space into one space but keeps line breaks, which are part of an item's
// text.
std::string CollapseWhiteSpace(const std::string& line) {
    std::u16string collapsed;
    for (char16_t unit : Text::ToUtf16(line)) {
        if (!Text::IsWhiteSpace(unit) || unit == u'\n')
            collapsed += unit;
        else if (!collapsed.ends_with(u' '))
            collapsed += u' ';
    }
    return Text::FromUtf16(collapsed);
}

std::vector<std::string> Tokens(const std::string& part) {
    // One comma anywhere makes commas the only separator, so "big dog, cat" is two tokens and "big
    // dog" alone is also two. Callers trim the space left after a comma.
    return Text::Split(part, Text::Contains(part, ",") ? ',' : ' ');
}

/// Cuts a bracketed suffix off the token and returns what stood between the brackets.
std::optional<std::string> TakeSuffix(std::string& token, char opening, char closing) {
    const size_t start = token.find(opening);
    const size_t end = token.find(closing, start);
    // A missing opening bracket ends up here too, since a search that starts at npos finds
    // nothing. A bracket in first place is left alone because no text would remain before it.
    if (start == 0 || end == token.npos) return std::nullopt;
    std::string inner = token.substr(start + 1, end - start - 1);
    // Everything from the opening bracket on is removed, even text behind the closing one.
    // AddTarget takes square brackets first, so they must come last, as in "la(fish)[laa]".
    token.erase(start);
    return inner;
}

/// Cuts `sound="name"` off the token and returns the name.
std::optional<std::string> TakeQuotedSound(std::string& token) {
    const size_t start = token.find("sound=");
    if (start == token.npos) return std::nullopt;
    const size_t opening = token.find('"', start);
    const size_t closing = token.rfind('"');
    // A single quotation mark is found by both searches, hence the comparison of the two
    // positions.
    if (opening == token.npos || closing == opening)
        throw FormatException(fmt::format("The sound of '{}' is not in quotes", token));
    std::string sound = Text::Trim(token.substr(opening + 1, closing - opening - 1));
    token = Text::Trim(token.substr(0, start));
    return sound;
}

/// Builds the items of one grouped-set line.
class SetBuilder {
public:
    SetBuilder(ItemCase itemCase, const LevelSettings& settings) : itemCase(itemCase), settings(settings) {}

    // Cuts the tag out of the caller's line, so the later steps no longer see it.
    void AddInstruction(std::string_view tag, std::string& line) {
        if (const auto value = GetTag(tag, line)) {
            items.push_back(std::make_shared<TrialItem>(std::string(tag), *value));
            items.back()->itemType = ItemType::INSTRUCTION;
        }
    }

    void AddTargets(const std::string& part) {
        int index = 0;
        for (const std::string& token : Tokens(Text::Replace(part, ESCAPED_COMMA, COMMA_PLACEHOLDER)))
            AddTarget(Text::Trim(Text::Replace(token, COMMA_PLACEHOLDER, ",")), index++);
        // The model is joined from the finished targets, so it has to wait for the last one.
        if (Module() == IngameModule::BaseWritingGame) AddModel();
    }

    void AddDistractors(const std::string& part) {
        // Covers a line that ends with the bar.
        if (part.empty()) return;
        for (const std::string& token : Tokens(part)) {
            TrialItem& item = Add(Text::Trim(token));
            item.SetItemCase(itemCase);
            item.itemType = ItemType::DISTRACTOR;
        }
    }

    // In order: instructions, targets, the model of a writing level, distractors.
    TrialItems items;

private:
    IngameModule Module() const { return settings.moduleSettings.gameModule; }

    TrialItem& Add(const std::string& text) {
        items.push_back(TrialItem::FromText(text));
        items.back()->SetSoundFolder(settings.trialSettings.soundFolder);
        // The reference stays valid when the vector grows, because the vector holds pointers to
        // the items.
        return *items.back();
    }

    // The suffixes come off from the outside in: "la*(fish)[laa]" yields sound "laa", then image
    // "fish", then the preview mark, and leaves "la". In modules without previews the asterisk
    // stays in the text.
    void AddTarget(std::string token, int index) {
        if (auto quoted = TakeQuotedSound(token)) sound = std::move(quoted);
        if (auto bracketed = TakeSuffix(token, '[', ']')) sound = std::move(bracketed);
        const auto image = TakeSuffix(token, '(', ')');
        const bool hasPreviews = Module() == IngameModule::SentenceForming || Module() == IngameModule::BaseWritingGame;
        const bool isPreview = hasPreviews && token.ends_with('*');
        if (isPreview) token.pop_back();

        TrialItem& item = Add(token);
        item.SetItemCase(itemCase);
        item.itemType = isPreview ? ItemType::PREVIEW : ItemType::SELECTION;
        item.canClick = !isPreview;
        item.presetSoundName = sound;
        item.ParseHighlight();
        item.image = image.value_or("");
        item.FindImage(settings.trialSettings.imageFolder);
        item.SetTarget(true);
        item.originalIndex = index;
    }

    /// In a writing level the target is the whole word, not its parts.
    void AddModel() {
        std::string word;
        for (const auto& item : items) {
            item->SetTarget(false);
            word += item->PlainText();
        }
        // Added only after the loop, since adding an item may invalidate the iterators over the
        // vector.
        TrialItem& model = Add(word);
        model.itemType = ItemType::MODEL;
        model.presetSoundName = sound;
        model.SetTarget(true);
    }

    ItemCase itemCase;
    // Held by reference, so the settings must outlive the builder.
    const LevelSettings& settings;
    /// A target's sound stays in force for the targets after it.
    std::optional<std::string> sound;
};

std::vector<std::string> ReadSetLines(const std::string& path) {
    const auto text = ResourceList::Instance().GetText(path);
    if (!text) throw IOException(fmt::format("The content file '{}' does not exist", path));

    std::vector<std::string> lines = Text::SplitLines(*text);
    // Comments in a content file begin with "#", unlike those in item definitions.
    std::erase_if(lines, [](const std::string& line) { return line.empty() || line.starts_with('#'); });
    return lines;
}

/// Reads one line of grouped content after another.
class GroupReader {
public:
    GroupReader(ItemCase itemCase, const LevelSettings& settings) : itemCase(itemCase), settings(settings) {}

    void ReadFileLine(const std::string& line) {
        // The line is parsed before anything is stored, so one that throws leaves no partial set
        // behind.
        sets.push_back(ParseSimpleGroupedSet(CollapseWhiteSpace(line), itemCase, settings));
    }

    void ReadInlineLine(const std::string& rawLine) {
        // Inline content writes a line break as a backslash and an "n"; file lines do not get this
        // replacement.
        const std::string line = Text::Replace(CollapseWhiteSpace(rawLine), "\\n", "\n");
        if (line.starts_with("group:")) {
            inGroup = true;
            // Starts an empty set that the following definitions fill. Whatever else stands on the
            // group line is ignored.
            sets.emplace_back();
        } else if (!inGroup) {
            sets.push_back(ParseSimpleGroupedSet(line, itemCase, settings));
        } else if (auto item = ParseItem(line, itemCase, settings.trialSettings.soundFolder)) {
            sets.back().push_back(std::move(item));
        }
    }

    std::vector<TrialItems> sets;

private:
    ItemCase itemCase;
    const LevelSettings& settings;
    // Never goes back to false, so one-line sets must come before the first group.
    bool inGroup = false;
};

}

bool IsBlankOrComment(const std::string& line) {
    const std::string text = Text::Trim(line);
    return text.empty() || text.starts_with(';') || text.starts_with("//");
}

TrialItemPtr ParseItem(const std::string& definition, ItemCase itemCase, const std::string& soundFolder) {
    if (IsBlankOrComment(definition)) return nullptr;

    TagValues tags;
    const std::string rest = ParseItemTags(tags, Text::Trim(definition), ITEM_TAGS);
    // A text tag wins over the untagged rest, whose surrounding quotes are dropped.
    const std::string text = HandleCase(GetItemField(tags, ItemTags::TEXT).value_or(Text::Trim(rest, "\"")), itemCase);

    // With 'cat text=""' the text is empty and the first argument falls back to "cat".
    auto item = std::make_shared<TrialItem>(text.empty() ? rest : text, text);
    item->image = GetItemField(tags, ItemTags::IMAGE).value_or("");
    // Stays unset without a tag, which differs from an empty name; the image has no such
    // distinction.
    item->presetSoundName = GetItemField(tags, ItemTags::SOUND);
    item->ParseHighlight();
    item->SetSoundFolder(soundFolder);
    if (const auto type = GetItemField(tags, ItemTags::ITEM_TYPE)) item->itemType = ParseItemType(*type);
    if (const auto target = GetItemField(tags, ItemTags::TARGET)) item->SetTarget(Format::ParseBool(*target));
    // Despite the tag's name, content hides the background by writing "false".
    if (const auto shown = GetItemField(tags, ItemTags::HIDE_ITEM_BACKGROUND))
        item->showBackground = Format::ParseBool(*shown);
    return item;
}

// In 'cat image="cat"' the tag starts at 4 and its value at 11, the closing quote is at 14, and
// erasing 11 characters from 4 leaves "cat" after trimming.
std::string ParseItemTags(TagValues& values, std::string definition, std::span<const std::string_view> tags) {
    for (std::string_view tag : tags) {
        const std::string opening = std::string(tag) + "=\"";
        const size_t start = definition.find(opening);
        if (start == definition.npos) continue;

        const size_t valueStart = start + opening.size();
        const size_t end = definition.find('"', valueStart);
        if (end == definition.npos) {
            Log::Error("Error while parsing items tags for '{}'!", definition);
            // The tags after this one are not looked for and stay in the returned text, but the
            // values already found are kept.
            break;
        }
        values[std::string(tag)] = Text::Trim(definition.substr(valueStart, end - valueStart));
        definition.erase(start, end + 1 - start);
    }
    return Text::Trim(definition);
}

std::optional<std::string> GetItemField(const TagValues& values, std::string_view tag) {
    const auto found = values.find(tag);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

std::vector<TrialItems> ParseGroupedSets(const std::vector<std::string>& content, ItemCase itemCase,
                                         const LevelSettings& settings, OnMalformedLine onMalformedLine) {
    // Only the first entry is looked at; if it names a file, the other entries are not read.
    const bool fromFile = !content.empty() && content.front().ends_with(".txt");
    GroupReader reader(itemCase, settings);
    // The file is read outside the try block, so a missing one throws even when malformed lines
    // are to be skipped.
    for (const std::string& line : fromFile ? ReadSetLines(content.front()) : content) {
        try {
            fromFile ? reader.ReadFileLine(line) : reader.ReadInlineLine(line);
        } catch (const Exception& error) {
            if (onMalformedLine == OnMalformedLine::Throw) throw;
            Log::Error("Skipped the content line '{}': {}", line, error.what());
        }
    }
    // The sets are a member of a local object, so without the move they would be copied.
    return std::move(reader.sets);
}

TrialItems ParseSimpleGroupedSet(std::string line, ItemCase itemCase, const LevelSettings& settings) {
    SetBuilder set(itemCase, settings);
    // Instructions are taken out before the split, so a bar or comma inside their quotes does not
    // act as a separator.
    set.AddInstruction(ItemTags::TEXT, line);
    set.AddInstruction(ItemTags::SOUND, line);
    const auto parts = Text::Split(line, '|');
    set.AddTargets(Text::Trim(parts[0]));
    // Anything after a second bar is ignored.
    if (parts.size() > 1) set.AddDistractors(Text::Trim(parts[1]));
    return std::move(set.items);
}

std::optional<std::string> GetTag(std::string_view tag, std::string& line, size_t start) {
    const size_t tagStart = line.find(std::string(tag) + "=", start);
    if (tagStart == line.npos) return std::nullopt;

    const size_t opening = line.find('"', tagStart);
    // Without the test, npos + 1 would wrap to 0 and the search would restart at the beginning of
    // the line.
    const size_t closing = opening == line.npos ? opening : line.find('"', opening + 1);
    if (closing == line.npos) throw ArgumentException(fmt::format(R"(Error on line {}, looking for "{}")", line, tag));

    std::string value = line.substr(opening + 1, closing - opening - 1);
    // The line changes only once the whole tag has been found, so a throw leaves it as it was.
    line = Text::Trim(line.erase(tagStart, closing + 1 - tagStart));
    return value;
}

}
