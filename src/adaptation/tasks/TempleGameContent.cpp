// Reading the temple content file and the level's own content lines.
#include "adaptation/ContentParser.h"
#include "adaptation/tasks/TempleGameAdaptation.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <charconv>
#include <limits>

namespace WendraGame {
namespace {

using ItemWithWordForms = TempleGameAdaptation::ItemWithWordForms;

/// Whether `character` stands in `text` somewhere after its first character.
bool HasAfterFirst(std::string_view text, char character) {
    // Only the first occurrence is looked at, so "a=b" passes for '=' while a text that begins
    // with '=' does not.
    const size_t found = text.find(character);
    return found != std::string_view::npos && found >= 1;
}

// A pair of braces marks a hint, and so do '|' and '=' together. The second test lets in hints
// without slot marks, such as "target=crow|Find it!", which ParseHintLine takes when the target is
// forced.
bool IsHintLine(std::string_view line) {
    const size_t open = line.find('{');
    const size_t close = line.find('}');
    if (open != std::string_view::npos && close != std::string_view::npos && close >= 1) return true;
    return HasAfterFirst(line, '|') && HasAfterFirst(line, '=');
}

// The first ']' has to be the last character. That keeps symbol lines such as "crow[hard] crow"
// out, since forms follow their bracket.
bool IsGroupLine(std::string_view line) {
    const size_t close = line.find(']');
    return line.find('[') != std::string_view::npos && close == line.size() - 1;
}

std::vector<std::string> SplitDroppingEmpty(std::string_view text, std::string_view separators) {
    return Text::SplitAny(text, separators, Text::SplitOptions::RemoveEmpty);
}

// The whole text must be one number: "-5" is read, while "12x", an empty text and a value too
// large for int give nullopt.
std::optional<int> ReadInteger(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsFormLetter(char letter) {
    return TempleGameAdaptation::ParseWordForm(letter) != WordForm::Unknown;
}

}

// Falls back in steps: an empty plural elative turns into the elative, and if that is empty too,
// the nominative is returned. Unknown is -1 and fails the range test, so it also ends at the
// nominative. The reference points into this description and lives no longer than it does.
const std::string& TempleGameAdaptation::ItemWithWordForms::GetForm(WordForm form) const {
    if (form == WordForm::ElativePlural && wordForms[int(WordForm::ElativePlural)].empty()) form = WordForm::Elative;
    const int index = int(form);
    if (index < 0 || index >= int(wordForms.size()) || wordForms[index].empty())
        return wordForms[int(WordForm::Nominative)];
    return wordForms[index];
}

// Unknown (-1) and NUM_FORMS (8) lie outside the array, and their text is dropped without a
// message.
void TempleGameAdaptation::ItemWithWordForms::SetForm(WordForm form, std::string text) {
    const int index = int(form);
    if (index >= 0 && index < int(wordForms.size())) wordForms[index] = std::move(text);
}

bool TempleGameAdaptation::SymbolSet::Contains(const std::string& symbol) const {
    return std::ranges::find(Symbols, symbol) != Symbols.end();
}

// With the separators " ,|", the input crow,"black crow" is masked as crow,black¤0¤crow, split at
// the comma, and restored to the pieces "crow" and "black crow". Quoted text joins whatever
// touches it, so a"b c"d is one piece. A quoted empty text leaves nothing behind and is dropped
// like any empty piece.
std::vector<std::string> TempleGameAdaptation::SplitWithQuotes(std::string_view separators, std::string_view input) {
    if (input.find('"') == std::string_view::npos) return SplitDroppingEmpty(input, separators);

    // Separators inside quotes hide behind markers while the text is split.
    std::vector<std::pair<std::string, char>> escapes;
    // Markers are stored in the order of the separators, because the masking below uses a
    // character's place in `separators` as its index here.
    for (size_t i = 0; i < separators.size(); ++i)
        escapes.emplace_back(fmt::format("¤{}¤", i), separators[i]);

    std::string masked;
    size_t at = 0;
    while (at < input.size()) {
        const size_t open = input.find('"', at);
        const size_t close = open == std::string_view::npos ? open : input.find('"', open + 1);
        // Covers both the end of the quoted parts and a quote that is never closed. In the latter
        // case the rest stays unmasked, so it keeps its quote mark and is split as usual.
        if (close == std::string_view::npos) {
            masked += input.substr(at);
            break;
        }
        masked += input.substr(at, open - at);
        for (const char c : input.substr(open + 1, close - open - 1)) {
            const size_t separator = separators.find(c);
            masked += separator == std::string_view::npos ? std::string(1, c) : escapes[separator].first;
        }
        at = close + 1;
    }

    std::vector<std::string> pieces = SplitDroppingEmpty(masked, separators);
    for (std::string& piece : pieces)
        for (const auto& [marker, separator] : escapes)
            piece = Text::Replace(piece, marker, std::string(1, separator));
    return pieces;
}

// The first '=' divides a piece, so "a=b=c" gives the key "a" and the value "b=c". Order and
// repeated keys are kept for the caller to settle.
std::vector<std::pair<std::string, std::string>> TempleGameAdaptation::ParseLineParameters(std::string_view text,
                                                                                           bool quotesSupported) {
    std::vector<std::pair<std::string, std::string>> parameters;
    const std::vector<std::string> pieces =
        quotesSupported ? SplitWithQuotes(COMMA_SEPARATED, text) : SplitDroppingEmpty(text, COMMA_SEPARATED);
    for (const std::string& piece : pieces) {
        const size_t equals = piece.find('=');
        if (equals == std::string::npos || equals < 1) {
            Log::Error("Invalid parameter syntax: {}", piece);
            continue;
        }
        parameters.emplace_back(Text::Trim(piece.substr(0, equals)), Text::Trim(piece.substr(equals + 1)));
    }
    return parameters;
}

// Case matters: 'E' and 'e' are different forms. Slot marks in hints and prefixes in symbol lines
// both go through here, so a new letter takes effect in both.
WordForm TempleGameAdaptation::ParseWordForm(char letter) {
    switch (letter) {
    case 'N': return WordForm::Nominative;
    case 'G': return WordForm::Genitive;
    case 'P': return WordForm::Partitive;
    case 'E': return WordForm::Elative;
    case 'e': return WordForm::ElativePlural;
    case 'A': return WordForm::Accusative;
    case 'D': return WordForm::Dative;
    case 'C': return WordForm::Compound;
    default: return WordForm::Unknown;
    }
}

// The letter is not checked against the word forms here; ParseHintLine does that, so it can log
// the bad mark. Each match holds exactly four characters, which lets callers index mark[1] and
// mark[2] directly.
std::vector<TempleGameAdaptation::SlotMatch> TempleGameAdaptation::GetSlotMatches(std::string_view text) {
    const auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<SlotMatch> matches;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        // A mark takes four characters, and later braces have even less room, so the search can
        // end here.
        if (open + 3 >= text.size()) break;
        if (isWordCharacter(text[open + 1]) && std::isdigit(static_cast<unsigned char>(text[open + 2])) &&
            text[open + 3] == '}')
            matches.push_back({open, std::string(text.substr(open, 4))});
    }
    return matches;
}

// Repeated digits count once: "{N0} {G0} {P1}" gives 2, one target and one distractor.
int TempleGameAdaptation::CountUniqueFormatSlots(std::string_view text) {
    // Only marks that are whole count: a lone "{" would otherwise read a digit beyond the text.
    std::array<bool, 10> seen{};
    for (const SlotMatch& match : GetSlotMatches(text))
        seen[match.mark[2] - '0'] = true;
    return static_cast<int>(std::ranges::count(seen, true));
}

// For "Look! {N0}" and position 6, the space is skipped and '!' gives true. Where only white space
// or nothing comes before the position, the result is false.
bool TempleGameAdaptation::IsFirstWordInSentence(std::string_view text, size_t position) {
    // The test runs before the decrement, so the unsigned index stops at 0 and does not wrap
    // around.
    for (size_t i = std::min(position, text.size()); i-- > 0;) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        return c == '!' || c == '.' || c == ';' || c == '?';
    }
    return false;
}

