#pragma once
// A dictionary that enumerates in insertion order. Files and lists built from
// the program's dictionaries must not depend on hash order, so every
// dictionary whose order is seen by the user or written to a file is one of these.
#include <QHash>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedDict {
public:
    using Item = std::pair<K, V>;
    using iterator = typename std::vector<Item>::iterator;
    using const_iterator = typename std::vector<Item>::const_iterator;

    qsizetype size() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    bool contains(const K &key) const { return m_index.contains(key); }
    void clear()
    {
        m_items.clear();
        m_index.clear();
    }

    // Adds a new key; false (and nothing changed) when the key is present.
    bool add(const K &key, const V &value)
    {
        if (m_index.contains(key))
            return false;
        m_index.insert(key, qsizetype(m_items.size()));
        m_items.emplace_back(key, value);
        return true;
    }
    // Adds or overwrites; an overwritten key keeps its place.
    void set(const K &key, const V &value)
    {
        if (V *v = find(key))
            *v = value;
        else
            add(key, value);
    }
    bool remove(const K &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        const qsizetype pos = *it;
        m_items.erase(m_items.begin() + pos);
        m_index.erase(it);
        for (qsizetype i = pos; i < qsizetype(m_items.size()); ++i)
            m_index[m_items[size_t(i)].first] = i;
        return true;
    }

    V *find(const K &key)
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_items[size_t(*it)].second;
    }
    const V *find(const K &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_items[size_t(*it)].second;
    }
    // Looking up a missing key is an error, as the dictionaries of the original design were.
    V &at(const K &key)
    {
        if (V *v = find(key))
            return *v;
        throw std::out_of_range("key not found in dictionary");
    }
    const V &at(const K &key) const
    {
        if (const V *v = find(key))
            return *v;
        throw std::out_of_range("key not found in dictionary");
    }
    V value(const K &key, const V &fallback = V()) const
    {
        const V *v = find(key);
        return v ? *v : fallback;
    }
    std::vector<K> keys() const
    {
        std::vector<K> out;
        out.reserve(m_items.size());
        for (const auto &it : m_items)
            out.push_back(it.first);
        return out;
    }
    qsizetype indexOf(const K &key) const { return m_index.value(key, -1); }
    const Item &itemAt(qsizetype i) const { return m_items[size_t(i)]; }
    Item &itemAt(qsizetype i) { return m_items[size_t(i)]; }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    bool operator==(const OrderedDict &o) const { return m_items == o.m_items; }

private:
    std::vector<Item> m_items;
    QHash<K, qsizetype> m_index;
};
