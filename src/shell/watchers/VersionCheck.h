#pragma once

#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace WendraGame {

/// Once a run, asks whether a newer version of the edition exists, and if so shows a button that leads to it.
class VersionCheck : public Component {
public:
    static void Describe(Description<VersionCheck>& d);

    /// A newer version that the update document offers to this build.
    struct Offer {
        std::string link;
        std::string buttonText;
    };
    /// The first offer for this edition and platform that is newer than the build and leads to a web address.
    static std::optional<Offer> FindOffer(const std::string& text, std::string_view ourPlatform);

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
