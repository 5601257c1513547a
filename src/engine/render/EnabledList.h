// The enabled components of one kind, kept by their OnEnable / OnDisable so the renderer
// never searches the scene. Order: the order they were enabled.
#pragma once
#include <algorithm>
#include <vector>

namespace engine {

template <class T> struct EnabledList {
    std::vector<T*> items;
    void Add(T* t) {
        if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    }
    void Remove(T* t) {
        if (auto it = std::find(items.begin(), items.end(), t); it != items.end()) items.erase(it);
    }
};

}  // namespace engine
