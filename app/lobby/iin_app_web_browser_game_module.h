#pragma once

#include "foundation/string.h"

// What the in-app browser service asks of its running module: show another
// page and title in the same window. Queried from the module by
// kInterfaceId. Window message threads.
class IInAppWebBrowserGameModule {
 public:
  static constexpr const char* kInterfaceId = "0b64ba0f-3674-4e17-9a99-566f9525a01a";

  virtual ~IInAppWebBrowserGameModule() = default;
  virtual void OpenUrl(const TTndString<char>& url) = 0;
  // A non-empty title is fixed: page titles no longer reach the window. An
  // empty one blanks the window's title and lets page titles through again.
  virtual void SetTitle(const TTndString<char>& title) = 0;
};