// The order of lines in the content matters. A symbol's "[group]" tag finds only groups that an
// earlier hint line has created, and a symbol set accepts only symbols defined above it. Nothing
// is cleared first, so a second call adds to what is already there.
void TempleGameAdaptation::ParseContent(std::string_view text) {
    std::string group = DEFAULT_GROUP;
    for (const std::string& raw : Text::SplitLines(text)) {
        const std::string line = Text::Trim(raw);
        if (line.empty() || line.starts_with(';') || line.starts_with('#')) continue;
        // Hints are tested first because their text and parameters may contain '=' or brackets;
        // "set=birds|Find {N0}" would otherwise be read as a symbol set.
        if (IsHintLine(line)) {
            ParseHintLine(line, group);
        } else if (IsGroupLine(line)) {
            const size_t open = line.find('[');
            // For "[hard]", open is 0 and the size 6, so four characters from index 1 are taken:
            // "hard". This only remembers the name; the group itself is created by its first hint
            // line.
            group = line.substr(open + 1, line.size() - open - 2);
        } else if (HasAfterFirst(line, '=')) {
            ParseSymbolSetLine(line);
        } else {
            ParseSymbolLine(line);
        }
    }
}

// Groups stand in the order of their first hint line, and that index is what DifficultyRestriction
// refers to. Each group has its own heap allocation, so the returned reference and the hints'
// ParentGroup pointers stay valid when the vector grows.
TempleGameAdaptation::HintGroup& TempleGameAdaptation::GetHintTextGroup(const std::string& name) {
    for (const HintGroupPtr& group : groupedHints)
        if (group->GroupName == name) return *group;
    groupedHints.push_back(std::make_shared<HintGroup>());
    groupedHints.back()->GroupName = name;
    return *groupedHints.back();
}

