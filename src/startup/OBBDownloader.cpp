/*
 * Finds out whether the game's assets are available and tells a listener once on each way out.
 * DownloadOBBRoutine tries the answers that need no network first; failing those, StartFetch asks
 * the store for the file, and the routine polls until it appears and then reads it.
 */
#include "startup/OBBDownloader.h"

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Description.h"
#include "engine/web/WebRequest.h"

namespace WendraGame {

WENDRA_COMPONENT(OBBDownloader);

void OBBDownloader::Describe(Description<OBBDownloader>& d) {
    d.Field("keyFile", &OBBDownloader::keyFile);
    d.Field("downloadAnim", &OBBDownloader::downloadAnim);
}

Routine OBBDownloader::DownloadOBBRoutine(BoolDelegate listener) {
    // The listener is a coroutine parameter and lives in the coroutine's frame, so the reference
    // still holds after a wait.
    const auto fail = [&](std::string_view error) {
        Log::Error("{}", error);
        listener(false);
    };
    const ExpansionFileService& store = Platform::Facts().expansionFiles;
    // Without an expansion file service there is nothing to fetch, which counts as success.
    if (Platform::Kind() != PlatformKind::Android || !store.initialize) {
        Log::Warning("Not running on Android!");
        co_return listener(true);
    }
    if (!keyFile) co_return fail("No key file in OBB downloader!");

    store.initialize(keyFile->text);
    const std::filesystem::path folder = store.folder();
    if (folder.empty()) co_return fail("Could not get expansion file path!");
    Log::Info("Expansion file path: {}", folder.string());
    Log::Info("MainPath: {}", store.mainFile(folder).string());
    if (Resources::Exists<TextAsset>("buildversion") || !store.mainFile(folder).empty()) co_return listener(true);
    if (!Platform::InternetReachable()) co_return fail("No internet connection");
    // StartFetch has already logged the reason, so the listener is told directly and not through
    // fail.
    if (!StartFetch()) co_return listener(false);

    // An empty path means that the file isn't there yet; it is asked for again every half second.
    while (store.mainFile(folder).empty())
        co_await Seconds(0.5);
    const WebRequest request = WebRequest::Get("file://" + store.mainFile(folder).string());
    Log::Info("downloading {}", request.Url());
    co_await request;
    ShowDownloadAnim(false);
    if (!request.Succeeded()) co_return fail(request.Error());
    listener(true);
}

bool OBBDownloader::StartFetch() {
    ShowDownloadAnim(true);
    Log::Info("Trying to fetch OBB");
    // An exception becomes false here, so that it can't end the routine before the listener has
    // its answer.
    try {
        Platform::Facts().expansionFiles.fetch();
        return true;
    } catch (const std::exception& failure) {
        Log::Error("Couldn't fetch OBB: {}", failure.what());
        return false;
    }
}

void OBBDownloader::ShowDownloadAnim(bool shown) {
    if (downloadAnim) downloadAnim->SetActive(shown);
}

}
