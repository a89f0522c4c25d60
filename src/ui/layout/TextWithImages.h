#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace WendraGame {

struct SpriteCollection;

/// Lays a text out as rows of words and pictures, for speech bubbles. "{key}" in a word is a picture. A line in
/// round brackets is set larger and centred, on the row's background.
class TextWithImages : public Component {
public:
    static void Describe(Description<TextWithImages>& d);

    void LayoutText(std::string newText);
    /// Also runs at start.
    void LayoutText();
    void ClearLayout();
    Ref<SceneObject> AddTextPiece(Ref<SceneObject> row, std::string word, std::string name, bool wantBiggerFont);

    std::string text;
    float wordSpacingMul = 1;
    /// The parent of the rows.
    Ref<SceneObject> rowLayout;
    /// A hidden child of `rowLayout`, with a FlowLayoutGroup and perhaps a disabled Image for a background.
    Ref<SceneObject> rowModel;
    /// A label.
    Ref<SceneObject> textModel;
    /// An image with a layout element.
    Ref<SceneObject> spriteModel;
    /// Asked first; any other key is the path of a picture among the game's resources.
    std::shared_ptr<SpriteCollection> spriteCollection;

private:
    struct Row {
        Ref<SceneObject> object;
        bool bracketed = false;
    };

    void OnStart() override { LayoutText(); }
    void LayOutLine(std::string_view line);
    Row AddRow(bool bracketed);
    void AddWord(const Row& row, const std::string& word, int index);
    bool AddPicture(const Row& row, const std::string& key, int index);
};

}
