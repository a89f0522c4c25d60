#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

struct TextAsset;

/// On Android, makes sure that the expansion file with the game's assets is on the device, fetching it if need be.
class OBBDownloader : public Component {
public:
    static void Describe(Description<OBBDownloader>& d);

    /// Ends by telling the listener whether the assets are available.
    Routine DownloadOBBRoutine(BoolDelegate listener);

    /// The store's public key.
    std::shared_ptr<TextAsset> keyFile;
    /// Shown during a download.
    Ref<SceneObject> downloadAnim;

private:
    void OnCreate() override { ShowDownloadAnim(false); }
    void ShowDownloadAnim(bool shown);
    bool StartFetch();
};

}