// Parameters before the first '|' are split off, the slot marks are checked, and only a hint
// without errors is stored. The group is created before the checks, so a group whose hints are all
// rejected still exists and takes up an index.
void TempleGameAdaptation::ParseHintLine(const std::string& line, const std::string& groupName) {
    HintGroup& group = GetHintTextGroup(groupName);
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string text = line;
    const size_t bar = line.find('|');
    if (bar != std::string::npos && bar >= 1) {
        parameters = ParseLineParameters(line.substr(0, bar), false);
        text = Text::Trim(line.substr(bar + 1));
    }

    const int slots = CountUniqueFormatSlots(text);
    const bool forcedTarget =
        std::ranges::any_of(parameters, [](const auto& p) { return Text::EqualsIgnoreCase(p.first, "target"); });
    // A hint that names its own target may leave out the target slot, or have no slots at all. Its
    // slot count is still bounded by the digit check below: digits 0 to 3 allow at most four
    // slots, which fits the four pools.
    if (!forcedTarget) {
        if (slots < 1 || slots > int(group.HintTextPools.size())) {
            Log::Error("Invalid number of format slots in hint text line: {}", text);
            return;
        }
        const size_t targetSlot = text.find("0}");
        if (targetSlot == std::string::npos || targetSlot < 1) {
            Log::Error("Hint text line didn't contain target slot, skipping: {}", text);
            return;
        }
    }

    // All marks are checked before the line is given up, so one pass logs every bad mark in it.
    bool faulty = false;
    for (const SlotMatch& match : GetSlotMatches(text)) {
        if (!IsFormLetter(match.mark[1])) {
            Log::Error("Unknown word form {} in line {}", match.mark, text);
            faulty = true;
        }
        const int digit = match.mark[2] - '0';
        if (digit > MAX_DISTRACTOR_SLOTS_IN_HINTS) {
            Log::Error("Invalid slot index {} (should be 0-{}) in {}, line: {}", digit, MAX_DISTRACTOR_SLOTS_IN_HINTS,
                       match.mark, text);
            faulty = true;
        }
    }
    if (faulty) {
        Log::Error("Line {} had errors, skipping..", text);
        return;
    }

    auto hint = std::make_shared<Hint>();
    hint->ParentGroup = &group;
    // A hint occupies a single line of content, so a line break in it is written as a backslash
    // and an 'n'.
    hint->Text = Text::Replace(text, "\\n", "\n");
    hint->NumSlots = slots;
    // Each distractor slot adds 100 points: a target alone gives 0, a target with two distractors
    // 200.
    hint->difficulty = slots > 0 ? DISTRACTOR_COUNT_POINTS * (slots - 1) : 0;
    hint->SortingFudge = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // When a key is repeated, the later value wins. An unknown key costs only a warning, and a
    // difficulty that is not an integer leaves the offset as it was.
    for (const auto& [key, value] : parameters) {
        const std::string lower = Text::ToLower(key);
        if (lower == "set") {
            hint->SymbolSet = value;
        } else if (lower == "target") {
            hint->ForcedTarget = value;
        } else if (lower == "difficulty") {
            if (const std::optional<int> offset = ReadInteger(value)) hint->DifficultyOffset = *offset;
        } else {
            Log::Warning("Unknown hint line parameter: {} = {} for line: {}", key, value, hint->Text);
        }
    }
    // The pool index is the number of distractor slots: two slots go to pool 1. Hints with no slot
    // share pool 0 with those that name only the target.
    group.HintTextPools[std::max(0, slots - 1)].push_back(std::move(hint));
}

void TempleGameAdaptation::ParseSymbolSetLine(const std::string& line) {
    const size_t equals = line.find('=');
    SymbolSet set;
    set.Name = Text::Trim(line.substr(0, equals));
    for (const std::string& member : SplitDroppingEmpty(line.substr(equals + 1), SYMBOL_SEPARATORS)) {
        // Undefined members are logged and left out, but the set is stored all the same, even if
        // it ends up empty.
        if (itemDefs.contains(member))
            set.Symbols.push_back(member);
        else
            Log::Error("Undefined symbol: {} in symbol set {}", member, set.Name);
    }
    // std::move is only a cast here; the name is still intact when it is used as the key, since
    // the move happens in the assignment itself. A later set of the same name replaces the earlier
    // one.
    symbolSets[set.Name] = std::move(set);
}

