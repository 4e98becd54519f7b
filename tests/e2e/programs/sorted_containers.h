#pragma once
// Sets and maps kept as sorted vectors, for the rig's programs: they need
// only the C++ library's templates, where std::set and std::map need its
// compiled tree code, which the ARM64 toolchain here does not have. Each
// holds a few dozen entries at most.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class SortedMap {
public:
    using Entry = std::pair<Key, Value>;
    using iterator = typename std::vector<Entry>::iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }

    iterator find(const Key& key) {
        iterator at = lowerBound(key);
        return at != entries_.end() && !(key < at->first) ? at : entries_.end();
    }
    std::size_t count(const Key& key) { return find(key) != entries_.end() ? 1 : 0; }

    // Leaves an entry of that key as it is, as std::map does.
    std::pair<iterator, bool> emplace(const Key& key, Value value) {
        iterator at = lowerBound(key);
        if (at != entries_.end() && !(key < at->first)) return {at, false};
        return {entries_.insert(at, Entry(key, std::move(value))), true};
    }
    Value& operator[](const Key& key) { return emplace(key, Value()).first->second; }

    iterator erase(iterator at) { return entries_.erase(at); }
    std::size_t erase(const Key& key) {
        iterator at = find(key);
        if (at == entries_.end()) return 0;
        entries_.erase(at);
        return 1;
    }

private:
    iterator lowerBound(const Key& key) {
        return std::lower_bound(entries_.begin(), entries_.end(), key,
                                [](const Entry& entry, const Key& k) { return entry.first < k; });
    }

    std::vector<Entry> entries_;
};

template <typename Key>
class SortedSet {
public:
    typename std::vector<Key>::const_iterator begin() const { return keys_.begin(); }
    typename std::vector<Key>::const_iterator end() const { return keys_.end(); }
    std::pair<typename std::vector<Key>::iterator, bool> insert(const Key& key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at != keys_.end() && !(key < *at)) return {at, false};
        return {keys_.insert(at, key), true};
    }
    std::size_t count(const Key& key) const { return std::binary_search(keys_.begin(), keys_.end(), key) ? 1 : 0; }
    std::size_t erase(const Key& key) {
        auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at == keys_.end() || key < *at) return 0;
        keys_.erase(at);
        return 1;
    }

private:
    std::vector<Key> keys_;
};
