/*
 * Holds small services for the whole run: a disk probe, event logging, the exit, and hiding
 * objects by edition. The probe crosses threads: PerformDiskSpaceCheck chooses the path on the
 * calling thread, WriteTestData works on a pool thread, and a failure is posted to the main
 * thread, where the game raises its warning.
 */
#include "shell/watchers/Watchers.h"

#include "core/files/DataStorage.h"
#include "engine/Engine.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/ThreadPool.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "shell/GameModule.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"

#include <cstdio>

namespace WendraGame {

namespace DiskSpaceChecker {
namespace {

constexpr size_t TEST_DATA_SIZE = 2 * 1024 * 1024;
bool tested = false;

/// Leaves no file behind.
std::error_code WriteTestData(const std::filesystem::path& path) {
    const GameLock::Release unlocked;
    std::error_code failure;
    std::filesystem::create_directories(path.parent_path(), failure);
    // The x makes fopen fail if the file exists, so the removal below can't delete a file that was
    // there before.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) return {errno, std::generic_category()};

    // A quarter of 2 MiB is 512 KiB, so the loop writes four blocks unless one fails.
    const std::vector<char> block(TEST_DATA_SIZE / 4);
    for (size_t written = 0; written < TEST_DATA_SIZE && !failure; written += block.size())
        if (std::fwrite(block.data(), block.size(), 1, file) != 1) failure = {errno, std::generic_category()};
    // Closing flushes buffered data, so a full disk may show only here. An earlier error is kept.
    if (std::fclose(file) != 0 && !failure) failure = {errno, std::generic_category()};
    std::remove(path.c_str());
    return failure;
}

}

void PerformDiskSpaceCheck() {
    if (std::exchange(tested, true)) {
        Log::Warning("Prevented trying to rerun disk space check.");
        return;
    }
    if (!DataStorage::Exists()) return; // the user has been told, and the run is ending
    const int64_t now = DateTime::Now().ticks / TimeSpan::TICKS_PER_MILLISECOND;
    ThreadPool::Run([path = DataStorage::Instance().GetCommonFile(fmt::format("disk_space_check{}.tmp", now))] {
        const std::error_code failure = WriteTestData(path);
        if (!failure) return;
        Log::Info("Disk space check: Writing test data failed! {}", failure.message());
        // The game is looked up when the posted call runs, as it may be gone by then.
        MainThread::Post([] {
            if (const Ref<Tolvani> game = Tolvani::TolvaniInstance()) game->DiskSpaceWarning();
        });
    });
}

}

// An event "won" with level 2 and score 7 logs "Analytics event won level=2 score=7".
void AnalyticsHelper::CustomEvent(std::string_view eventName, const EventData& eventData) {
    std::string data;
    for (const auto& [name, value] : eventData)
        data += fmt::format(" {}={}", name, value);
    Log::Info("Analytics event {}{}", eventName, data);
}

void ApplicationExit::Exit() {
    // The code is read at this moment, so it must be set before the call.
    Engine::Quit(exitCode);
}

WENDRA_COMPONENT(ShowInWendraGameOrTolvani);

void ShowInWendraGameOrTolvani::Describe(Description<ShowInWendraGameOrTolvani>& d) {
    d.Field("ShowInTolvani", &ShowInWendraGameOrTolvani::ShowInTolvani);
    d.Field("ShowInWendraGame", &ShowInWendraGameOrTolvani::ShowInWendraGame);
}

// This only hides. Both flags start as false, so an object with neither set is hidden in both
// families.
void ShowInWendraGameOrTolvani::OnEnable() {
    if (!(GameSettings::isTolvani() ? ShowInTolvani : ShowInWendraGame)) sceneObject->SetActive(false);
}

}
