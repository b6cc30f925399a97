// Named assets (clips, sprites, textures, materials, meshes, fonts) and the catalog that scenes
// look them up in. Each asset kind derives from Asset and names itself with kKindName.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace kv {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// Owns every loaded asset, by kind and name. The game has one catalog, filled from the data
// container at start; tests fill their own.
class AssetCatalog {
public:
    static AssetCatalog& Global();

    // Takes the asset; a later asset of the same kind and name replaces the earlier one.
    template <class T>
    T* Add(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        byKind_[std::type_index(typeid(T))][raw->Name()] = std::move(asset);
        return raw;
    }
    template <class T>
    T* Find(std::string_view name) const {
        return static_cast<T*>(Find(typeid(T), name));
    }
    Asset* Find(const std::type_info& kind, std::string_view name) const;
    template <class T>
    std::vector<T*> All() const {
        LoadDeferred();
        std::vector<T*> out;
        auto it = byKind_.find(std::type_index(typeid(T)));
        if (it != byKind_.end())
            for (auto& [name, a] : it->second) out.push_back(static_cast<T*>(a.get()));
        return out;
    }
    void Clear() {
        byKind_.clear();
        deferred_ = nullptr;
    }

    // Content whose loading waits for its first use: `load` runs once, at the first lookup that
    // finds nothing or the first listing (or when LoadDeferred is called), and may add assets.
    // Replaces an earlier one; null forgets it.
    void LoadOnFirstMiss(std::function<void()> load) { deferred_ = std::move(load); }
    void LoadDeferred() const {
        if (!deferred_) return;
        auto load = std::move(deferred_);
        deferred_ = nullptr;
        load();
    }

private:
    mutable std::function<void()> deferred_;
    std::map<std::type_index, std::map<std::string, std::unique_ptr<Asset>, std::less<>>> byKind_;
};

}  // namespace kv
