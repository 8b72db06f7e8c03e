#pragma once

#include "foundation/string.h"

namespace tndpokerlib {

// The GUID the service container keeps the in-app browser service under.
inline constexpr const char* kTndInAppWebBrowserServiceGuid = "917d6de4-6a2f-412d-beb2-54a9354e8dec";

// What the service container asks of the in-app browser service: open an
// internal link (210343) in the client's own browser window. The service is
// also an ITndPokerLibService of the container. Main window's message thread.
class ITndInAppWebBrowserService {
 public:
  virtual ~ITndInAppWebBrowserService() = default;
  // `title` is empty when the link has none.
  virtual bool OpenInAppBrowser(const TTndString<char>& url, const TTndString<char>& title) = 0;
};

}  // namespace tndpokerlib
