#pragma once

#include "core/ItemCase.h"
#include "core/sound/RandomSound.h"
#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

/// What an item is for: an answer to choose, a listed wrong choice, the whole word of a writing task, a part that is
/// already in place, plain text, a part shown afterwards, or an instruction carried as an item.
WENDRA_ENUM(ItemType, int, SELECTION, DISTRACTOR, MODEL, PREVIEW, TEXT, POSTVIEW, INSTRUCTION);

class TrialItem;
using TrialItemPtr = std::shared_ptr<TrialItem>;
using TrialItems = std::vector<TrialItemPtr>;

/// One letter, word or picture of a trial, with the sounds that speak it.
class TrialItem {
public:
    TrialItem(std::string name, std::string text, std::string image = {});
    TrialItem(const TrialItem&) = default;
    virtual ~TrialItem() = default;

    /// An item without a picture that is named by its text.
    static TrialItemPtr FromText(const std::string& text);

    /// A plain item with the same fields, which is a target if this one is at the moment.
    TrialItemPtr Clone() const;

    /// The text to display, with mark-up.
    const std::string& RichText() const { return richText; }
    /// The text without highlight braces.
    const std::string& PlainText() const { return plainText; }
    /// Braces in `text` mark the part to highlight; a `<SPRITE=sheet:name>` tag becomes an inline picture.
    void SetRichText(std::string text);
    void SetItemCase(ItemCase itemCase);

    /// Takes highlight braces out of the name and lets the item still sound its whole word.
    void ParseHighlight();

    const std::string& loggingName() const { return name; }

    virtual bool IsTarget() const { return isTarget; }
    void SetTarget(bool target) { isTarget = target; }

    /// Replaces `image` by the resource path it has in that folder, if it is there.
    void FindImage(const std::string& imageFolder);

    /// Empty, or ends in "/".
    const std::string& SoundFolder() const { return soundFolder; }
    void SetSoundFolder(std::string folder);

    /// Looks up `itemSounds` by the preset sound names, or else by the text. Returns whether that succeeded.
    bool InitItemSound(bool printError);
    bool HasItemSound() const { return !itemSounds.empty(); }
    /// Warns when there is none.
    std::optional<RandomSound> FirstItemSound() const;

    /// A name that starts with "sound/" is a resource path; any other is searched for in the folder.
    static std::optional<RandomSound> FindItemSound(const std::string& soundName, const std::string& soundFolder = {});
    static std::optional<std::string> CheckThatSoundExists(std::string path);
    static std::optional<std::string> CheckExists(const std::string& path);
    /// Whether the file's base name is a reserved device name, which is stored with a "$" after it.
    static bool IsForbiddenInWindows(const std::string& path);

    /// Compares name, type, rich text, image and target flag.
    bool operator==(const TrialItem& other) const;
    size_t GetHashCode() const;
    std::string ToString() const;

    /// The item's identity: the key of its knowledge records and its name in logs.
    std::string name;
    /// A picture's name or resource path; empty for none.
    std::string image;
    bool showBackground = true;
    bool canClick = true;
    ItemType itemType = ItemType::SELECTION;
    /// Where a positioning item factory has put the item.
    Vec2 logicalPosition{0, 0};
    /// Sound names, separated by blanks, to use in place of the text. An empty text asks for silence.
    std::optional<std::string> presetSoundName;
    std::vector<RandomSound> itemSounds;
    /// The position of the item's token in its content line.
    int originalIndex = -1;
    /// The item's position inside the word of a missing-part writing task.
    int indexInWordFormingTarget = -1;

protected:
    virtual const char* ClassName() const { return "TrialItem"; }

private:
    bool InitPresetSounds(bool printError);

    std::string plainText;
    std::string richText;
    std::string soundFolder;
    bool isTarget = false;
};

/// An item of a sequence: it is the target exactly while it is its turn.
class TrialItemWithOrder : public TrialItem {
public:
    explicit TrialItemWithOrder(const TrialItem& item);

    bool IsTarget() const override { return correctOrder == globalOrder; }

    int correctOrder = -1;
    /// Whose turn it is; the game resets it for each trial and raises it after each answer.
    static inline int globalOrder = 0;

protected:
    const char* ClassName() const override { return "TrialItemWithOrder"; }
};

/// The text in upper or lower case if `itemCase` asks for one of them, else as it is.
std::string HandleCase(const std::string& text, ItemCase itemCase);

/// Whether a part of the text is marked for highlighting, as in "c{a}t".
bool HasHighlight(const std::string& text);
std::string WithoutBraces(std::string text);

}
