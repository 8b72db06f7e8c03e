#include <cjson/cJSON.h>

#include <memory>
#include <mutex>
#include <utility>

#include "foundation/object.h"

namespace {

using TJsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// cJSON records the place of the last parse error in one unguarded global,
// so parses on several threads at once would race on it.
TJsonTree ParseLocked(const char* text) {
  static std::mutex parseLock;
  const std::lock_guard lock(parseLock);
  return TJsonTree(cJSON_ParseWithOpts(text, nullptr, false), &cJSON_Delete);
}

// A map variant built from an object node by the member rules.
CTndVariant MapOf(const cJSON* object) {
  CTndObject record(object);
  CTndVariant map;
  map.SetType(CTndVariant::TYPE_MAP);
  map.GetMapPtr()->swap(record.GetEntries());
  return map;
}

CTndVariant VariantOf(const cJSON* node) {
  if (cJSON_IsNumber(node)) return CTndVariant().SetDouble(node->valuedouble);
  if (cJSON_IsString(node)) return CTndVariant(node->valuestring);
  if (cJSON_IsBool(node)) return CTndVariant(cJSON_IsTrue(node) != 0);
  if (cJSON_IsObject(node)) return MapOf(node);
  if (cJSON_IsArray(node)) {
    CTndVariant vector;
    vector.SetType(CTndVariant::TYPE_VECTOR);
    for (const cJSON* element = node->child; element; element = element->next) {
      vector.PushBack(VariantOf(element));
    }
    return vector;
  }
  return CTndVariant();
}

bool IsLeadingControlByte(char byte) { return byte >= 0x01 && byte <= 0x20; }

}  // namespace

CTndObject::CTndObject(const char* json) {
  if (!json) return;
  while (IsLeadingControlByte(*json)) ++json;
  const TJsonTree root = ParseLocked(json);
  if (!root) return;
  CTndObject parsed(root.get());
  m_entries.swap(parsed.m_entries);
}

CTndObject::CTndObject(const cJSON* node) {
  if (!cJSON_IsObject(node)) return;
  for (const cJSON* member = node->child; member; member = member->next) {
    if (!member->string || !*member->string) continue;
    const TTndString<char> key = member->string;
    if (cJSON_IsObject(member)) {
      // A nested object never replaces an earlier member of the same name.
      if (!m_entries.count(key)) m_entries.emplace(key, std::make_shared<CTndVariant>(MapOf(member)));
      continue;
    }
    m_entries.insert_or_assign(key, std::make_shared<CTndVariant>(VariantOf(member)));
  }
}
