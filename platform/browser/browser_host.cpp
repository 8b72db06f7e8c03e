#include "platform/browser/browser_host.h"

#include "platform/browser/browser.h"
#include "platform/browser/browser_process.h"

namespace platform::browser {

bool CBrowserHost::CreateBrowser(const SWindowInfo& windowInfo, const std::shared_ptr<CClient>& client,
                                 const std::string& url, const SBrowserSettings& settings, const void*, const void*) {
  return CBrowserProcess::CreateBrowser(windowInfo, client, url, settings);
}

void CBrowserHost::CloseBrowser(bool forceClose) {
  if (const auto browser = Checked("CloseBrowser")) {
    browser->CloseBrowser(forceClose);
  }
}

void CBrowserHost::SetFocus(bool focus) {
  if (const auto browser = Checked("SetFocus")) {
    browser->SetFocus(focus);
  }
}

void CBrowserHost::WasResized() {
  if (const auto browser = Checked("WasResized")) {
    browser->WasResized();
  }
}

void CBrowserHost::Invalidate(EPaintElementType type) {
  if (const auto browser = Checked("Invalidate")) {
    browser->Invalidate(type);
  }
}

void CBrowserHost::SendMouseClickEvent(const SMouseEvent& event, EMouseButton button, bool mouseUp, int clickCount) {
  if (const auto browser = Checked("SendMouseClickEvent")) {
    browser->SendMouseClickEvent(event, button, mouseUp, clickCount);
  }
}

void CBrowserHost::SendMouseMoveEvent(const SMouseEvent& event, bool mouseLeave) {
  if (const auto browser = Checked("SendMouseMoveEvent")) {
    browser->SendMouseMoveEvent(event, mouseLeave);
  }
}

void CBrowserHost::SendMouseWheelEvent(const SMouseEvent& event, int deltaX, int deltaY) {
  if (const auto browser = Checked("SendMouseWheelEvent")) {
    browser->SendMouseWheelEvent(event, deltaX, deltaY);
  }
}

void CBrowserHost::SendKeyEvent(const SKeyEvent& event) {
  if (const auto browser = Checked("SendKeyEvent")) {
    browser->SendKeyEvent(event);
  }
}

std::shared_ptr<CBrowser> CBrowserHost::Checked(const char* operation) const {
  if (!CBrowserProcess::CheckUiThread(operation)) {
    return nullptr;
  }
  return m_browser.lock();
}

}  // namespace platform::browser
