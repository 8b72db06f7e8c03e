#pragma once

#include "foundation/string.h"

class CTndVariant;

namespace tndpokerlib {

// What the user time-zone helpers read and write of the user settings. The
// data store's user settings table answers it (installed with
// TndSetUserTimeZoneSettingsSource); each call takes the table's own lock.
class ITndUserTimeZoneSettings {
 public:
  virtual ~ITndUserTimeZoneSettings() = default;

  // False, `value` unchanged, when the key is absent.
  virtual bool GetValue(const TTndString<char>& key, CTndVariant& value) = 0;
  virtual void SetValue(const TTndString<char>& key, const CTndVariant& value) = 0;
  // Merges every key of the map `values` in one step.
  virtual void SetValues(const CTndVariant& values) = 0;
};

}  // namespace tndpokerlib
