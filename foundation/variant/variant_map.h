#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "foundation/variant/variant_key_less.h"

class CTndVariant;

// The map of a variant: its entries in one sorted array, in the byte-wise key
// order, with the subset of std::map's interface the system uses. Parsed trees
// hold many small maps, and an array holds each entry in 56 bytes against a
// tree node's 88, in one allocation per map. Unlike std::map, an insertion or
// erase moves the entries after it: references, pointers and iterators into
// the map are invalidated by any insertion or erase (erase returns the
// iterator to go on with). Not synchronised, like the variant that owns it.
//   CTndVariantMap entries; entries.emplace("seat", element); entries.find("seat");
class CTndVariantMap {
 public:
  using key_type = TTndString<char>;
  using mapped_type = std::shared_ptr<CTndVariant>;
  using value_type = std::pair<const key_type, mapped_type>;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using key_compare = STndKeyLess;
  using reference = value_type&;
  using const_reference = const value_type&;
  using pointer = value_type*;
  using const_pointer = const value_type*;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  CTndVariantMap() noexcept = default;
  CTndVariantMap(const CTndVariantMap& source) { CopyEntries(source.begin(), source.end()); }
  CTndVariantMap(CTndVariantMap&& source) noexcept { swap(source); }
  // Later duplicates of a key are ignored, as std::map's do.
  CTndVariantMap(std::initializer_list<value_type> entries) { insert(entries.begin(), entries.end()); }
  template <class TInput>
  CTndVariantMap(TInput first, TInput last) {
    insert(first, last);
  }
  ~CTndVariantMap() { Release(); }

  CTndVariantMap& operator=(const CTndVariantMap& source) {
    if (this != &source) CTndVariantMap(source).swap(*this);
    return *this;
  }
  CTndVariantMap& operator=(CTndVariantMap&& source) noexcept {
    CTndVariantMap(std::move(source)).swap(*this);
    return *this;
  }

  iterator begin() noexcept { return m_entries; }
  iterator end() noexcept { return m_entries + m_size; }
  const_iterator begin() const noexcept { return m_entries; }
  const_iterator end() const noexcept { return m_entries + m_size; }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

  bool empty() const noexcept { return m_size == 0; }
  size_type size() const noexcept { return m_size; }
  size_type capacity() const noexcept { return m_capacity; }
  key_compare key_comp() const noexcept { return {}; }

  // Makes room for `count` entries in one array of exactly that size.
  void reserve(size_type count);
  void clear() noexcept;
  void swap(CTndVariantMap& other) noexcept {
    std::swap(m_entries, other.m_entries);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
  }

  iterator lower_bound(const key_type& key) noexcept { return begin() + LowerIndex(key); }
  const_iterator lower_bound(const key_type& key) const noexcept { return begin() + LowerIndex(key); }
  iterator upper_bound(const key_type& key) noexcept;
  const_iterator upper_bound(const key_type& key) const noexcept {
    return const_cast<CTndVariantMap*>(this)->upper_bound(key);
  }
  iterator find(const key_type& key) noexcept { return begin() + FindIndex(key); }
  const_iterator find(const key_type& key) const noexcept { return begin() + FindIndex(key); }
  std::pair<iterator, iterator> equal_range(const key_type& key) noexcept;
  std::pair<const_iterator, const_iterator> equal_range(const key_type& key) const noexcept {
    const auto range = const_cast<CTndVariantMap*>(this)->equal_range(key);
    return {range.first, range.second};
  }
  size_type count(const key_type& key) const noexcept { return FindIndex(key) != m_size ? 1 : 0; }
  bool contains(const key_type& key) const noexcept { return FindIndex(key) != m_size; }

  // Throws std::out_of_range "map::at" for an absent key, as std::map does.
  mapped_type& at(const key_type& key);
  const mapped_type& at(const key_type& key) const { return const_cast<CTndVariantMap*>(this)->at(key); }
  mapped_type& operator[](const key_type& key) { return try_emplace(key).first->second; }
  mapped_type& operator[](key_type&& key) { return try_emplace(std::move(key)).first->second; }

