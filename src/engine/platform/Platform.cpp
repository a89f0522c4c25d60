/*
 * Collects what the game knows about its machine, once, when Facts() is first called, and keeps it
 * in one object that callers read and change through the same reference. Folders come from
 * environment variables with fixed fallbacks, the device's description from system calls and small
 * text files. The function fields start out as the local functions here, and the public wrappers
 * call through those fields, so replacing a field also changes what its wrapper does.
 */
#include "engine/platform/Platform.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

#include <SDL_messagebox.h>

#include <chrono>
#include <fstream>
#include <ifaddrs.h>
#include <langinfo.h>
#include <mutex>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace WendraGame::Platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* APPLICATION_FOLDER = "WendraGame";

/// The XDG rules count a relative path as unset.
fs::path FolderFromEnvironment(const char* variable, const fs::path& fallback) {
    // An empty value falls back as well, since its first character is the terminator and not a
    // slash.
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? fs::path(value) : fallback;
}

/// What follows `key` on the first line of the file that starts with it.
std::string ReadValue(const fs::path& file, std::string_view key, std::string_view fallback) {
    std::ifstream stream(file);
    // A file that cannot be opened yields no lines and so gives the fallback. An empty key matches
    // the first line, whatever it holds.
    for (std::string line; std::getline(stream, line);)
        if (line.starts_with(key)) return Text::Trim(line.substr(key.size()), " \t:=\"");
    return std::string(fallback);
}

void FindFolders(PlatformFacts& facts) {
    const fs::path home = FolderFromEnvironment("HOME", "/tmp");
    facts.applicationData = FolderFromEnvironment("XDG_CONFIG_HOME", home / ".config");
    facts.localApplicationData = FolderFromEnvironment("XDG_DATA_HOME", home / ".local/share");
    facts.commonApplicationData = "/usr/share";
    // Needs applicationData from above. With home /home/me, an entry of "$HOME/Papers" becomes
    // /home/me/Papers; with no file or no entry, the fallback "$HOME" becomes the home folder
    // itself.
    facts.documents = Text::Replace(ReadValue(facts.applicationData / "user-dirs.dirs", "XDG_DOCUMENTS_DIR", "$HOME"),
                                    "$HOME", home.string());
    facts.publicUser = FolderFromEnvironment("public", {});
    facts.persistentData = facts.localApplicationData / APPLICATION_FOLDER;
    facts.temporaryCache = FolderFromEnvironment("XDG_CACHE_HOME", home / ".cache") / APPLICATION_FOLDER;
}

void FindDatePattern(PlatformFacts& facts) {
    // The empty name takes the region from the environment, and the process's own locale stays as
    // it was. On failure the default pattern stands.
    const locale_t region = newlocale(LC_TIME_MASK, "", nullptr);
    if (!region) return;
    // Copied into a string because the text belongs to the locale object, which is freed next.
    std::string pattern = nl_langinfo_l(D_FMT, region);
    freelocale(region);
    // "%d.%m.%y" becomes "dd.MM.yyyy": a two-digit year is widened to four digits.
    constexpr std::pair<std::string_view, std::string_view> PARTS[] = {
        {"%F", "yyyy-MM-dd"}, {"%Y", "yyyy"}, {"%y", "yyyy"}, {"%m", "MM"}, {"%d", "dd"}, {"%e", "d"}};
    for (const auto& [code, part] : PARTS)
        pattern = Text::Replace(pattern, code, part);
    // A code missing from the table, such as %b, leaves its percent sign behind; the whole pattern
    // is then dropped and the default kept.
    if (!Text::Contains(pattern, "%")) facts.shortDatePattern = pattern;
}

void DescribeDevice(PlatformFacts& facts) {
    utsname system{};
    uname(&system);
    facts.deviceName = system.nodename;
    // The empty key asks for the file's first line.
    facts.deviceModel = ReadValue("/sys/class/dmi/id/product_name", "", "PC");
    facts.operatingSystem = fmt::format("{} {} {}", system.sysname, system.release,
                                        ReadValue("/etc/os-release", "PRETTY_NAME", system.machine));
    facts.processorType = ReadValue("/proc/cpuinfo", "model name", system.machine);
    // The library may report 0 when it cannot tell, hence the lower bound.
    facts.processorCount = std::max(1, int(std::thread::hardware_concurrency()));
    // The product is formed in 64 bits, then shifted from bytes to megabytes: 4194304 pages of
    // 4096 bytes give 16384.
    facts.systemMemoryMegabytes = int(int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) >> 20);
}

