#pragma once

#include "platform/browser/cookie_visitor.h"

namespace TanduRodado::CEFBrowser {

// A cookie visitor that keeps every cookie it is shown and asks to go on.
// The browser client makes one when its browser is created.
class CTanduCEFCookieVisitor : public platform::browser::ICookieVisitor {
 public:
  bool Visit(const platform::browser::SCookie& cookie, int count, int total, bool& deleteCookie) override;
};

}  // namespace TanduRodado::CEFBrowser
