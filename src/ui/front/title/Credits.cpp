/*
 * Scrolls blocks of text up the screen over a shuffled row of figures, and leaves when the last
 * block has passed the top. Creation fills the scene, each update moves the container, and
 * ExitModule goes to the scene held in PreviousModuleType, which CreditsButton sets just before it
 * opens the credits.
 */
#include "ui/front/title/Credits.h"

#include "core/run/Game.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/level/BaseTrialGame.h"
#include "player/PlayerHandler.h"
#include "player/SessionPlayTimes.h"
#include "shell/settings/GameSettings.h"
#include "ui/front/selector/PlayerSelector.h"

namespace WendraGame {

WENDRA_COMPONENT(Credits);
WENDRA_COMPONENT(CreditsButton);

void Credits::Describe(Description<Credits>& d) {
    d.Base<GameModule>();
    d.Field("defaultCreditsFile", &Credits::defaultCreditsFile);
    d.Field("textPrefab", &Credits::textPrefab);
    d.Field("creditsContainer", &Credits::creditsContainer);
    d.Field("speed", &Credits::speed);
    d.Field("overallSpeedFactor", &Credits::overallSpeedFactor);
    d.Field("developers", &Credits::developers);
    d.Field("player", &Credits::player);
    d.Field("developersAreaMin", &Credits::developersAreaMin);
    d.Field("developersAreaMax", &Credits::developersAreaMax);
}

void Credits::OnCreate() {
    LineUpFigures();
    AddTextBlocks();
}

void Credits::LineUpFigures() {
    std::vector<Ref<SceneObject>> figures = developers->Children();
    // Removing the hidden figure from the list as well keeps the row free of a gap.
    if (!PlayerHandler::CurrentPlayer()) {
        player->SetActive(false);
        std::erase(figures, player);
    }
    Random::Shuffle(figures);
    // From -300 to 300, four figures get a gap of 200 and stand at -300, -100, 100 and 300.
    // Counting at least two keeps the divisor above zero; a lone figure stands at
    // developersAreaMin.
    const float gap = (developersAreaMax - developersAreaMin) / float(std::max<size_t>(figures.size(), 2) - 1);
    for (size_t i = 0; i < figures.size(); ++i)
        figures[i]->GetComponent<RectTransform>()->SetAnchoredPosition({developersAreaMin + gap * float(i), 0});
}

void Credits::AddTextBlocks() {
    // The argument of value_or is evaluated either way, so defaultCreditsFile must be set even
    // where the resource exists.
    const std::string text = Resources::LoadText("credits").value_or(defaultCreditsFile->text);
    for (const std::string& block : Text::Split(text, "\n\n", Text::SplitOptions::RemoveEmpty))
        Clone(textPrefab, creditsContainer->sceneObject)->GetComponent<Label>()->text =
            Text::Replace(Text::Replace(block, "WendraGame", "WendraLearn"), "<color=red>", "<color=orange>");
}

void Credits::OnUpdate() {
    const float screenHeight = creditsContainer->sceneObject->Parent()->GetComponent<RectTransform>()->Height();
    // At speed 0.2 and factor 1, a screen 1000 high gives 100 units a second, so a screen takes
    // ten seconds whatever its height.
    const float rise =
        creditsContainer->AnchoredPosition().y + speed * overallSpeedFactor * Time::deltaTime * screenHeight / 2;
    creditsContainer->SetAnchoredPosition({0, rise});
    // The text's lower end passes the top only after its own height plus a screen: 3000 units of
    // text on a screen of 1000 end at 4000.
    if (rise >= creditsContainer->Height() + screenHeight) ExitModule();
}

bool Credits::ExitModule() {
    // Updates can call this again until the scene is gone; only the first call switches scenes and
    // returns true.
    if (std::exchange(exitedAlready, true)) return false;
    if (PreviousModuleType == SceneName::none)
        PlayerSelector::StartPlayerSelector();
    else
        Game::Instance()->ActivateModule(PreviousModuleType);
    return true;
}

void CreditsButton::Describe(Description<CreditsButton>& d) {
    d.Field("button", &CreditsButton::button);
    d.Operation("OnClick", &CreditsButton::OnClick);
}

void CreditsButton::OnEnable() {
    const auto& settings = GameSettings::uiSettings;
    const auto& session = PlayerHandler::CurrentPlayerSessionTimes();
    const bool allowed =
        PlayerHandler::CurrentPlayer() ? !session || session->extrasAvailable() : settings.allowCreditsWithoutPlayer;
    button->SetActive(settings.creditsButtonEnabled && allowed && !GameModule::FindModule<BaseTrialGame>());
}

void CreditsButton::OnClick() {
    Game::SetPaused(false, PauseCause::manual);
    // Stored before the switch, while the current scene is still the one to return to.
    Credits::PreviousModuleType = Game::Instance()->CurrentSceneName();
    Game::Instance()->ActivateModule(SceneName::Credits);
}

}
