/*
 * Lets callers write messages through static functions while one shared `instance` refers to the
 * menu object, which keeps the references to its own content object and label.
 */
#pragma once

#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class Label;

/// Lists errors on the screen, in debug builds.
class ErrorLogView : public BaseMenu {
public:
    static void Describe(Description<ErrorLogView>& d);

    // Only tests the shared reference, so asking never opens the view.
    static bool HasInstance() { return static_cast<bool>(instance); }
    static void Open();
    static void AppendText(const std::string& text);
    /// These also write to the log.
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void LogException(const std::exception& exception);

    void QuitGame();
    bool HandleESCPress() override;

private:
    void OnCreate() override;

    static inline Ref<ErrorLogView> instance;

    Ref<SceneObject> content;
    Ref<Label> messageTextModel;
};

}
