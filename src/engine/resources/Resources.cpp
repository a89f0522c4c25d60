/*
 * Finds asset files by a normalised path and shares what is made of them. Folders are scanned when
 * a lookup first needs them, and the layers are then searched in order until one has the key.
 * Scans are kept when the layers change, so a file's address serves as its identity in the caches
 * of parsed data and loaded resources. A change of layers therefore affects later lookups only,
 * not pointers or resources already handed out.
 */
#include "engine/resources/Resources.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Text.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ThreadPool.h"
#include "engine/resources/DataNode.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace WendraGame {
namespace {

/// By key; a key repeats when files differ only in their extension.
using Layer = std::multimap<std::string, ResourceFile, std::less<>>;

struct Store {
    std::vector<std::string> specificLayers;
    std::vector<std::string> baseLayers = {"common"};
    /// Kept when the stack changes, because ResourceFile pointers last for the run.
    std::map<std::string, Layer> scanned;
    // Points into `scanned`, whose map never moves its values. Empty means that it must be built
    // again.
    std::vector<const Layer*> stack;
    // References to the values survive growth, which lets ReadData return one.
    std::unordered_map<const ResourceFile*, DataNode> parsed;
    // The loader's address is part of the key, so one file can be loaded as several types side by
    // side.
    std::map<std::pair<const ResourceFile*, uintptr_t>, std::shared_ptr<void>> loaded;
};

// Never destroyed: resources may hold on to devices that are gone by the time the process exits.
Store& TheStore() {
    static Store& store = *new Store;
    return store;
}

// Turns "\Sound\\Letters/A" into "sound/letters/a". Backslashes are replaced first so that mixed
// runs collapse too, which leaves at most one slash to cut from the front. A slash at the end
// stays; List relies on that.
std::string KeyOf(std::string_view path) {
    std::string key = Text::ToLower(path);
    std::ranges::replace(key, '\\', '/');
    key.erase(std::unique(key.begin(), key.end(), [](char a, char b) { return a == '/' && b == '/'; }), key.end());
    return key.starts_with('/') ? key.substr(1) : key;
}

/// Where the extension's dot is, or npos. "Hello. Bye" has none.
size_t ExtensionDot(std::string_view path) {
    // Finds the last character that is neither letter nor digit; only a dot with something after
    // it counts. "a/b.txt" gives 3, while "my.file_1" gives npos because of the underscore.
    const size_t dot = path.find_last_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    return dot != std::string_view::npos && path[dot] == '.' && dot + 1 < path.size() ? dot : std::string_view::npos;
}

Layer Scan(const std::filesystem::path& folder) {
    Layer layer;
    std::error_code absent;
    // With the error code, a folder that does not exist yields an empty layer instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, absent)) {
        if (!entry.is_regular_file()) continue;
        // Cuts off the folder and the slash after it. "Sound/A.WAV" is then stored as path
        // "Sound/A" and extension "wav", under the key "sound/a".
        const std::string relative = entry.path().generic_string().substr(folder.native().size() + 1);
        const size_t dot = ExtensionDot(relative);
        const std::string path = relative.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : Text::ToLower(relative.substr(dot + 1));
        layer.emplace(KeyOf(path), ResourceFile{path, extension, entry.path()});
    }
    return layer;
}

const std::vector<const Layer*>& Stack() {
    Store& store = TheStore();
    if (!store.stack.empty()) return store.stack;
    for (const auto* names : {&store.specificLayers, &store.baseLayers}) {
        for (const std::string& name : *names) {
            const auto [layer, isNew] = store.scanned.try_emplace(name);
            // Joining with an absolute name discards everything before it. A folder is scanned
            // once per run, so files added later are not noticed.
            if (isNew) layer->second = Scan(Platform::ExecutableFolder() / "assets" / name);
            store.stack.push_back(&layer->second);
        }
    }
    return store.stack;
}

bool Suits(const ResourceFile& file, std::span<const std::string_view> extensions) {
    return extensions.empty() || std::ranges::count(extensions, file.extension) > 0;
}

// The layer decides before the extension: an "ogg" in a specific layer beats a "wav" in a base
// layer, whatever the order of `extensions`. Within a layer, the file that the scan met first
// wins.
const ResourceFile* FindKey(std::string_view key, std::span<const std::string_view> extensions) {
    for (const Layer* layer : Stack())
        for (auto [entry, end] = layer->equal_range(key); entry != end; ++entry)
            if (Suits(entry->second, extensions)) return &entry->second;
    return nullptr;
}

}

std::string ResourceFile::Name() const {
    // Without a slash, rfind gives npos, and adding 1 wraps to 0: the whole path.
    return path.substr(path.rfind('/') + 1);
}

