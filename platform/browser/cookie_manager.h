#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/browser/browser_records.h"
#include "platform/browser/cookie_visitor.h"

namespace platform::browser {

class IWebEngine;

// The browser's cookie store, shared by every browser. While a browser
// process is initialised, set, delete and visit go to the web engine's store
// (persistent when the process has a cache folder), starting the engine if
// no page has yet; otherwise they keep to a session store of their own. Any
// thread but the engine loop's.
//   CCookieManager::GetGlobalManager()->SetCookie("http://host/", cookie);
class CCookieManager {
 public:
  static std::shared_ptr<CCookieManager> GetGlobalManager();

  // False for a URL that is not http or https, or a cookie without a name.
  bool SetCookie(const std::string& url, const SCookie& cookie);
  // Removes the cookies that the URL would be sent, only those of the name
  // when it is not empty. False for a URL that is not http or https.
  bool DeleteCookies(const std::string& url, const std::string& name);
  // The store lives in memory only, so there is nothing to write; counted.
  bool FlushStore();
  int FlushCount() const;
  bool VisitAllCookies(ICookieVisitor& visitor);
  // The cookies a request to the URL would be sent.
  std::vector<SCookie> GetCookiesFor(const std::string& url) const;

  // The Cookie header value for a request to the URL; "" when none matches.
  std::string CookieHeaderFor(const std::string& url) const;
  // Stores one Set-Cookie header value received for the URL.
  void StoreFromResponse(const std::string& url, const std::string& headerValue);
  // Empties the store (at shutdown of the browser process).
  void Clear();

 private:
  struct SEntry {
    SCookie cookie;
    std::string host;
    bool hostOnly = true;
  };

  void Store(SEntry entry);
  bool VisitEngineCookies(IWebEngine& engine, ICookieVisitor& visitor);

  mutable std::mutex m_lock;
  std::vector<SEntry> m_entries;
  int m_flushCount = 0;
};

}  // namespace platform::browser