bool LookForANetwork() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true; // unknown, so let the request itself find out
    bool found = false;
    for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the pointer is checked before its
        // family is read.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        found = (family == AF_INET || family == AF_INET6) && (entry->ifa_flags & IFF_RUNNING) &&
                !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return found;
}

/// The game asks once a second of its own time, which on driven clocks passes far faster than the wall clock's, and
/// each look reads every interface from the system: an answer serves for a second of the wall clock.
bool AnyNetworkIsUp() {
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point lookedAt;
    static bool looked = false;
    static bool found = false;
    const std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    // The flag is needed because a default time point is the clock's epoch, which may lie less
    // than a second back on a machine just started. The mutex stays held during the look, so
    // threads that ask together share one answer.
    if (!looked || now - lookedAt >= std::chrono::seconds(1)) {
        found = LookForANetwork();
        looked = true;
        lookedAt = now;
    }
    return found;
}

bool OpenWithDesktop(const std::string& url) {
    // The program would read a leading dash as an option.
    if (url.empty() || url.starts_with('-')) return false;
    std::string program = "xdg-open";
    std::string argument = url;
    // The spawn call takes pointers to writable characters, which is why both strings are local
    // copies; the null ends the list.
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
    // Waiting for the child collects its exit status, so it does not linger as a zombie, and the
    // detached thread spares the caller the wait. The result therefore says only that the program
    // started.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

void ShowMessageBox(const std::string& message, const std::string& title, const std::string& buttonText,
                    std::function<void()> onPressed) {
    const SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, buttonText.c_str()};
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, title.c_str(), message.c_str(), 1, &button, nullptr};
    int pressed = 0;
    // In batch mode the first test skips the box, which would wait for a press. The callback below
    // runs in either case, so a caller may rely on it to continue.
    if (Facts().isBatchMode || SDL_ShowMessageBox(&box, &pressed) != 0) Log::Warning("{}: {}", title, message);
    if (onPressed) onPressed();
}

// Runs inside the initialiser of the static in Facts(), so nothing called from here may ask for
// Facts(). ShowMessageBox does so, but it is only stored here and not called.
PlatformFacts FindFacts() {
    PlatformFacts facts;
    FindFolders(facts);
    FindDatePattern(facts);
    DescribeDevice(facts);
    facts.externalStorageRoot = []() -> fs::path {
        throw NotSupportedException("This system has no external storage");
    };
    facts.internetReachable = AnyNetworkIsUp;
    facts.openUrl = OpenWithDesktop;
    facts.showNativeMessage = ShowMessageBox;
    facts.scanMediaFile = [](const fs::path&) {};
    return facts;
}

}

PlatformFacts& Facts() {
    static PlatformFacts& facts = *new PlatformFacts(FindFacts()); // outlives every static object that asks
    return facts;
}

PlatformKind Kind() {
    return Facts().kind;
}
bool IsMobile() {
    return Facts().isMobile;
}
bool InternetReachable() {
    return Facts().internetReachable();
}
bool OpenUrl(const std::string& url) {
    return Facts().openUrl(url);
}

void SetStorageRoot(const fs::path& root) {
    PlatformFacts& facts = Facts();
    // Made absolute so that a later change of working directory does not move the folders. With
    // root "save" under /work, persistentData is /work/save and the cache /work/save/cache.
    for (fs::path* folder : {&facts.applicationData, &facts.localApplicationData, &facts.commonApplicationData,
                             &facts.documents, &facts.publicUser, &facts.persistentData})
        *folder = fs::absolute(root);
    facts.temporaryCache = facts.persistentData / "cache";
}

fs::path ExecutableFolder() {
    // The link names the running program whatever the working directory or the command line; an
    // exception is thrown if it cannot be read.
    return fs::read_symlink("/proc/self/exe").parent_path();
}

}
