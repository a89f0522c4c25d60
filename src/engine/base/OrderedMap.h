/*
 * Containers that pair lookup by key with a walk in insertion order. A linked list owns the
 * entries in that order, and a sorted map beside it takes each key to its list position, so
 * lookups go through the map and walks through the list. Both must hold the same keys: a change to
 * one needs the matching change to the other, in an order that never reads an erased entry. List
 * positions stay valid while other entries come and go, which is why they can be stored.
 */
#pragma once

#include "engine/base/Exceptions.h"

#include <cstddef>
#include <initializer_list>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace WendraGame {

/// A map that is walked in the order its keys were first added. Keys need `<`. References and iterators stay
/// valid until their own entry is erased.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) { InsertAll(initial); }
    // Adds entry by entry rather than copying the members, since a copied index would hold
    // iterators into the list of `other`.
    OrderedMap(const OrderedMap& other) { InsertAll(other); }
    // Moving a list hands over its nodes, so the iterators in the moved index still point at the
    // right entries.
    OrderedMap(OrderedMap&&) noexcept = default;
    // Copies into a temporary and moves that in, so this map stays as it was if copying throws,
    // and assigning it to itself works.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    bool contains(const Key& key) const { return index.contains(key); }

    iterator find(const Key& key) {
        const auto found = index.find(key);
        return found == index.end() ? end() : found->second;
    }

    const_iterator find(const Key& key) const {
        const auto found = index.find(key);
        // The index stores mutable iterators even in a const map; the conversion keeps the entry
        // read-only for the caller.
        return found == index.end() ? end() : const_iterator(found->second);
    }

    /// Null when the key is absent.
    Value* TryGet(const Key& key) {
        const auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }

    const Value* TryGet(const Key& key) const {
        const auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }

    /// Throws KeyNotFoundException when the key is absent.
    Value& at(const Key& key) { return Present(TryGet(key)); }
    const Value& at(const Key& key) const { return Present(TryGet(key)); }
    // An absent key is added with a value-initialised Value, such as 0 for an int, so even a read
    // can grow the map. TryGet and at look without adding.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        // Checked before the arguments are forwarded, so for a key that exists they are not moved
        // from and the stored value stays.
        if (const auto found = find(key); found != end()) {
            return {found, false};
        }
        const auto added = entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                           std::forward_as_tuple(std::forward<Args>(args)...));
        index.emplace(key, added);
        return {added, true};
    }

    std::pair<iterator, bool> emplace(const Key& key, Value value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }

    /// A key that is already there keeps its place.
    void insert_or_assign(const Key& key, Value value) {
        // Assigning through the pointer leaves the list node alone, so references to the entry
        // stay valid.
        if (Value* existing = TryGet(key)) {
            *existing = std::move(value);
        } else {
            try_emplace(key, std::move(value));
        }
    }

    /// Throws ArgumentException when the key is already there.
    void Add(const Key& key, Value value) {
        if (!try_emplace(key, std::move(value)).second) {
            throw ArgumentException("An entry with the same key already exists.");
        }
    }

    // Returns the position after the erased entry, so that a walk can go on from there. `position`
    // must not be end().
    iterator erase(const_iterator position) {
        // The index goes first because the key is read from the list entry, which the next line
        // destroys.
        index.erase(position->first);
        return entries.erase(position);
    }

    size_t erase(const Key& key) {
        const auto found = find(key);
        if (found == end()) {
            return 0;
        }
        erase(const_iterator(found));
        return 1;
    }

    void clear() {
        index.clear();
        entries.clear();
    }

    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : entries) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const auto& entry : entries) {
            values.push_back(entry.second);
        }
        return values;
    }

    /// The order counts.
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    // Takes an initializer list or another map. On a repeated key the first entry wins: {a, 1},
    // {b, 2}, {a, 3} gives a = 1, b = 2.
    template <class Entries>
    void InsertAll(const Entries& source) {
        for (const auto& [key, value] : source) {
            try_emplace(key, value);
        }
    }

    // T is deduced with or without const, so both versions of `at` share this check.
    template <class T>
    static T& Present(T* value) {
        if (!value) {
            throw KeyNotFoundException("The given key is not in the map.");
        }
        return *value;
    }

    std::list<value_type> entries;
    // Has its own copy of each key; the iterators point into `entries`.
    std::map<Key, iterator> index;
};

/// A set that is walked in the order its items were first added. Items need `<`.
template <class T>
class OrderedSet {
public:
    using value_type = T;
    using const_iterator = typename std::list<T>::const_iterator;
    using iterator = const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> initial) { insert(initial.begin(), initial.end()); }
    template <class Iterator>
    OrderedSet(Iterator first, Iterator last) {
        insert(first, last);
    }
    // Adds the items anew for the same reason as OrderedMap: copied iterators would point into the
    // other set's list.
    OrderedSet(const OrderedSet& other) { insert(other.begin(), other.end()); }
    OrderedSet(OrderedSet&&) noexcept = default;
    OrderedSet& operator=(const OrderedSet& other) { return *this = OrderedSet(other); }
    OrderedSet& operator=(OrderedSet&&) noexcept = default;

    // Only const iterators are given out, as an item changed in place would no longer match its
    // key in the index.
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    bool contains(const T& item) const { return index.contains(item); }

    /// Returns whether the item was new.
    bool insert(const T& item) {
        if (contains(item)) {
            return false;
        }
        // The list insert runs first, as an argument, and yields the position that the index
        // stores.
        index.emplace(item, items.insert(end(), item));
        return true;
    }

    template <class Iterator>
    void insert(Iterator first, Iterator last) {
        for (; first != last; ++first) {
            insert(*first);
        }
    }

    size_t erase(const T& item) {
        const auto found = index.find(item);
        if (found == index.end()) {
            return 0;
        }
        // `item` may refer to the very item erased here: it is not read after this, and the index
        // entry goes by its iterator.
        items.erase(found->second);
        index.erase(found);
        return 1;
    }

    void clear() {
        index.clear();
        items.clear();
    }

    std::vector<T> ToVector() const { return {begin(), end()}; }

    /// The order counts.
    bool operator==(const OrderedSet& other) const { return items == other.items; }

private:
    std::list<T> items;
    std::map<T, const_iterator> index;
};

}
