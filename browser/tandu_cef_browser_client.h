#pragma once

#include <cstdint>

#include "foundation/string.h"
#include "foundation/variant.h"

namespace TanduRodado::CEFBrowser {

class ICallbackHandler;

// What a web view may ask of its browser. Input, focus, loading and reload
// must be called on the main thread (through the web view service's tasks);
// Close, Resize, ExecuteJavaScript, TriggerEvent and DetachListener may be
// called on any thread (off the main thread the browser work is posted to
// it). The size, cookie and origin operations take their own locks.
class ITanduCEFBrowserClient {
 public:
  virtual ~ITanduCEFBrowserClient() = default;
  // Forgets the listener at once, then closes the browser.
  virtual void Close() = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual void SetInterceptRequests(bool intercept) = 0;
  virtual bool GetInterceptRequests() = 0;
  virtual void SetContextMenuEnabled(bool enabled) = 0;
  virtual void LoadURL(const char* url) = 0;
  virtual void Reload(bool ignoreCache) = 0;
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;
  virtual void Resize(int32_t width, int32_t height) = 0;
  virtual void ExecuteJavaScript(const char* code) = 0;
  virtual void TriggerEvent(const char* name, const char* payload) = 0;
  virtual void TriggerEvent(const char* name) = 0;
  // The first handler of a name stays; a later one is destroyed.
  virtual void RegisterCallback(const char* name, ICallbackHandler* handler) = 0;
  virtual void SendMouseClick(int32_t x, int32_t y, const CTndVariant& record) = 0;
  virtual void SendMouseMove(int32_t x, int32_t y, const CTndVariant& record) = 0;
  virtual void SendMouseWheel(int32_t x, int32_t y, const CTndVariant& record) = 0;
  virtual void SendKey(const CTndVariant& record) = 0;
  virtual bool GetCookie(const TTndString<char>& name, TTndString<char>& value) = 0;
  virtual bool SetCookie(const TTndString<char>& url, const TTndString<char>& cookieText) = 0;
  virtual bool DeleteCookies(const TTndString<char>& url, const TTndString<char>& name) = 0;
  // Lets pages of the URL's origin call the registered functions, besides
  // the origins of the URLs the client was asked to load. Any thread.
  virtual void AllowBridgeOrigin(const char* url) = 0;
  // Forgets the listener; once it returns no listener operation runs or
  // will run. Any thread; do not call it while holding a lock that a
  // listener operation takes.
  virtual void DetachListener() = 0;
};

}  // namespace TanduRodado::CEFBrowser
