// Cookies as a page load meets them: the first line is the page's URL, each
// further line the value of one Set-Cookie header of its response. No crash
// or leak; the Cookie header for the page names only stored cookies, and once
// the page's cookies are deleted it is empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "platform/browser/browser_records.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/cookie_visitor.h"

namespace {

class CCollectingVisitor : public platform::browser::ICookieVisitor {
 public:
  bool Visit(const platform::browser::SCookie& cookie, int count, int total, bool& deleteCookie) override {
    if (count < 0 || count >= total) std::abort();
    pairs.insert(cookie.name + "=" + cookie.value);
    deleteCookie = false;
    return true;
  }
  std::set<std::string> pairs;
};

void CheckHeaderNamesStoredCookies(const std::string& header, const std::set<std::string>& stored) {
  size_t start = 0;
  while (start < header.size()) {
    const size_t end = header.find("; ", start);
    const std::string pair = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (stored.count(pair) == 0) std::abort();
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string url;
  std::getline(in, url);
  platform::browser::CCookieManager cookies;
  for (std::string value; std::getline(in, value);) cookies.StoreFromResponse(url, value);
  CCollectingVisitor visitor;
  cookies.VisitAllCookies(visitor);
  const std::string header = cookies.CookieHeaderFor(url);
  CheckHeaderNamesStoredCookies(header, visitor.pairs);
  if (!cookies.DeleteCookies(url, "")) {
    if (!header.empty()) std::abort();
    return 0;
  }
  if (!cookies.CookieHeaderFor(url).empty()) std::abort();
  return 0;
}
