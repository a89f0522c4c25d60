#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Label;
class LayoutElement;
class Material;
class WorldLabel;

/// Shrinks the world label on its object until the text fits an area, whenever either changes.
class OneLineTextScaler : public Component {
public:
    static void Describe(Description<OneLineTextScaler>& d);

    /// The area in world units.
    Vec2 GetArea() const;
    void ScaleToFit();

    /// In the object's own units.
    Vec2 textAreaSize{1};
    /// How much is left after each step of shrinking; at most 0.99 is used.
    float scaleFactor = 0.98f;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    Vec2 TextSize() const;
    bool Fits();

    Ref<WorldLabel> label;
    float initialCharSize = 0;
    Vec2 lastBounds{0};
    Vec2 lastTextArea{0};
};

/// Asks the layout for the size that the label on its object needs, within limits.
class TextRectFitter : public Component {
public:
    static void Describe(Description<TextRectFitter>& d);

    /// Also runs late in every frame.
    void UpdateLayoutSize();

    /// The widest that it may become.
    float preferredWidth = 600;
    /// 0 for no limit.
    float maxHeight = 0;
    /// Lets it be less than 100 high.
    bool compact = false;

private:
    void OnLateUpdate() override { UpdateLayoutSize(); }
};

/// Gives a layout element the height of a label, within limits.
class TextHeightFitter : public Component {
public:
    static void Describe(Description<TextHeightFitter>& d);

    /// Also runs in every frame.
    void UpdateLayoutSize();

    Ref<Label> tmp;
    Ref<LayoutElement> layoutElement;
    float maxHeight = 600;

private:
    void OnUpdate() override { UpdateLayoutSize(); }
};

/// Takes a group of world labels through a list of fonts.
class FontChange : public Component {
public:
    struct RichTextHolder {
        static void Describe(Description<RichTextHolder>& d);

        /// The name of a font resource.
        std::string font;
        /// Optional.
        std::shared_ptr<Material> material;
    };

    static void Describe(Description<FontChange>& d);

    void ChangeFont();

    std::vector<Ref<WorldLabel>> texts;
    std::vector<RichTextHolder> fonts;

private:
    size_t index = 0;
};

}
