#pragma once

#include <string>
#include <vector>

#include "platform/browser/browser_records.h"

namespace platform::browser {

// The web engine's cookie store, for CCookieManager while the engine runs:
// every call waits for the engine's answer (bounded), so none may be made on
// the engine loop's thread (refused there). Any other thread.
class CWebCookieStore {
 public:
  static bool Add(const std::string& url, const SCookie& cookie);
  // Removes the cookies the URL would be sent, only those of the name when
  // it is not empty.
  static bool Delete(const std::string& url, const std::string& name);
  // The cookies the engine would send to the URL.
  static std::vector<SCookie> For(const std::string& url);
  // Every cookie of every site the store knows.
  static std::vector<SCookie> All();
  static bool DeleteCookie(const SCookie& cookie);
  // Gives the session cookies a year's life, so that the persistent store
  // keeps them as a browser that persists session cookies does; at shutdown.
  static void KeepSessionCookies();

 private:
  static bool AddFor(const std::string& host, const SCookie& cookie, int maxAge);
};

}  // namespace platform::browser
