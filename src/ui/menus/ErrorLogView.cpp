/*
 * Shows log messages on screen in debug builds, one label per message, besides writing them to the
 * log. Each logging call opens the view if the menus allow it, then clones a hidden model label
 * into the content.
 */
#include "ui/menus/ErrorLogView.h"

#include "core/run/Game.h"
#include "engine/base/Log.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "shell/watchers/Watchers.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

WENDRA_COMPONENT(ErrorLogView);

void ErrorLogView::Describe(Description<ErrorLogView>& d) {
    d.Base<BaseMenu>();
    d.Field("content", &ErrorLogView::content);
    d.Field("messageTextModel", &ErrorLogView::messageTextModel);
    d.Operation("QuitGame", &ErrorLogView::QuitGame);
}

void ErrorLogView::OnCreate() {
    instance = this;
    // The model is just a pattern to clone, so it is hidden and each copy is switched on.
    messageTextModel->sceneObject->SetActive(false);
}

void ErrorLogView::Open() {
    MenuManager& menus = *MenuManager::Instance();
    if (menus.CanSwitchToMenu(MenuManager::ERROR_LOG_VIEW)) menus.SwitchMenu(MenuManager::ERROR_LOG_VIEW);
}

void ErrorLogView::AppendText(const std::string& text) {
    if (!Game::IsDebugBuild || !Game::Instance()) return;
    Open();
    // Opening may be refused, and the instance is first set in OnCreate, so there may be no view
    // yet.
    if (!instance) return;
    const Ref<Label> line = Clone(instance->messageTextModel, instance->content);
    line->text = text;
    line->sceneObject->SetActive(true);
}

void ErrorLogView::Log(const std::string& text) {
    WendraGame::Log::Info("{}", text);
    AppendText(text);
}

void ErrorLogView::LogWarning(const std::string& text) {
    WendraGame::Log::Warning("{}", text);
    // The colour tag needs no closing, since each message has a label of its own.
    AppendText("<color=orange>" + text);
}

void ErrorLogView::LogError(const std::string& text) {
    WendraGame::Log::Error("{}", text);
    AppendText("<color=red>" + text);
}

void ErrorLogView::LogException(const std::exception& exception) {
    WendraGame::Log::Exception(exception);
    AppendText(std::string("<color=red>") + exception.what());
}

void ErrorLogView::QuitGame() {
    ApplicationExit::Exit();
}

// Escape quits the game here instead of closing the view.
bool ErrorLogView::HandleESCPress() {
    QuitGame();
    return true;
}

}
