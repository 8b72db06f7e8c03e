#include "foundation/variant/variant_map.h"

#include <limits>

#include "foundation/node_pool.h"

#if defined(__SANITIZE_ADDRESS__)
#define TND_VARIANT_MAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TND_VARIANT_MAP_SANITIZED 1
#endif
#endif

namespace {

// Under AddressSanitizer every insertion and erase moves the entries to a new
// array, so that a reference or iterator kept across one is reported when
// used, as it would be wrong without the sanitizer only when the array grows.
#ifdef TND_VARIANT_MAP_SANITIZED
constexpr bool kMoveOnEveryChange = true;
#else
constexpr bool kMoveOnEveryChange = false;
#endif

// Arrays of up to 36 entries come from the node pool, as the variant's other
// small blocks do; a parsed tree holds many such maps.
bool IsPooled(size_t bytes) { return bytes <= CTndNodePool::kMaxBlockBytes; }

// Grows by half: std::map never copies, so a map filled one by one should
// copy each entry a bounded number of times.
size_t GrownCapacity(size_t capacity) { return capacity < 2 ? capacity + 1 : capacity + capacity / 2; }

}  // namespace

CTndVariantMap::value_type* CTndVariantMap::Allocate(size_type count) {
  if (count > std::numeric_limits<uint32_t>::max()) throw std::length_error("map too long");
  const size_t bytes = count * sizeof(value_type);
  if (IsPooled(bytes)) return static_cast<value_type*>(CTndNodePool::Allocate(bytes));
  return static_cast<value_type*>(::operator new(bytes));
}

void CTndVariantMap::Deallocate(value_type* entries, size_type count) noexcept {
  if (entries == nullptr) return;
  const size_t bytes = count * sizeof(value_type);
  if (IsPooled(bytes)) {
    CTndNodePool::Free(entries, bytes);
    return;
  }
  ::operator delete(entries);
}

void CTndVariantMap::Relocate(value_type* from, value_type* to) noexcept {
  // The key is const only to the map's users; the entry ends right after.
  new (to) value_type(std::move(const_cast<key_type&>(from->first)), std::move(from->second));
  from->~value_type();
}

void CTndVariantMap::Release() noexcept {
  clear();
  Deallocate(m_entries, m_capacity);
  m_entries = nullptr;
  m_capacity = 0;
}

void CTndVariantMap::clear() noexcept {
  std::destroy(begin(), end());
  m_size = 0;
}

void CTndVariantMap::reserve(size_type count) {
  if (count <= m_capacity) return;
  value_type* grown = Allocate(count);
  for (uint32_t i = 0; i < m_size; ++i) Relocate(m_entries + i, grown + i);
  Deallocate(m_entries, m_capacity);
  m_entries = grown;
  m_capacity = static_cast<uint32_t>(count);
}

void CTndVariantMap::CopyEntries(const_iterator first, const_iterator last) {
  reserve(static_cast<size_type>(last - first));
  for (; first != last; ++first) {
    new (m_entries + m_size) value_type(*first);
    ++m_size;
  }
}

CTndVariantMap::size_type CTndVariantMap::LowerIndex(const key_type& key) const noexcept {
  size_type low = 0;
  size_type high = m_size;
  while (low < high) {
    const size_type middle = low + (high - low) / 2;
    if (STndKeyLess()(m_entries[middle].first, key)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

CTndVariantMap::size_type CTndVariantMap::FindIndex(const key_type& key) const noexcept {
  const size_type index = LowerIndex(key);
  if (index == m_size || STndKeyLess()(key, m_entries[index].first)) return m_size;
  return index;
}

CTndVariantMap::iterator CTndVariantMap::upper_bound(const key_type& key) noexcept {
  const size_type index = LowerIndex(key);
  if (index != m_size && !STndKeyLess()(key, m_entries[index].first)) return begin() + index + 1;
  return begin() + index;
}

std::pair<CTndVariantMap::iterator, CTndVariantMap::iterator> CTndVariantMap::equal_range(
    const key_type& key) noexcept {
  const iterator first = lower_bound(key);
  return {first, upper_bound(key)};
}

CTndVariantMap::mapped_type& CTndVariantMap::at(const key_type& key) {
  const size_type index = FindIndex(key);
  if (index == m_size) throw std::out_of_range("map::at");
  return m_entries[index].second;
}

CTndVariantMap::value_type* CTndVariantMap::OpenGap(size_type index) {
  if (m_size < m_capacity && !kMoveOnEveryChange) {
    for (size_type i = m_size; i > index; --i) Relocate(m_entries + i - 1, m_entries + i);
    return m_entries + index;
  }
  const size_type capacity = m_size < m_capacity ? m_capacity : GrownCapacity(m_capacity);
  value_type* grown = Allocate(capacity);
  for (size_type i = 0; i < index; ++i) Relocate(m_entries + i, grown + i);
  for (size_type i = index; i < m_size; ++i) Relocate(m_entries + i, grown + i + 1);
  Deallocate(m_entries, m_capacity);
  m_entries = grown;
  m_capacity = static_cast<uint32_t>(capacity);
  return m_entries + index;
}

void CTndVariantMap::CloseGap(size_type index) noexcept {
  for (size_type i = index; i < m_size; ++i) Relocate(m_entries + i + 1, m_entries + i);
}

CTndVariantMap::iterator CTndVariantMap::EmplaceAt(size_type index, const key_type& key, mapped_type&& value) {
  value_type* gap = OpenGap(index);
  try {
    new (gap) value_type(key, std::move(value));
  } catch (...) {
    CloseGap(index);
    throw;
  }
  ++m_size;
  return gap;
}

CTndVariantMap::iterator CTndVariantMap::EmplaceAt(size_type index, key_type&& key, mapped_type&& value) {
  value_type* gap = OpenGap(index);
  // Moving a string and a shared pointer never throws.
  new (gap) value_type(std::move(key), std::move(value));
  ++m_size;
  return gap;
}

CTndVariantMap::iterator CTndVariantMap::erase(const_iterator first, const_iterator last) {
  const size_type from = static_cast<size_type>(first - begin());
  const size_type to = static_cast<size_type>(last - begin());
  if (from == to) return begin() + from;
  std::destroy(m_entries + from, m_entries + to);
  for (size_type i = to; i < m_size; ++i) Relocate(m_entries + i, m_entries + i - (to - from));
  m_size -= static_cast<uint32_t>(to - from);
  if (kMoveOnEveryChange) {
    value_type* moved = Allocate(m_capacity);
    for (uint32_t i = 0; i < m_size; ++i) Relocate(m_entries + i, moved + i);
    Deallocate(m_entries, m_capacity);
    m_entries = moved;
  }
  return begin() + from;
}

CTndVariantMap::size_type CTndVariantMap::erase(const key_type& key) {
  const size_type index = FindIndex(key);
  if (index == m_size) return 0;
  erase(begin() + index);
  return 1;
}

void CTndVariantMap::AdoptOrdered(std::pair<key_type, mapped_type>* entries, const uint32_t* order, size_type count) {
  Release();
  if (count == 0) return;
  m_entries = Allocate(count);
  m_capacity = static_cast<uint32_t>(count);
  for (size_type i = 0; i < count; ++i) {
    auto& entry = entries[order[i]];
    new (m_entries + i) value_type(std::move(entry.first), std::move(entry.second));
  }
  m_size = static_cast<uint32_t>(count);
}