  // The std::map insertions: an existing key keeps its entry (insert_or_assign
  // replaces its value); the iterator names the key's entry.
  template <class TKey, class... TArgs>
  std::pair<iterator, bool> try_emplace(TKey&& key, TArgs&&... args) {
    if constexpr (!std::is_same_v<std::remove_cvref_t<TKey>, key_type>) {
      return try_emplace(key_type(std::forward<TKey>(key)), std::forward<TArgs>(args)...);
    } else {
      const size_type index = LowerIndex(key);
      if (index != m_size && !STndKeyLess()(key, m_entries[index].first)) return {begin() + index, false};
      return {EmplaceAt(index, std::forward<TKey>(key), mapped_type(std::forward<TArgs>(args)...)), true};
    }
  }
  template <class TKey, class TValue>
  std::pair<iterator, bool> insert_or_assign(TKey&& key, TValue&& value) {
    const auto [place, inserted] = try_emplace(std::forward<TKey>(key), std::forward<TValue>(value));
    if (!inserted) place->second = std::forward<TValue>(value);
    return {place, inserted};
  }
  template <class TKey, class TValue>
  std::pair<iterator, bool> emplace(TKey&& key, TValue&& value) {
    return try_emplace(std::forward<TKey>(key), std::forward<TValue>(value));
  }
  std::pair<iterator, bool> emplace(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> emplace(value_type&& entry) { return insert(std::move(entry)); }
  // The hint is only a place to look first: an entry appended in order costs
  // no search.
  template <class TKey, class TValue>
  iterator emplace_hint(const_iterator hint, TKey&& key, TValue&& value) {
    if (hint == end() && (m_size == 0 || STndKeyLess()(m_entries[m_size - 1].first, key))) {
      return EmplaceAt(m_size, std::forward<TKey>(key), mapped_type(std::forward<TValue>(value)));
    }
    return try_emplace(std::forward<TKey>(key), std::forward<TValue>(value)).first;
  }
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  std::pair<iterator, bool> insert(value_type&& entry) { return try_emplace(entry.first, std::move(entry.second)); }
  template <class TFirst, class TSecond>
  std::pair<iterator, bool> insert(std::pair<TFirst, TSecond>&& entry) {
    return try_emplace(std::forward<TFirst>(entry.first), std::forward<TSecond>(entry.second));
  }
  iterator insert(const_iterator hint, const value_type& entry) {
    return emplace_hint(hint, entry.first, entry.second);
  }
  template <class TInput>
  void insert(TInput first, TInput last) {
    for (; first != last; ++first) insert(*first);
  }
  void insert(std::initializer_list<value_type> entries) { insert(entries.begin(), entries.end()); }

  // Returns the iterator after the erased entries, as std::map's erase does.
  iterator erase(const_iterator position) { return erase(position, position + 1); }
  iterator erase(iterator position) { return erase(const_iterator(position), const_iterator(position + 1)); }
  iterator erase(const_iterator first, const_iterator last);
  size_type erase(const key_type& key);

  // Replaces the entries by entries[order[0]], ... entries[order[count - 1]]
  // (taken over, each moved once), which are in key order without duplicates,
  // in one array of exactly that size.
  void AdoptOrdered(std::pair<key_type, mapped_type>* entries, const uint32_t* order, size_type count);

  friend bool operator==(const CTndVariantMap& a, const CTndVariantMap& b) {
    return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const CTndVariantMap& a, const CTndVariantMap& b) { return !(a == b); }

 private:
  size_type LowerIndex(const key_type& key) const noexcept;
  size_type FindIndex(const key_type& key) const noexcept;
  iterator EmplaceAt(size_type index, const key_type& key, mapped_type&& value);
  iterator EmplaceAt(size_type index, key_type&& key, mapped_type&& value);
  // Makes a gap at `index` for one entry (growing the array when full) and
  // returns it, uninitialised.
  value_type* OpenGap(size_type index);
  // Closes a gap left at `index` by an entry that failed to construct.
  void CloseGap(size_type index) noexcept;
  void CopyEntries(const_iterator first, const_iterator last);
  void Release() noexcept;
  static value_type* Allocate(size_type count);
  static void Deallocate(value_type* entries, size_type count) noexcept;
  // Moves an entry into raw storage and ends the old one.
  static void Relocate(value_type* from, value_type* to) noexcept;

  value_type* m_entries = nullptr;
  uint32_t m_size = 0;
  uint32_t m_capacity = 0;
};

inline void swap(CTndVariantMap& a, CTndVariantMap& b) noexcept { a.swap(b); }
