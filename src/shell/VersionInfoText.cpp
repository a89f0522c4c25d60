/*
 * Fills a label once, when the component starts, from the launch configuration and the version
 * information.
 */
#include "core/LaunchConfig.h"
#include "core/run/VersionInfo.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame {

/// Shows the game's name, version and build date in a label.
class VersionInfoText : public Component {
public:
    static void Describe(Description<VersionInfoText>& d) {
        d.Field("versionInfoText", &VersionInfoText::versionInfoText);
    }

protected:
    void OnStart() override {
        const VersionInfo& version = VersionInfo::Instance();
        // With the name "Game", version 1.2, code 34 and a date, the label reads "Game 1.2 | Build
        // (34) |" followed by the date.
        versionInfoText->text = fmt::format("{} {} | Build ({}) | {}", LaunchConfig::Instance().GameName,
                                            version.versionName, version.versionCode, version.BuildDateString());
    }

private:
    Ref<Label> versionInfoText;
};

WENDRA_COMPONENT(VersionInfoText);

}