void TempleGameAdaptation::ParseSymbolLine(const std::string& line) {
    const std::vector<std::string> pieces = SplitWithQuotes(SYMBOL_SEPARATORS, line);
    if (pieces.size() < 2) {
        Log::Error("Invalid symbol line: {}", line);
        return;
    }
    std::string name = pieces[0];
    ItemWithWordForms description;
    // "crow[hard]" gives the name "crow" and the group "hard". The group is matched without regard
    // to case. If it is not found, the restriction stays 0 and the description is open to all
    // groups.
    const size_t open = name.find('[');
    const size_t close = open == std::string::npos ? open : name.find(']', open);
    if (open != std::string::npos && open >= 1 && close != std::string::npos) {
        const std::string group = name.substr(open + 1, close - open - 1);
        name = name.substr(0, open);
        for (size_t i = 0; i < groupedHints.size(); ++i) {
            if (Text::EqualsIgnoreCase(groupedHints[i]->GroupName, group)) {
                description.DifficultyRestriction = int(i);
                break;
            }
        }
    }

    // An untagged form takes the place after the form before it, tagged or not.
    size_t position = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const size_t colon = piece.find(':');
        if (colon != std::string::npos && colon >= 1) {
            // Only the character right before the colon is read as the form. A colon at the very
            // start does not count as a tag.
            const WordForm form = ParseWordForm(piece[colon - 1]);
            if (form == WordForm::Unknown) {
                Log::Warning("Unknown item prefix {} in {}!", piece[colon - 1], piece);
                // The text is dropped, but its place is still used up, so the untagged forms after
                // it do not shift.
                ++position;
                continue;
            }
            description.SetForm(form, piece.substr(colon + 1));
            // After "P:" (index 2) the position is 3, so an untagged piece that follows becomes
            // the elative.
            position = size_t(form) + 1;
            continue;
        }
        // Ends the line, so tagged forms further on are ignored too; the forms read so far are
        // kept.
        if (position >= description.wordForms.size()) {
            Log::Warning("Too many word forms given in line {}, word: {}", line, piece);
            break;
        }
        description.SetForm(WordForm(position++), piece);
    }
    // Another line for the same symbol adds a further description and does not replace the first;
    // GetItemWordForms draws among them.
    itemDefs[name].push_back(std::move(description));
}

// Restriction 0 admits a description from the first group on. A symbol without such a description
// has none meant for the earliest group. This only warns and changes nothing.
void TempleGameAdaptation::VerifySymbolDefinitions() const {
    for (const auto& [name, descriptions] : itemDefs)
        if (std::ranges::none_of(descriptions, [](const auto& d) { return d.DifficultyRestriction == 0; }))
            Log::Warning("Symbol {} has only difficulty restricted description(s)!", name);
}

// Needs itemDefs to be filled, so the content file has to be read before the level's own lines.
// Lines that give no item are left out, and the list may come back empty.
TrialItems TempleGameAdaptation::ParseItemList(const std::vector<std::string>& content) const {
    TrialItems items;
    for (const std::string& line : content)
        if (TrialItemPtr item = ParseTempleItem(line)) items.push_back(std::move(item));
    if (items.empty()) Log::Error("No valid temple game items found! Missing translations on all symbols?");
    return items;
}

// Returns null for blank lines, comments, symbols without a definition and tags that cannot be
// read. Comments start with ';' or "//" here, whereas the content file uses ';' or '#'.
TrialItemPtr TempleGameAdaptation::ParseTempleItem(const std::string& raw) const {
    std::string line = Text::Trim(raw);
    if (line.empty() || line.starts_with(';') || line.starts_with("//")) return nullptr;

    std::string name;
    if (line.starts_with('"')) {
        // Quotes allow a name with spaces. Without a closing quote, the whole rest of the line is
        // the name.
        const size_t close = line.find('"', 1);
        name = close == std::string::npos ? line.substr(1) : line.substr(1, close - 1);
    } else {
        name = line.substr(0, line.find_first_of(" \t"));
    }
    if (!itemDefs.contains(name)) {
        Log::Warning("Didn't find translations for symbol named '{}'!", name);
        return nullptr;
    }
    std::string picture = name;
    try {
        // The symbol's name doubles as its picture unless an image tag gives another. An exception
        // from the tag costs this one item, not the whole list.
        if (std::optional<std::string> tagged = ContentParser::GetTag("image", line)) picture = *tagged;
    } catch (const ArgumentException& error) {
        Log::Error("{}", error.what());
        return nullptr;
    }

    auto item = std::make_shared<TrialItem>(name, name, picture);
    item->FindImage(levelSettings().trialSettings.imageFolder);
    return item;
}

}
