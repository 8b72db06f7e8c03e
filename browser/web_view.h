#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// What the client's code asks of any web page shown inside its interface:
// whether a browser is attached, which address it shows, its transparency
// and reloading. CTndWebViewBase carries it; QueryKind 16 answers it.
class IWebView {
 public:
  virtual ~IWebView() = default;
  // A browser client is attached.
  virtual bool IsValid() = 0;
  // The address in the client's notation: web addresses as they are,
  // "cache:" and "app:" paths as files on disk (TndResolveWebViewUrl).
  virtual void LoadUrl(const TTndString<char>& url) = 0;
  // Transparency is fixed when a browser is made: a change re-creates it.
  virtual void SetTransparent(bool transparent) = 0;
  virtual void Reload(bool ignoreCache) = 0;
};

}  // namespace tndpokerlib
