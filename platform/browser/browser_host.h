#pragma once

#include <memory>
#include <string>

#include "platform/browser/browser_records.h"

namespace platform::browser {

class CBrowser;
class CClient;

// What a client asks of its browser: closing, focus, size changes, repaints
// and input. Every operation must be called on the UI thread; a call on
// another thread is refused and counted (CBrowserProcess::ThreadViolations).
// A host whose browser is gone does nothing.
class CBrowserHost {
 public:
  explicit CBrowserHost(std::weak_ptr<CBrowser> browser) : m_browser(std::move(browser)) {}

  // Opens an engine view for a new browser; OnAfterCreated follows on a
  // later step. False when the process is not initialised, off the UI
  // thread, or when the engine cannot open a view (the client hears nothing).
  static bool CreateBrowser(const SWindowInfo& windowInfo, const std::shared_ptr<CClient>& client,
                            const std::string& url, const SBrowserSettings& settings, const void* extraInfo,
                            const void* requestContext);

  std::shared_ptr<CBrowser> GetBrowser() const { return m_browser.lock(); }
  // The renderer is asked to end; OnBeforeClose follows on a later step.
  void CloseBrowser(bool forceClose);
  void SetFocus(bool focus);
  void WasResized();
  void Invalidate(EPaintElementType type);
  void SendMouseClickEvent(const SMouseEvent& event, EMouseButton button, bool mouseUp, int clickCount);
  void SendMouseMoveEvent(const SMouseEvent& event, bool mouseLeave);
  void SendMouseWheelEvent(const SMouseEvent& event, int deltaX, int deltaY);
  void SendKeyEvent(const SKeyEvent& event);

 private:
  std::shared_ptr<CBrowser> Checked(const char* operation) const;

  std::weak_ptr<CBrowser> m_browser;
};

}  // namespace platform::browser
