#pragma once

#include "engine/text/Label.h"

namespace WendraGame {

/// A label on a canvas. It catches the pointer only where its object or an ancestor has a use for it.
class CanvasLabel : public Label {
public:
    /// How an input field shows its state: the text is shifted, cut to the rectangle, and has boxes behind it.
    struct Editing {
        struct Mark {
            Rect box;
            Color color;
        };

        Vec2 scroll;
        std::vector<Mark> marks;
    };

    std::optional<Editing> editing;

    void Draw(const GraphicContext& context) override;
    bool CatchesPointer() const override;
};

}
