#pragma once

#include "levelselector/BaseLevelSelector.h"

namespace WendraGame {

class Button;
class Image;
class Label;
struct Sprite;

/// The simplest selector: one book that opens the next level, and a diploma once there is none left.
class DeskLevelSelector : public BaseLevelSelector {
public:
    static void Describe(Description<DeskLevelSelector>& d);

    /// The level chooser's offer, whatever is queued; null when the child has played them all.
    std::shared_ptr<GameLevel> GetNextLevel();
    void OpenStickerBook();

    Ref<Button> levelButton;

private:
    void OnStart() override;
    void Offer(std::shared_ptr<GameLevel> level);
    void ShowDiploma();

    Ref<Label> headerText;
    Ref<Label> playerNameText;
    Ref<Label> contentText;
    std::shared_ptr<Sprite> diploma;
    Ref<Button> stickerBook;
    /// What the book shows while there is a level to play.
    Ref<SceneObject> levelPages;
    Ref<Image> levelIcon;
};

/// A button that starts its selector's next level.
class WorkBook : public Component {
public:
    static void Describe(Description<WorkBook>& d);

    void OnClick() { levelSelector->StartNextLevel(); }

    Ref<BaseLevelSelector> levelSelector;
};

/// Holds the place of a book of stories; a click throws.
class StoryBook : public Component {
public:
    static void Describe(Description<StoryBook>& d);

    void OnClick();
};

}
