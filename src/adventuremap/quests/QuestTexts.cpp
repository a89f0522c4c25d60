#include "adventuremap/quests/QuestTexts.h"

#include "adventuremap/AvatarNavigation.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame::QuestTexts {

void DisplayQuestText(std::string text, Ref<SceneObject> left, Ref<SceneObject> right, DefaultDelegate onEnd) {
    text = Text::Trim(text);
    if (text.empty()) {
        if (onEnd) onEnd();
        return;
    }
    if (text.front() == '@') {
        const std::string key = text.substr(1);
        if (Language::Has(key, SHEET)) {
            text = Language::Get(key, SHEET);
        } else {
            Log::Error("Didn't find quest text translation for key '{}'!", key);
            text = fmt::format("<color=#FF0000>{}</color>", text);
        }
    }
    const Ref<ConversationSystem> conversation = ConversationSystem::Instance();
    if (conversation && conversation->ParseDialogue(text)) {
        if (!left && AvatarNavigator::Instance()) left = AvatarNavigator::Instance()->sceneObject;
        conversation->SetParticipantPortraits(left, right);
        if (conversation->BeginConversation(onEnd)) return;
    }
    Log::Warning("ConversationSystem not usable!");
    Log::Info("QUEST TEXT:\n<color=white>{}</color>", text);
    const Ref<MenuManager> menus = MenuManager::Instance();
    if (!menus) {
        if (onEnd) onEnd();
        return;
    }
    Game::SetPaused(true, PauseCause::game);
    menus->ShowMessageDialog("Quest updated", text, [onEnd] {
        Game::SetPaused(false, PauseCause::game);
        if (onEnd) onEnd();
    });
}

std::string GetRandomText(std::string_view key) {
    const std::vector<std::string> lines =
        Text::Split(Language::Get(key, SHEET), '\n', Text::SplitOptions::RemoveEmpty);
    if (lines.empty()) return "";
    return Text::Replace(lines[Random::Index(lines.size())], "<br>", "\n");
}

}
