#include "foundation/object.h"

#include <utility>

CTndObject::CTndObject(const TndVariantMap* entries) {
  if (entries) InsertAll(*entries);
}

CTndObject::CTndObject(CTndObject&& other) noexcept : m_entries(std::move(other.m_entries)) { other.m_entries.clear(); }

CTndObject::~CTndObject() = default;

bool CTndObject::Insert(const TTndString<char>& key, const CTndVariant& value) {
  if (key.empty() || m_entries.count(key)) return false;
  m_entries.emplace(key, std::make_shared<CTndVariant>(value));
  return true;
}

bool CTndObject::InsertMove(const TTndString<char>& key, CTndVariant&& value) {
  if (key.empty()) return false;
  auto element = std::make_shared<CTndVariant>(std::move(value));
  return m_entries.emplace(key, std::move(element)).second;
}

bool CTndObject::InsertString(const TTndString<char>& key, const TTndString<char>& value) {
  return InsertMove(key, CTndVariant(value));
}

bool CTndObject::InsertObject(const TTndString<char>& key, const CTndObject& other) {
  return InsertMove(key, CTndVariant(other.m_entries));
}

bool CTndObject::Set(const TTndString<char>& key, const CTndVariant& value) {
  if (key.empty()) return false;
  const auto found = m_entries.find(key);
  // An element only the record holds takes the value in place, so that a
  // pointer GetPtr gave out stays valid and reads the new value. The copy is
  // made first: the value may live inside the element it replaces.
  if (found != m_entries.end() && found->second.use_count() == 1) {
    CTndVariant copy(value);
    *found->second = std::move(copy);
    return true;
  }
  // A new element, never a write into a shared one: its other holders keep it.
  m_entries.insert_or_assign(key, std::make_shared<CTndVariant>(value));
  return true;
}

bool CTndObject::SetString(const TTndString<char>& key, const TTndString<char>& value) {
  return Set(key, CTndVariant(value));
}

bool CTndObject::SetString(const TTndString<char>& key, const char* value) { return Set(key, CTndVariant(value)); }

bool CTndObject::SetInt(const TTndString<char>& key, int32_t value) { return Set(key, CTndVariant(value)); }

bool CTndObject::SetUInt64(const TTndString<char>& key, uint64_t value) {
  CTndVariant element;
  element.SetUInt64(value);
  return Set(key, element);
}

uint32_t CTndObject::InsertAll(const TndVariantMap& entries) {
  for (const auto& [key, element] : entries) m_entries.insert_or_assign(key, element);
  return static_cast<uint32_t>(entries.size());
}

bool CTndObject::Get(const TTndString<char>& key, CTndVariant& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  value.CopyFrom(*found->second);
  return true;
}

bool CTndObject::GetPtr(const TTndString<char>& key, CTndVariant** element) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  if (element) *element = found->second.get();
  return true;
}

bool CTndObject::GetString(const TTndString<char>& key, TTndString<char>& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  value = found->second->GetStringRef();
  return true;
}

bool CTndObject::GetInt(const TTndString<char>& key, int32_t& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  value = found->second->ToInt32();
  return true;
}

bool CTndObject::GetBool(const TTndString<char>& key, bool& value) const {
  const auto found = m_entries.find(key);
  if (found == m_entries.end()) return false;
  value = found->second->ToBool();
  return true;
}
