#pragma once

#include "foundation/variant.h"
#include "libvint/core/ievent_dispatcher.h"
#include "libvint/core/libvintaro_unknown.h"

namespace tndpokerlib {

// The interface id that both settings tables answer besides their own GUID.
inline constexpr const char* kSettingsTableInterfaceId = "8b0f15c5-27dc-45c6-b2d6-29fa46cec847";

inline constexpr const char* kUserSettingsTableGuid = "b3a08b0f-6a21-42c8-8af7-af15d49d644a";

// A settings table: one object of key/value pairs read and written from any
// thread. A null key is the empty key.
class ITndCommonDBUserSettingsTable : public libvint::ILibVintaroUnknown, public libvint::IEventDispatcher {
 public:
  ~ITndCommonDBUserSettingsTable() override = default;

  // Copies the value of the key into `out`; false when the key is absent.
  virtual bool GetValue(const char* key, CTndVariant& out) = 0;
  // The stored value; valid until the key is replaced or removed.
  virtual bool GetValuePtr(const char* key, CTndVariant** out) = 0;
  virtual void SetValue(const char* key, const CTndVariant& value) = 0;
  // True when the key existed.
  virtual bool RemoveValue(const char* key) = 0;
  // Merges the object into the settings; true when anything changed.
  virtual bool SetValues(const CTndVariant& object, bool saveNow) = 0;
  virtual bool IsSynchronized() = 0;
};

inline constexpr const char* kLocalSettingsTableGuid = "58a8bf87-8525-4ab8-9a1c-0919d1b3afae";

// The local settings table's interface: the settings interface, nothing added.
using ITndCommonDBUserLocalSettingsTable = ITndCommonDBUserSettingsTable;

}  // namespace tndpokerlib
