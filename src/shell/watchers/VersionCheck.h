#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

/// Once a run, asks whether a newer version of the edition exists, and if so shows a button that leads to it.
class VersionCheck : public Component {
public:
    static void Describe(Description<VersionCheck>& d);

    void Clicked();

private:
    void OnStart() override;
    Routine Fetch(std::string_view ourPlatform);
    void ReadDocument(const std::string& text, std::string_view ourPlatform);

    static inline bool searched = false;

    Ref<SceneObject> button;
    std::string link;
};

}