std::string ResourceFile::ReadAll() const {
    const std::ifstream file(location, std::ios::binary);
    if (!file) throw IOException("Cannot read " + location.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

const DataNode& ResourceFile::ReadData() const {
    auto& parsed = TheStore().parsed;
    // Kept under this object's address, so call it on the index's own entry, not on a copy. If
    // parsing throws, nothing is stored and the next call tries again.
    if (!parsed.contains(this)) parsed.emplace(this, DataNode::Parse(ReadAll(), path + "." + extension));
    return parsed.at(this);
}

std::shared_ptr<TextAsset> TextAsset::LoadResource(const ResourceFile& file) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    std::string text = file.ReadAll();
    if (text.starts_with(BYTE_ORDER_MARK)) text.erase(0, BYTE_ORDER_MARK.size());
    return std::make_shared<TextAsset>(file.Name(), std::move(text));
}

namespace Resources {

void SetLayers(std::vector<std::string> layers) {
    TheStore().specificLayers = std::move(layers);
    // Only the order is dropped; the next lookup rebuilds it and scans just the folders that are
    // new.
    TheStore().stack.clear();
}

void SetBaseLayers(std::vector<std::string> layers) {
    TheStore().baseLayers = std::move(layers);
    TheStore().stack.clear();
}

const ResourceFile* Find(std::string_view path, std::span<const std::string_view> extensions) {
    const std::string key = KeyOf(path);
    // The full key goes first, because a name may itself contain a dot: "v1.5.png" is indexed as
    // "v1.5". An extension in the path is merely cut off, so "a.wav" may also find an "a.ogg".
    if (const ResourceFile* file = FindKey(key, extensions)) return file;
    const size_t dot = ExtensionDot(key);
    return dot == std::string::npos ? nullptr : FindKey(std::string_view(key).substr(0, dot), extensions);
}

const ResourceFile* Find(std::string_view path, std::string_view extension) {
    return Find(path, std::span(&extension, 1));
}

// Unlike Find, it does not cut an extension off the path, and `extension` must be in lower case.
std::vector<const ResourceFile*> FindInEveryLayer(std::string_view path, std::string_view extension) {
    std::vector<const ResourceFile*> files;
    for (const Layer* layer : Stack())
        for (auto [entry, end] = layer->equal_range(KeyOf(path)); entry != end; ++entry)
            if (entry->second.extension == extension) files.push_back(&entry->second);
    return files;
}

std::vector<const ResourceFile*> List(std::string_view folder, std::span<const std::string_view> extensions) {
    // The added slash keeps "sound" from matching "soundtrack/a". An empty folder gives an empty
    // prefix, which lists everything.
    const std::string prefix = KeyOf(std::string(folder) + "/");
    // The first layer to supply a key and extension keeps the place, so more specific files hide
    // the others. The map also does the sorting.
    std::map<std::pair<std::string_view, std::string_view>, const ResourceFile*> found;
    for (const Layer* layer : Stack())
        for (auto entry = layer->lower_bound(prefix); entry != layer->end() && entry->first.starts_with(prefix);
             ++entry)
            if (Suits(entry->second, extensions))
                found.try_emplace({entry->first, entry->second.extension}, &entry->second);

    std::vector<const ResourceFile*> files;
    for (const auto& [key, file] : found)
        files.push_back(file);
    return files;
}

std::shared_ptr<void> LoadShared(const ResourceFile* file, Loader loader) {
    if (!file) return nullptr;
    auto& loaded = TheStore().loaded;
    const std::pair key(file, reinterpret_cast<uintptr_t>(loader));
    if (const auto known = loaded.find(key); known != loaded.end()) return known->second;
    // The loader runs before anything is stored, so one that throws leaves no entry and is tried
    // again next time. It may load other resources itself, since a map stays valid as it grows.
    return loaded.emplace(key, loader(*file)).first->second;
}

void Prefetch(const ResourceFile* file, std::function<void()> finish) {
    ThreadPool::Run([file, finish = std::move(finish)] {
        if (file) {
            // Only warms the system's cache; a file that cannot be read is reported by the load itself.
            const GameLock::Release unlocked;
            // Reads to the end and throws the bytes away. Only the file's location is used here,
            // nothing from the caches.
            std::ifstream(file->location, std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
        }
        // Posted for a null file too, so that a request for a missing resource still completes.
        MainThread::Post(finish);
    });
}

// A count of 1 means that only the cache holds the resource. If A is the last outside holder of B,
// freeing A lowers B's count from 2 to 1, and B goes by the next pass at the latest. The loop ends
// with a pass that frees nothing.
void UnloadUnused() {
    // One resource may be the last holder of another.
    while (std::erase_if(TheStore().loaded, [](const auto& entry) { return entry.second.use_count() <= 1; })) {
    }
}

std::optional<std::string> LoadText(std::string_view path) {
    const ResourceFile* file = Find(path, TextAsset::EXTENSIONS);
    if (!file) return std::nullopt;
    // The asset was made for this call alone and is not in the cache, so its text can be moved
    // out.
    return std::move(TextAsset::LoadResource(*file)->text);
}

}

}
