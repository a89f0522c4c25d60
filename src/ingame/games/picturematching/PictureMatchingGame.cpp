/*
 * Runs the trials of a picture matching level: each trial deals cards, sizes their words and
 * passes a tap on to the item behaviour. StartGame reads the kind of cards once, and GenerateTrial
 * then goes by it in choosing what a card shows and whether its picture fades. Cards come back
 * from a pool, so a trial first stops the fades of the one before and then resets each card it
 * gets. The words are sized after PictureMatchingContents has arranged the cards, because their
 * size depends on the room a card gives.
 */
#include "ingame/games/picturematching/PictureMatchingGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/LaunchConfig.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "ingame/games/picturematching/PictureMatchingCards.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

/// For the word or the picture that has its card to itself.
void FillCard(Graphic& part) {
    constexpr float MARGIN = 25;
    // Stretches the part over its card, then draws each edge in by the margin: a card of 200 by
    // 200 leaves it 150 by 150.
    part.rectTransform->FillParent();
    part.rectTransform->SetOffsets(Vec2(MARGIN), Vec2(-MARGIN));
}

}

WENDRA_COMPONENT(PictureMatchingGame);

void PictureMatchingGame::Describe(Description<PictureMatchingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("contentGrid", &PictureMatchingGame::contentGrid);
    d.Field("levelCanvas", &PictureMatchingGame::levelCanvas);
    d.Field("imageFadeDelay", &PictureMatchingGame::imageFadeDelay);
}

std::shared_ptr<GameLevel> PictureMatchingGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("PictureMatchingGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {"takki", "lusikka", "kissa", "kukka", "makkara", "päärynä", "potta"};
    else
        level->contentRawData = {"cat", "dog", "hat", "sun", "pig", "bed", "cup"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

void PictureMatchingGame::StartGame() {
    itemType = GetModuleParam(ModuleParams::ItemType, MatchingItemType::TextAndImage);
    for (const Ref<SceneObject>& placeholder : contentGrid->sceneObject->Children())
        Destroy(placeholder);
    // With a background scene chosen, neither the template background nor the instructions are
    // started here.
    if (backgroundScenes() != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(0.2f);
}

std::optional<TrialItems> PictureMatchingGame::GenerateTrial() {
    const TrialItems items = activeTrial()->items;
    PictureMatchingContents& contents = *contentGrid->GetComponent<PictureMatchingContents>();
    levelCanvas->SetActive(true);
    // The cards are sized by what the screen shows of them, which a canvas just shown does not know yet.
    Canvas::UpdateAll();
    // A fade still waiting or running would go on to hide the picture of a card that this trial
    // takes back from the pool.
    StopImageFadeTweens();
    itemsToFade.clear();

    const auto cards = trialItemFactory().As<UIItemFactory>()->GenerateGridTrial(items, *contents.grid, false);
    std::vector<Ref<Label>> words;
    for (const Ref<UITrialObject>& card : cards) {
        PrepareCard(card);
        // In the picture kind the list stays empty, and RaiseToReadable then returns at once.
        if (itemType != MatchingItemType::Image) words.push_back(card->text);
        if (itemType == MatchingItemType::TextAndImageFading) itemsToFade.push_back(card);
    }
    contents.Arrange(cards, words);

    SetTrialInstruction();
    PlayTrialInstruction();
    // Needs the final card sizes, so it follows Arrange; RaiseToReadable in turn starts from the
    // shared size set here.
    ItemTextResizer::NormalizeRichTextSize(words, true);
    RaiseToReadable(words);
    FadeImagesDelayed(imageFadeDelay);
    return items;
}

/// The shared size leaves long words some air, but not at the cost of a readable size where the cards were made wide
/// enough for it.
void PictureMatchingGame::RaiseToReadable(const std::vector<Ref<Label>>& words) {
    if (words.empty()) return;
    // Takes the first word's size for all of them, so the words must already share one size.
    const std::vector<float> shared(words.size(), words.front()->fontSize);
    const float readable = std::min(ItemTextResizer::ReadableFontSize(*words.front()), words.front()->fontSizeMax);
    if (words.front()->fontSize >= readable) return;
    // WidestText measures at the new size, so that is set first and taken back if the widest word
    // overflows the first label. With a shared size of 20, a readable size of 28 and a label 200
    // wide, a widest word of 190 at 28 keeps 28, and one of 230 puts all words back to 20.
    for (const Ref<Label>& word : words)
        word->fontSize = readable;
    if (ItemTextResizer::WidestText(words) <= words.front()->rectTransform->Size().x) return;
    for (size_t i = 0; i < words.size(); ++i)
        words[i]->fontSize = shared[i];
}

/// A card comes from the pool as the trial before left it: marked, faded or pulsing.
void PictureMatchingGame::PrepareCard(Ref<UITrialObject> card) {
    Image& picture = *card->itemImage;
    // A finished fade leaves the picture disabled and at alpha 0, so both are undone.
    picture.SetEnabled(true);
    picture.color = Color::WHITE;
    picture.sceneObject->SetActive(itemType != MatchingItemType::Text && picture.sprite);
    if (!picture.sceneObject->ActiveSelf()) FillCard(*card->text);
    if (itemType == MatchingItemType::Image) {
        card->text->SetEnabled(false);
        FillCard(picture);
    }

    PictureMatchingItemBehaviour::ClearMark(*card);
    GameObjectExtensions::StopPulseAnimation(card->sceneObject);
    card->GetComponent<CanvasGroup>()->alpha = 1;
    Button& button = *card->GetComponent<Button>();
    // Clearing first keeps a reused card from gathering a handler per trial, which would turn one
    // tap into several.
    button.onClick.Clear();
    button.onClick.Add(this, [this, card] { ItemClicked(card); });
}

void PictureMatchingGame::ItemClicked(Ref<UITrialObject> card) {
    itemBehaviour()->ItemClicked({card->sceneObject});
}

void PictureMatchingGame::FadeImagesDelayed(float delay) {
    for (const Ref<UITrialObject>& card : itemsToFade) {
        const Ref<Image> picture = card->itemImage;
        // With the default delay of 3 the picture starts to fade after 3 seconds and is gone after
        // 4.
        const Tween fade = TweenAlpha(picture, 0, IMAGE_FADE_DURATION).Delay(delay);
        imageFadeTweens.push_back(fade.OnComplete([picture] { picture->SetEnabled(false); }));
    }
}

void PictureMatchingGame::StopImageFadeTweens() {
    for (const Tween& fade : std::exchange(imageFadeTweens, {}))
        fade.Stop();
}

}
