// Lookups over the process-wide lists of controls: the first entry in order of
// creation that matches, and removal of that one entry (the object stays).
#pragma once
#include <vector>

template <typename T, typename Match>
T* firstMatch(const std::vector<T*>& list, Match match) {
    for (T* entry : list)
        if (match(entry)) return entry;
    return nullptr;
}

template <typename T, typename Match>
void removeFirstMatch(std::vector<T*>& list, Match match) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (match(*it)) {
            list.erase(it);
            return;
        }
}
