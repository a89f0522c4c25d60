#pragma once

#include "core/run/SceneName.h"
#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"

#include <optional>

namespace WendraGame {

class Label;

struct Notice {
    std::string TextToShow;
    std::optional<std::string> link;
    SceneName NextModule = SceneName::none;
};

/// Fetches the edition's notices once a run, and shows the one that is due if the user is still at the title.
class InfoLookup : public Component {
public:
    static inline Ref<InfoLookup> lookup;

    static void FindInfo();
    /// The first entry whose dates enclose the moment. Throws FormatException for a faulty entry before it.
    static std::optional<Notice> FindDueNotice(const std::string& document, DateTime utcNow);

    Notice notice;

private:
    Routine LoadInfo();
};

class InfoScreen : public Component {
public:
    static void Describe(Description<InfoScreen>& d);

    /// For a notice that names no scene, the player selector.
    void StartNextModule();
    void OpenLink();

private:
    void OnStart() override;

    Ref<SceneObject> continueButton, readMoreButton;
    Ref<Label> text;
    Notice notice;
};

}
