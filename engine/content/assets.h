#pragma once
// Assets by reference string ("symbol_cherry", "materials/blur.json", "prefabs/tile.json").
// Each asset kind registers one loader; loaded assets are cached per reference.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Assets {
public:
    // A loader gets the reference and returns the asset, or nullptr with *error set.
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& ref, std::string* error)>;

    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        loaders()[std::type_index(typeid(T))] = [loader](const std::string& ref,
                                                         std::string* error) {
            return std::static_pointer_cast<void>(loader(ref, error));
        };
    }

    // nullptr with *error set when the reference resolves to nothing.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& ref, std::string* error = nullptr) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), ref, error));
    }

    // The folder of baked content; relative references resolve against it.
    static void SetRoot(std::string dir);
    static const std::string& Root();
    static std::string PathOf(const std::string& ref);
    static bool ReadText(const std::string& ref, std::string* text, std::string* error);
    static void ClearCache();
    // References whose files come after start-up (the browser fetches the music after the first
    // frame): content that names one before it is here says so on the info level, not as a
    // warning, and plays on without it.
    static void SetArrivesLater(std::vector<std::string> refs);
    static bool ArrivesLater(const std::string& ref);
    // Drops the cached assets nothing else holds (after a scene change: the old scene's art and
    // sounds, with their GPU and device copies), as long as that frees more, since a sprite holds
    // its texture; returns how many went. They load again when asked for.
    static size_t ReleaseUnused();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, std::string*)>;
    static std::unordered_map<std::type_index, ErasedLoader>& loaders();
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& ref,
                                            std::string* error);
};

}  // namespace eng
