#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace WendraGame {

/// How the map's figures say their quest texts: as a conversation with the child's figure, or, where no conversation
/// can be shown, in a message dialog.
namespace QuestTexts {

constexpr std::string_view SHEET = "Quests";
/// Where the clips that read the sheet's texts aloud are: "<key>_<line>", the lines counted from 1. The parts of a
/// text split by reading level ("+++") have their own: "<key>_part<n>_<line>" for the part after the n-th split.
constexpr std::string_view SPEECH_FOLDER = "sound/quests/";
std::string SpeechOf(std::string_view key, int part, int line);
/// Stands for the child's name in a quest text.
constexpr std::string_view PLAYER_MARK = "#player";

/// The child's name ("Test" without a player), with the characters that mark-up or escapes would read changed so
/// that it shows as it is.
std::string PlayerNameAsPlainText();

/// "@key" stands for the text of that key of the "Quests" sheet. `onEnd` is called when the text is over, at once
/// for an empty text. Without `left`, the child's figure speaks on the left.
void DisplayQuestText(std::string text, Ref<SceneObject> left, Ref<SceneObject> right, DefaultDelegate onEnd);
/// One of the lines of the key's text in the "Quests" sheet, picked at random; "<br>" in it breaks the line.
std::string GetRandomText(std::string_view key);

}

}
