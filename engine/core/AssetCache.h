#pragma once
// AssetCache: meshes, pictures and sounds that scenes make in code from the
// same inputs every time they load, made once and kept for the process.
// Loading a scene again (a retry, home and back) then reuses them, and with
// them their GPU copies, which live as long as the object does. What is
// shared must not be changed by whoever holds it, so caches hand out
// objects to read (const) where the type allows.
//
// Entries nobody else holds are dropped once the cache holds more than its
// limit, so inputs that never come back do not pile up; the rest go when the
// cache does, at exit (after the display, so no GPU call is made then).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

template <typename T>
class AssetCache {
public:
    explicit AssetCache(size_t limit = 1024) : limit_(limit) {}
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // The object stored under key; make() builds it (a shared_ptr) the first time.
    template <typename Make>
    std::shared_ptr<T> Get(std::string_view key, Make&& make) {
        if (auto it = entries_.find(key); it != entries_.end()) return it->second;
        std::shared_ptr<T> made = std::forward<Make>(make)();
        entries_.emplace(std::string(key), made);
        if (entries_.size() > limit_) DropUnused();
        return made;
    }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    void DropUnused() {
        for (auto it = entries_.begin(); it != entries_.end();)
            it = it->second.use_count() == 1 ? entries_.erase(it) : std::next(it);
    }
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    size_t limit_;
    std::unordered_map<std::string, std::shared_ptr<T>, Hash, std::equal_to<>> entries_;
};

// Appends the bytes of plain values (numbers, pointers, glm vectors and
// matrices: nothing with padding) to a cache key.
template <typename... V>
void AppendKey(std::string& key, const V&... values) {
    (key.append(reinterpret_cast<const char*>(&values), sizeof(V)), ...);
}

}  // namespace engine
