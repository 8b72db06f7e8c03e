#include "browser/tandu_cef_cookie_visitor.h"

namespace TanduRodado::CEFBrowser {

bool CTanduCEFCookieVisitor::Visit(const platform::browser::SCookie&, int, int, bool& deleteCookie) {
  deleteCookie = false;
  return true;
}

}  // namespace TanduRodado::CEFBrowser
