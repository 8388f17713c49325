/*
 * Resolves asset references to paths under one root folder, reads text files, and caches what the
 * registered loaders return. The root, the cache, the loader table and the late list are
 * function-local statics, so each is built on first use, whatever the order of static
 * initialisation. LoadErased consults the cache before it runs a loader.
 */
#include "engine/content/assets.h"

#include <fstream>
#include <map>
#include <sstream>

namespace eng {

namespace {
std::string& root() {
    static std::string r =
#ifdef SORVO_CONTENT_DIR
        SORVO_CONTENT_DIR;
#else
        "content";
#endif
    return r;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> c;
    return c;
}
}  // namespace

std::unordered_map<std::type_index, Assets::ErasedLoader>& Assets::loaders() {
    static std::unordered_map<std::type_index, ErasedLoader> l;
    return l;
}

static std::vector<std::string>& arrivesLater() {
    static std::vector<std::string> refs;
    return refs;
}

void Assets::SetArrivesLater(std::vector<std::string> refs) {
    arrivesLater() = std::move(refs);
}

bool Assets::ArrivesLater(const std::string& ref) {
    // Both sides are resolved first, so with root "/data" the references "a.ogg" and "/data/a.ogg"
    // count as the same file.
    for (const std::string& r : arrivesLater())
        if (PathOf(r) == PathOf(ref)) return true;
    return false;
}

void Assets::SetRoot(std::string dir) {
    root() = std::move(dir);
    // Cache keys hold the reference, not the path, so entries from the old folder would otherwise
    // answer for files under the new one.
    ClearCache();
}
const std::string& Assets::Root() {
    return root();
}

std::string Assets::PathOf(const std::string& ref) {
    if (!ref.empty() && ref[0] == '/') return ref;
    return root() + "/" + ref;
}

bool Assets::ReadText(const std::string& ref, std::string* text, std::string* error) {
    std::ifstream in(PathOf(ref), std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + PathOf(ref);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

void Assets::ClearCache() {
    cache().clear();
}

size_t Assets::ReleaseUnused() {
    size_t released = 0;
    for (bool freedMore = true; freedMore;) {
        freedMore = false;
        for (auto it = cache().begin(); it != cache().end();) {
            // A count of 1 means the cache is the sole owner. A texture passed at count 2 may drop
            // to 1 when its sprite goes later in the same pass, hence another pass.
            if (it->second.use_count() == 1) {
                it = cache().erase(it);
                ++released;
                freedMore = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& ref,
                                         std::string* error) {
    auto key = std::make_pair(type, ref);
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    auto loader = loaders().find(type);
    if (loader == loaders().end()) {
        if (error) *error = std::string("no loader for this kind of asset (") + type.name() + ")";
        return nullptr;
    }
    std::string err;
    auto asset = loader->second(ref, &err);
    if (!asset) {
        if (error) *error = err.empty() ? "asset '" + ref + "' not found" : err;
        return nullptr;
    }
    // Only successes are stored, so a failed reference runs its loader again on the next request.
    cache()[key] = asset;
    return asset;
}

}  // namespace eng
