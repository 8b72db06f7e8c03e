#pragma once

#include "platform/browser/browser_records.h"

namespace platform::browser {

// Shown every cookie of a visit in turn; sets `deleteCookie` to remove the
// one shown and returns false to end the visit.
class ICookieVisitor {
 public:
  virtual ~ICookieVisitor() = default;
  virtual bool Visit(const SCookie& cookie, int count, int total, bool& deleteCookie) = 0;
};

}  // namespace platform::browser
