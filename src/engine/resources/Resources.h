#pragma once

#include "engine/scene/Object.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

class SceneObject;
struct DataNode;

/// One file of the resource index.
struct ResourceFile {
    /// As the file spells it, without the extension: "sound/letters/a".
    std::string path;
    /// In lower case, without the dot.
    std::string extension;
    std::filesystem::path location;

    /// The last part of the path.
    std::string Name() const;
    std::string ReadAll() const;
    /// The file as YAML; parsed once and kept.
    const DataNode& ReadData() const;
};

/// A class that Resources::Load can make. It names the extensions it reads and how to read one:
///
///     static constexpr std::string_view EXTENSIONS[] = {"wav", "ogg"};
///     static std::shared_ptr<AudioClip> LoadResource(const ResourceFile& file);
template <class T>
concept ResourceType = requires(const ResourceFile& file) {
    T::EXTENSIONS;
    T::LoadResource(file);
};

/// A text resource, without its byte-order mark.
struct TextAsset {
    static constexpr std::string_view EXTENSIONS[] = {"txt", "xml", "json", "csv"};
    static std::shared_ptr<TextAsset> LoadResource(const ResourceFile& file);

    std::string name;
    std::string text;
};

/// A load in the background. Await it, then read `Result()`, which is empty when there is no such resource.
template <class T>
class ResourceRequest {
public:
    bool IsDone() const { return outcome->has_value(); }
    T Result() const { return outcome->value_or(T()); }

    std::shared_ptr<std::optional<T>> outcome = std::make_shared<std::optional<T>>();
};

/// The index of everything the game ships. A path ignores letter case, the extension and the kind of slash, and
/// can only name a file of the index. The index is a stack of layers, folders under "assets" beside the
/// executable; the first layer that has a path supplies it.
namespace Resources {

/// Most specific first, such as {"editions/Pimora", "languages/fi"}. The base layers always follow them.
void SetLayers(std::vector<std::string> layers);
/// {"common"} unless a test adds its own. An absolute path is taken as it is.
void SetBaseLayers(std::vector<std::string> layers);

/// With no extensions given, any will do. The pointer stays valid for the whole run.
const ResourceFile* Find(std::string_view path, std::span<const std::string_view> extensions = {});
const ResourceFile* Find(std::string_view path, std::string_view extension);
/// The file of that path from each layer that has one, most specific first.
std::vector<const ResourceFile*> FindInEveryLayer(std::string_view path, std::string_view extension);
/// Every file in the folder and below it, sorted by path.
std::vector<const ResourceFile*> List(std::string_view folder, std::span<const std::string_view> extensions = {});

using Loader = std::shared_ptr<void> (*)(const ResourceFile&);
/// The shared copy of what `loader` makes of the file; null for a null file.
std::shared_ptr<void> LoadShared(const ResourceFile* file, Loader loader);
/// Reads the file ahead on a worker, then calls `finish` on the main thread in a later frame.
void Prefetch(const ResourceFile* file, std::function<void()> finish);
/// Frees what nobody holds any more. Runs after every scene that is loaded alone.
void UnloadUnused();

template <ResourceType T>
std::shared_ptr<T> Load(const ResourceFile* file) {
    const Loader loader = [](const ResourceFile& source) -> std::shared_ptr<void> { return T::LoadResource(source); };
    return std::static_pointer_cast<T>(LoadShared(file, loader));
}

/// Null when there is no such resource; throws when there is one and it is faulty. Callers share one copy.
template <ResourceType T>
std::shared_ptr<T> Load(std::string_view path) {
    return Load<T>(Find(path, T::EXTENSIONS));
}

template <ResourceType T>
bool Exists(std::string_view path) {
    return Find(path, T::EXTENSIONS) != nullptr;
}

template <ResourceType T>
std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> loaded;
    for (const ResourceFile* file : List(folder, T::EXTENSIONS))
        loaded.push_back(Load<T>(file));
    return loaded;
}

template <ResourceType T>
ResourceRequest<std::shared_ptr<T>> LoadAsync(std::string_view path) {
    ResourceRequest<std::shared_ptr<T>> request;
    const ResourceFile* file = Find(path, T::EXTENSIONS);
    Prefetch(file, [request, file] {
        request.outcome->emplace(); // done even if the load throws
        *request.outcome = Load<T>(file);
    });
    return request;
}

std::optional<std::string> LoadText(std::string_view path);

/// A live, inactive object tree outside any scene, for Clone; empty when there is no such file.
Ref<SceneObject> LoadTemplate(std::string_view path);
ResourceRequest<Ref<SceneObject>> LoadTemplateAsync(std::string_view path);

}

}
