/*
 * Resolves a quest text, first as a key of the sheet and then as dialogue, and shows it through
 * the conversation system. Where that system is absent, cannot parse the text or does not begin,
 * the text goes to a message dialog that pauses the game, and without a menu manager to the log.
 * `onEnd` is called here or handed on to the conversation or dialog, so a caller can hang its next
 * step on it.
 */
#include "adventuremap/quests/QuestTexts.h"

#include "adventuremap/AvatarNavigation.h"
#include "core/run/Game.h"
#include "core/text/Language.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame::QuestTexts {

std::string SpeechOf(std::string_view key, int part, int line) {
    if (part == 0) return fmt::format("{}{}_{}", SPEECH_FOLDER, key, line);
    return fmt::format("{}{}_part{}_{}", SPEECH_FOLDER, key, part, line);
}

std::string PlayerNameAsPlainText() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    std::string name = player ? player->playerName() : "Test";
    name = Text::Replace(name, "<", "\u2039");
    name = Text::Replace(name, ">", "\u203A");
    return Text::Replace(name, "\\", "/");
}

void DisplayQuestText(std::string text, Ref<SceneObject> left, Ref<SceneObject> right, DefaultDelegate onEnd) {
    text = Text::Trim(text);
    if (text.empty()) {
        if (onEnd) onEnd();
        return;
    }
    // Stays empty for a literal text, which then skips the search for clips below.
    std::string key;
    if (text.front() == '@') {
        key = text.substr(1);
        if (Language::Has(key, SHEET)) {
            text = Language::Get(key, SHEET);
        } else {
            Log::Error("Didn't find quest text translation for key '{}'!", key);
            text = fmt::format("<color=#FF0000>{}</color>", text);
        }
    }
    const Ref<ConversationSystem> conversation = ConversationSystem::Instance();
    if (conversation && conversation->ParseDialogue(text)) {
        // The name goes in after parsing, so that brackets, "+++" or tags in it cannot change the dialogue.
        for (DialogueLine& line : conversation->DialogueLines)
            line.text = Text::Replace(line.text, PLAYER_MARK, PlayerNameAsPlainText());
        // A text of the sheet is read aloud line by line, where its clips exist.
        if (!key.empty())
            for (size_t i = 0; i < conversation->DialogueLines.size(); ++i) {
                const std::string clip = SpeechOf(key, conversation->ReadingPart(), static_cast<int>(i) + 1);
                if (Resources::Exists<AudioClip>(clip)) conversation->DialogueLines[i].speech = clip;
            }
        if (!left && AvatarNavigator::Instance()) left = AvatarNavigator::Instance()->sceneObject;
        conversation->SetParticipantPortraits(left, right);
        if (conversation->BeginConversation(onEnd)) return;
    }
    Log::Warning("ConversationSystem not usable!");
    // The name went into the parsed lines alone, so `text` still holds the mark here.
    text = Text::Replace(text, PLAYER_MARK, PlayerNameAsPlainText());
    Log::Info("QUEST TEXT:\n<color=white>{}</color>", text);
    const Ref<MenuManager> menus = MenuManager::Instance();
    if (!menus) {
        if (onEnd) onEnd();
        return;
    }
    Game::SetPaused(true, PauseCause::game);
    menus->ShowMessageDialog("Quest updated", text, [onEnd] {
        // The pause is lifted before `onEnd`, so that whatever follows starts in a running game.
        Game::SetPaused(false, PauseCause::game);
        if (onEnd) onEnd();
    });
}

std::string GetRandomText(std::string_view key) {
    // Empty lines are dropped before the pick. "<br>" is replaced after the split, so an entry of
    // several lines still counts as one choice.
    const std::vector<std::string> lines =
        Text::Split(Language::Get(key, SHEET), '\n', Text::SplitOptions::RemoveEmpty);
    if (lines.empty()) return "";
    return Text::Replace(lines[Random::Index(lines.size())], "<br>", "\n");
}

}
