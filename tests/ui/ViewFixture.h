/*
 * Starts a scene from text in front of an orthographic camera and gives tests short ways to read
 * its objects back. Half the view's height is 5 units, so 1000 pixels show 10 of them: 100 pixels
 * to the unit.
 */
#pragma once

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {

/// A screen of 2000 by 1000 pixels, and a flat camera that sees 20 by 10 units of it.
class ViewFixture : public testing::Test {
protected:
    void Start(const std::string& objects) {
        harness.StartSceneText("- {name: Camera, tag: MainCamera, position: [0, 0, -10], "
                               "Camera: {orthographic: true, orthographicSize: 5}}\n" +
                               objects);
        harness.Step(2);
    }

    void Resize(int width, int height) {
        Screen::SetResolution(width, height, false);
        harness.Step(2);
    }

    // Takes for granted that the object and its component exist: what is found is dereferenced
    // without a check.
    template <class T>
    T& On(std::string_view name) {
        return *harness.Find(name)->GetComponent<T>();
    }

    Vec3 PositionOf(std::string_view name) { return On<Transform>(name).Position(); }
    Vec3 ScaleOf(std::string_view name) { return On<Transform>(name).LocalScale(); }

    // A position given as a Vec3 is compared by x and y alone, so depth never counts.
    static testing::AssertionResult Near(Vec2 actual, Vec2 expected, float tolerance = 0.002f) {
        if (glm::distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
        return testing::AssertionFailure() << fmt::format("{} is not {}", actual, expected);
    }

    Harness harness{2000, 1000};
};

}
