/*
 * Builds rows of words and pictures by cloning model objects. LayoutText removes the earlier rows
 * and hands each line to LayOutLine, which adds a row and cuts the line at blanks; AddWord then
 * makes text pieces and, for a key in braces, a picture. A line wholly in round brackets gets a
 * padded, centred row with larger text and pictures of a fixed size.
 */
#include "ui/layout/TextWithImages.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ui/visuals/SpriteCollection.h"

namespace WendraGame {
namespace {

constexpr std::string_view SEPARATORS = " \t";
constexpr float BRACKETED_PADDING = 25;
constexpr float BRACKETED_PICTURE_SIZE = 150;
constexpr float BIGGER_FONT = 1.1f;

Ref<SceneObject> AddPiece(Ref<SceneObject> model, Ref<SceneObject> row, std::string name) {
    const Ref<SceneObject> piece = Clone(model, row);
    piece->name = std::move(name);
    // The model may be inactive, as the row model is after ClearLayout, so the copy is switched on
    // explicitly.
    piece->SetActive(true);
    return piece;
}

}

WENDRA_COMPONENT(TextWithImages);

void TextWithImages::Describe(Description<TextWithImages>& d) {
    d.Field("text", &TextWithImages::text);
    d.Field("wordSpacingMul", &TextWithImages::wordSpacingMul);
    d.Field("rowLayout", &TextWithImages::rowLayout);
    d.Field("rowModel", &TextWithImages::rowModel);
    d.Field("textModel", &TextWithImages::textModel);
    d.Field("spriteModel", &TextWithImages::spriteModel);
    d.Field("spriteCollection", &TextWithImages::spriteCollection);
}

void TextWithImages::ClearLayout() {
    for (const Ref<SceneObject>& child : rowLayout->Children())
        if (child != rowModel) DestroyNow(child);
    // Spared above because AddRow clones it, and hidden so that it does not show among the rows.
    rowModel->SetActive(false);
}

void TextWithImages::LayoutText(std::string newText) {
    text = std::move(newText);
    LayoutText();
}

void TextWithImages::LayoutText() {
    ClearLayout();
    // ClearLayout has just switched the model off, so inactive objects must be searched too.
    if (!rowModel->GetComponentInChildren<FlowLayoutGroup>(Inactive::Include)) {
        Log::Error("Row model needs to contain FlowLayoutGroup!");
        return;
    }
    for (const std::string& line : Text::Split(Text::Trim(text), '\n')) {
        // Caught for each line, so a line that fails does not keep the following ones from being
        // laid out.
        try {
            LayOutLine(line);
        } catch (const std::exception& failure) {
            Log::Error("Error parsing line: {}\n{}", line, failure.what());
        }
    }
}

void TextWithImages::LayOutLine(std::string_view line) {
    const bool bracketed = line.starts_with('(') && line.ends_with(')');
    // The two tests need different characters, so a bracketed line has at least two and the length
    // cannot wrap below zero.
    if (bracketed) line = line.substr(1, line.size() - 2);
    const Row row = AddRow(bracketed);
    int index = 0;
    for (const std::string& word : Text::SplitAny(line, SEPARATORS, Text::SplitOptions::RemoveEmpty))
        AddWord(row, Text::Trim(word), index++);
}

TextWithImages::Row TextWithImages::AddRow(bool bracketed) {
    const Ref<SceneObject> row = AddPiece(rowModel, rowLayout, fmt::format("Row{}", rowLayout->ChildCount()));
    FlowLayoutGroup& flow = *row->GetComponent<FlowLayoutGroup>();
    // Changes the clone, not the model, so the multiplier does not build up from one layout to the
    // next.
    flow.spacing *= wordSpacingMul;
    if (bracketed) {
        flow.padding.top = flow.padding.bottom = BRACKETED_PADDING;
        flow.alignment = ChildAlignment::Center;
        if (const Ref<Image> background = row->GetComponent<Image>()) background->SetEnabled(true);
    }
    // Children that came along with the model are removed at once, before the words are added.
    for (const Ref<SceneObject>& child : row->Children())
        DestroyNow(child);
    return {row, bracketed};
}

void TextWithImages::AddWord(const Row& row, const std::string& word, int index) {
    // Empty pieces are dropped, so a word that is only "{key}" yields just a picture.
    const auto addText = [&](const std::string& piece) {
        if (!piece.empty()) AddTextPiece(row.object, piece, fmt::format("Word{}", index), row.bracketed);
    };
    const size_t open = word.find('{');
    // Without an opening brace `open` is npos and this search finds nothing either, so the one
    // test below covers both cases. A closing brace that comes before the opening one is ignored.
    const size_t close = word.find('}', open);
    if (close == std::string::npos) {
        addText(word);
        return;
    }

    // Lines are cut at blanks before this, so a key cannot contain one: "{my key}" arrives as two
    // plain words.
    const std::string key = word.substr(open + 1, close - open - 1);
    // Pieces are added in reading order: "get{coin}s" becomes the text "get", the picture for
    // "coin" and the text "s".
    addText(word.substr(0, open));
    if (!AddPicture(row, key, index)) {
        Log::Warning("Didn't find text sprite '{}'!", key);
        // Shows the unknown key in red in place of the picture, so the gap is visible on the
        // screen too.
        addText("<color=#ff0000>{" + key + "}");
    }
    addText(word.substr(close + 1));
}

bool TextWithImages::AddPicture(const Row& row, const std::string& key, int index) {
    // The collection is optional and goes first, so its sprite is preferred to a resource with the
    // same key.
    std::shared_ptr<Sprite> sprite = spriteCollection ? spriteCollection->FindSprite(key) : nullptr;
    if (!sprite) sprite = Resources::Load<Sprite>(key);
    if (!sprite) return false;

    const Ref<SceneObject> piece = AddPiece(spriteModel, row.object, fmt::format("Img{}", index));
    piece->GetComponent<Image>()->sprite = sprite;
    if (row.bracketed) {
        LayoutElement& element = *piece->GetOrAddComponent<LayoutElement>();
        element.preferredWidth = element.preferredHeight = BRACKETED_PICTURE_SIZE;
    }
    return true;
}

Ref<SceneObject> TextWithImages::AddTextPiece(Ref<SceneObject> row, std::string word, std::string name,
                                              bool wantBiggerFont) {
    const Ref<SceneObject> piece = AddPiece(textModel, row, std::move(name));
    Label& label = *piece->GetComponent<Label>();
    label.text = std::move(word);
    // Scales the clone's own size: a model font of 40 gives 44 in a bracketed row.
    if (wantBiggerFont) label.fontSize *= BIGGER_FONT;
    return piece;
}

}
