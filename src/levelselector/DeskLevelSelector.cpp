/*
 * Puts one level on the page, or the diploma when the chooser offers nothing. OnStart lets the
 * base do its work, asks GetNextLevel once and hands the result to Offer, which keeps it for the
 * click handler. WorkBook and StoryBook are clickable components apart from that flow: the first
 * passes its click to a selector's StartNextLevel, the second only throws.
 */
#include "levelselector/DeskLevelSelector.h"

#include "content/GameLevel.h"
#include "content/choosers/GenericModuleChooser.h"
#include "core/run/Game.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/controls/ComponentTranslator.h"

namespace WendraGame {

WENDRA_COMPONENT(DeskLevelSelector);
WENDRA_COMPONENT(WorkBook);
WENDRA_COMPONENT(StoryBook);

void DeskLevelSelector::Describe(Description<DeskLevelSelector>& d) {
    d.Base<BaseLevelSelector>();
    d.Field("levelButton", &DeskLevelSelector::levelButton);
    d.Field("headerText", &DeskLevelSelector::headerText);
    d.Field("playerNameText", &DeskLevelSelector::playerNameText);
    d.Field("contentText", &DeskLevelSelector::contentText);
    d.Field("diploma", &DeskLevelSelector::diploma);
    d.Field("stickerBook", &DeskLevelSelector::stickerBook);
    d.Field("levelPages", &DeskLevelSelector::levelPages);
    d.Field("levelIcon", &DeskLevelSelector::levelIcon);
}

void DeskLevelSelector::OnStart() {
    // The base may switch to another levels file, so it has to run before a level is asked for.
    BaseLevelSelector::OnStart();
    if (GameSettings::uiSettings.showStickerBook)
        stickerBook->onClick.Add(this, &DeskLevelSelector::OpenStickerBook);
    else
        stickerBook->sceneObject->SetActive(false);

    if (std::shared_ptr<GameLevel> next = GetNextLevel())
        Offer(std::move(next));
    else
        ShowDiploma();
}

std::shared_ptr<GameLevel> DeskLevelSelector::GetNextLevel() {
    // Goes to the chooser directly, because the base's FindNextPlayLevels would put a queued level
    // first.
    const LevelList levels = GameSettings::levelSelection->levelChooser->FindNextPlayLevels(1, genericModuleChooser());
    return levels.empty() ? nullptr : levels.front();
}

void DeskLevelSelector::Offer(std::shared_ptr<GameLevel> level) {
    // The module is chosen first, so the name and picture are read from the settled level.
    genericModuleChooser().ChooseGenericModule(*level);
    // A translator left on could write its own text over the level's name.
    headerText->GetComponent<ComponentTranslator>()->SetEnabled(false);
    headerText->text = level->VisibleName();
    levelIcon->sprite = level->GetLevelPicture(levelIcons.get(), levelIcon->sprite, nullptr);
    // Some choosers draw at random, so asking again would start another level than the one on the page.
    levelButton->onClick.Add(this, [this, level] {
        // Further clicks are ignored while a module is loading, so a double click does not start
        // the level twice.
        if (!Game::IsLoadingNextModule()) StartLevel(level);
    });
}

void DeskLevelSelector::ShowDiploma() {
    levelButton->GetComponent<Image>()->sprite = diploma;
    levelButton->SetEnabled(false);
    levelPages->SetActive(false);
    // With rich text off, markup characters in a player's name show up as they were typed.
    playerNameText->richText = false;
    playerNameText->text = PlayerHandler::CurrentPlayer()->playerName();
    playerNameText->sceneObject->SetActive(true);
    contentText->sceneObject->SetActive(true);
}

void DeskLevelSelector::OpenStickerBook() {
    Game::Instance()->ActivateModule(SceneName::StickerBook);
}

void WorkBook::Describe(Description<WorkBook>& d) {
    // OnClick goes straight through this reference, so a WorkBook needs a selector assigned.
    d.Field("levelSelector", &WorkBook::levelSelector);
    d.Operation("OnClick", &WorkBook::OnClick);
}

void StoryBook::Describe(Description<StoryBook>& d) {
    d.Operation("OnClick", &StoryBook::OnClick);
}

void StoryBook::OnClick() {
    throw NotSupportedException("Story book not implemented");
}

}
