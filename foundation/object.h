#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

struct cJSON;

// A string-keyed record of variants: commands to the server, requests,
// replies, JSON documents and loaded definitions. Insert operations keep a
// value already stored under the key, Set operations replace it; every writer
// except InsertAll refuses the empty key. The values are shared elements, so a
// record turns into a map variant (CTndVariant(record.GetEntries())) without
// copying them. No lock.
//   CTndObject command; command.SetString("action", "call"); command.SetInt("seat", 3);
class CTndObject {
 public:
  // With `entries`, its elements are added as by InsertAll.
  explicit CTndObject(const TndVariantMap* entries = nullptr);
  // The members of the top-level object of JSON text, or of a parsed object
  // node; both belong to the JSON form and are defined with it.
  explicit CTndObject(const char* json);
  explicit CTndObject(const cJSON* json);
  // Takes over the other record's entries; the other is left empty.
  CTndObject(CTndObject&& other) noexcept;
  virtual ~CTndObject();

  // Stores a copy of `value` (containers share their elements) when the key is
  // absent; false and nothing changed when it is present.
  bool Insert(const TTndString<char>& key, const CTndVariant& value);
  // As Insert, but the element takes the value over. `value` is left empty
  // whenever the key is not empty, even when the key was present.
  bool InsertMove(const TTndString<char>& key, CTndVariant&& value);
  bool InsertString(const TTndString<char>& key, const TTndString<char>& value);
  // A map value holding the other record's element pointers.
  bool InsertObject(const TTndString<char>& key, const CTndObject& other);

  // Stores a copy of `value` under the key. An element that another holder
  // shares is replaced by a new one, so that the holder keeps the old value;
  // one that only the record holds takes the value in place. False only for
  // the empty key.
  bool Set(const TTndString<char>& key, const CTndVariant& value);
  bool SetString(const TTndString<char>& key, const TTndString<char>& value);
  // A null text gives the empty string.
  bool SetString(const TTndString<char>& key, const char* value);
  bool SetInt(const TTndString<char>& key, int32_t value);
  bool SetUInt64(const TTndString<char>& key, uint64_t value);
  // Stores the given element pointers themselves, in key order, replacing those
  // already present; the empty key is accepted. Returns the size of `entries`.
  uint32_t InsertAll(const TndVariantMap& entries);

  // Reading: an absent key gives false and leaves the output untouched.
  // The value is copied with CTndVariant::CopyFrom.
  bool Get(const TTndString<char>& key, CTndVariant& value) const;
  // *element points at the stored element; it stays valid while the entry
  // remains (a Set of the key leaves it, reading the new value, unless the
  // element is shared) or another holder keeps the element. InsertAll of the
  // key ends it when nobody else holds the element.
  bool GetPtr(const TTndString<char>& key, CTndVariant** element) const;
  // The text of a string value; the empty text for any other type.
  bool GetString(const TTndString<char>& key, TTndString<char>& value) const;
  // By CTndVariant::ToInt32: a string gives its leading decimal number.
  bool GetInt(const TTndString<char>& key, int32_t& value) const;
  // By CTndVariant::ToBool.
  bool GetBool(const TTndString<char>& key, bool& value) const;

  // Adds the entries of a compiled definition file held in memory; defined
  // with the compiled definition form.
  bool LoadBinaryDefinition(const void* data, int32_t length);

  // The entries themselves, for walking, exchanging with a map variant's map
  // or filling by loaders.
  const TndVariantMap& GetEntries() const { return m_entries; }
  TndVariantMap& GetEntries() { return m_entries; }

 private:
  TndVariantMap m_entries;
};
