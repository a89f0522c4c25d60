#pragma once

#include "engine/text/Label.h"
#include "shell/GameConstants.h"
#include "support/Harness.h"
#include "ui/menus/MenuManager.h"

#include <gtest/gtest.h>

namespace WendraGame {

/// A running game in a scene with a landscape, a UI holder and a pause button.
class UIFixture : public testing::Test {
protected:
    explicit UIFixture(GameID edition = GameID::Pimora, int width = 1280, int height = 720) : harness(width, height) {
        GameConstants::SelectEdition(edition);
        Start();
    }

    /// Starts the scene anew, with some more objects.
    void Start(const std::string& objects = "") {
        harness.StartSceneText(R"(
- template: GUI/UIHolder
  overrides: {Canvas: {children: [{template: GUI/PauseButton}]}}
- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}
- name: Backdrop
  Canvas: {mode: Camera, planeDistance: 20, sortingLayer: Background}
  CanvasGroup: {blocksRaycasts: false}
  children: [{template: GUI/SkyAndHills}]
)" + objects);
    }

    static MenuManager& menus() { return *MenuManager::Instance(); }
    static std::string TopMenu() { return menus().InMenus() ? menus().GetTopmostMenu()->name : ""; }
    std::string TextOf(std::string_view path) const { return harness.Find(path)->GetComponent<Label>()->text; }

    /// Lets whatever has just opened come to rest first.
    void Click(std::string_view path) {
        harness.Run(0.3);
        harness.Click(path);
    }

    void Escape() {
        harness.Step();
        harness.Press(KeyCode::Escape);
    }

    Harness harness;
};

}
