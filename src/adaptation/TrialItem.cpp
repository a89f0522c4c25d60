/*
 * Prepares an item's texts, image and sounds for display and play. `SetRichText` derives two forms
 * from one source: `plainText` without highlight braces, used to look up speech, and `richText`
 * with display markup. `InitItemSound` then fills `itemSounds`, either from the preset names or
 * from the plain text, and both ways end in `FindItemSound`. The folder, the text and any
 * highlight in the name must therefore be settled before the sounds are initialised.
 */
#include "adaptation/TrialItem.h"

#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

namespace {

constexpr std::string_view SOUND_ROOT = "sound/";

// Upper case throughout, because names are upper-cased before they are compared with these.
constexpr std::string_view FORBIDDEN_IN_WINDOWS[] = {
    "CON",  "AUX",  "NUL",  "PRN",  "CLOCK$", "COM0", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT0", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

/// Other spellings under which an item's sound may be filed, in the order they are tried.
constexpr std::pair<std::string_view, std::string_view> SOUND_NAME_RESPELLINGS[] = {{" ", "_"}, {"-", ""}, {"·", ""}};

/// Turns the first `<SPRITE=sheet:name>` into the tag that labels understand.
std::string ConvertSpriteTag(std::string text) {
    constexpr std::string_view OPENING = "<SPRITE=";
    const size_t start = text.find(OPENING);
    const size_t end = text.find('>', start);
    // Also covers a text without the opening, as a search that starts at `npos` finds nothing.
    if (end == text.npos) return text;

    const std::string inner = text.substr(start + OPENING.size(), end - start - OPENING.size());
    const size_t colon = inner.find(':');
    // Needs a sheet name before the colon; otherwise the text stays as it is. With "animals:cat"
    // inside, the new tag holds "animals/cat".
    if (colon == 0 || colon == inner.npos) return text;
    const std::string tag = fmt::format(R"(<sprite="{}/{}">)", inner.substr(0, colon), inner.substr(colon + 1));
    return text.replace(start, end + 1 - start, tag);
}

/// Where the file's name without folders and extension begins and ends.
std::pair<size_t, size_t> BaseNameBounds(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t start = slash == path.npos ? 0 : slash + 1;
    // Ends at the first dot after the last slash, or at the end of the path if there is none:
    // "sound/con.ogg" gives 6 and 9.
    return {start, std::min(path.find('.', start), path.size())};
}

}

// `ItemCase::Undefined` leaves the text unchanged.
std::string HandleCase(const std::string& text, ItemCase itemCase) {
    if (itemCase == ItemCase::UpperCase) return Text::ToUpper(text);
    if (itemCase == ItemCase::LowerCase) return Text::ToLower(text);
    return text;
}

// Needs both braces, so a lone one is treated as ordinary text and is kept.
bool HasHighlight(const std::string& text) {
    return text.find('{') != text.npos && text.find('}') != text.npos;
}

std::string WithoutBraces(std::string text) {
    std::erase_if(text, [](char character) { return character == '{' || character == '}'; });
    return text;
}

TrialItem::TrialItem(std::string name, std::string text, std::string image)
    : name(std::move(name)), image(std::move(image)) {
    SetRichText(std::move(text));
}

TrialItemPtr TrialItem::FromText(const std::string& text) {
    return std::make_shared<TrialItem>(text, text);
}

// The copy is a plain `TrialItem` even if this object is of a derived type. The current answer of
// `IsTarget()` is therefore stored in the copy's own field.
TrialItemPtr TrialItem::Clone() const {
    auto copy = std::make_shared<TrialItem>(*this);
    copy->isTarget = IsTarget();
    return copy;
}

void TrialItem::SetRichText(std::string text) {
    // Taken before any markup goes in, so that the sound lookup sees "kissa" for "k{i}ssa" and not
    // the replacements for the braces.
    plainText = text;
    if (HasHighlight(text)) {
        plainText = WithoutBraces(text);
        text = Text::Replace(text, "{", GameSettings::uiSettings.itemTextBraceReplacement1);
        text = Text::Replace(text, "}", GameSettings::uiSettings.itemTextBraceReplacement2);
    }
    richText = GameSettings::textSettings.allowTextSprites ? ConvertSpriteTag(std::move(text)) : std::move(text);
}

void TrialItem::SetItemCase(ItemCase itemCase) {
    plainText = HandleCase(plainText, itemCase);
    richText = HandleCase(richText, itemCase);
}

// Turns the name "k{i}ssa" into "kissa" and makes that the preset sound, unless one was already
// set. From then on `InitItemSound` uses the preset and no longer the text.
void TrialItem::ParseHighlight() {
    if (!HasHighlight(name)) return;
    name = WithoutBraces(name);
    if (!presetSoundName) presetSoundName = name;
}

void TrialItem::FindImage(const std::string& imageFolder) {
    if (image.empty() || imageFolder.empty()) return;
    // Replaces the short name with the path found; without a match the name stays.
    if (const auto path = ResourceList::Instance().FindImage(imageFolder, image)) image = *path;
}

// Ends every folder but an empty one with a slash. The empty one makes `FindItemSound` search from
// the sound root.
void TrialItem::SetSoundFolder(std::string folder) {
    if (!folder.empty() && !folder.ends_with('/')) folder += '/';
    soundFolder = std::move(folder);
}

bool TrialItem::InitItemSound(bool printError) {
    // A preset wins over the text even when it is empty.
    if (presetSoundName) return InitPresetSounds(printError);

    const auto sound = FindItemSound(plainText.empty() ? name : plainText, soundFolder);
    if (sound)
        itemSounds = {*sound};
    else if (printError && Platform::Facts().isDebugBuild)
        Log::Warning("No sound found for item '{}'", name);
    return sound.has_value();
}

bool TrialItem::InitPresetSounds(bool printError) {
    // An empty preset asks for no speech, so this counts as success and leaves `itemSounds` alone.
    if (presetSoundName->empty()) return true;

    std::vector<RandomSound> found;
    // Blanks separate several sounds, which are kept in this order: "lin ja" looks up two. Names
    // that are not found are skipped, and the call fails only when none is left.
    for (const std::string& soundName : Text::Split(*presetSoundName, ' ', Text::SplitOptions::RemoveEmpty)) {
        if (auto sound = FindItemSound(soundName, soundFolder)) found.push_back(std::move(*sound));
    }
    if (found.empty()) {
        if (printError)
            Log::Warning("Could not find preset sound {} for item {} in folder {}", *presetSoundName, name,
                         soundFolder);
        return false;
    }
    // Assigned only after a hit, so a failed lookup keeps the earlier sounds.
    itemSounds = std::move(found);
    return true;
}

std::optional<RandomSound> TrialItem::FirstItemSound() const {
    if (HasItemSound()) return itemSounds.front();
    Log::Warning("No item sounds for item {}", name);
    return std::nullopt;
}

std::optional<RandomSound> TrialItem::FindItemSound(const std::string& soundName, const std::string& soundFolder) {
    if (soundName.empty()) return std::nullopt;
    // A name that begins at the sound root is a full path. It bypasses the folder and the
    // respellings.
    if (soundName.starts_with(SOUND_ROOT)) {
        const auto path = CheckThatSoundExists(soundName);
        if (!path) return std::nullopt;
        return RandomSound{{*path}};
    }

    const std::string folder = soundFolder.empty() ? std::string(SOUND_ROOT) : soundFolder;
    auto sound = ResourceList::Instance().GetRandomSound(folder, soundName);
    // Each respelling starts from the original name, so they do not add up: "a b-c" is tried as
    // "a_b-c" and then as "a bc", but not as "a_bc". The first hit ends the search.
    for (const auto& [from, to] : SOUND_NAME_RESPELLINGS) {
        if (!sound && Text::Contains(soundName, from))
            sound = ResourceList::Instance().GetRandomSound(folder, Text::Replace(soundName, from, to));
    }
    return sound;
}

std::optional<std::string> TrialItem::CheckThatSoundExists(std::string path) {
    // Windows reserves these names whatever the extension, so such a sound is filed with a dollar
    // sign: "sound/con.ogg" is looked up as "sound/con$.ogg". The changed path is the one
    // returned.
    if (IsForbiddenInWindows(path)) path.insert(BaseNameBounds(path).second, "$");
    return CheckExists(path);
}

std::optional<std::string> TrialItem::CheckExists(const std::string& path) {
    if (!ResourceList::Instance().GetSound(path)) return std::nullopt;
    return path;
}

// Compares the whole base name in any letter case: "con" matches, "cone" does not.
bool TrialItem::IsForbiddenInWindows(const std::string& path) {
    const auto [start, end] = BaseNameBounds(path);
    const std::string baseName = Text::ToUpper(path.substr(start, end - start));
    return std::ranges::find(FORBIDDEN_IN_WINDOWS, baseName) != std::end(FORBIDDEN_IN_WINDOWS);
}

bool TrialItem::operator==(const TrialItem& other) const {
    return name == other.name && itemType == other.itemType && richText == other.richText && image == other.image &&
           IsTarget() == other.IsTarget();
}

// Leaves out the item type, which `operator==` does compare. Equal items still get equal hashes;
// items that differ only in type merely collide. A field added here must be compared there too.
size_t TrialItem::GetHashCode() const {
    const std::hash<std::string> hash;
    return hash(name) + hash(richText) + hash(image) + IsTarget();
}

std::string TrialItem::ToString() const {
    return fmt::format("text: {}, logging name: {}, type: {}, indices: {},{} (Item.this: {})", richText, name, itemType,
                       originalIndex, indexInWordFormingTarget, ClassName());
}

// The base copy brings along the indices of `item`, so both are reset to -1.
TrialItemWithOrder::TrialItemWithOrder(const TrialItem& item) : TrialItem(item) {
    originalIndex = -1;
    indexInWordFormingTarget = -1;
}

}
