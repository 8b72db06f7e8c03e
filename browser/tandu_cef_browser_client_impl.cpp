#include "browser/tandu_cef_browser_client_impl.h"

#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_listener.h"
#include "browser/tandu_cef_cookie_visitor.h"
#include "browser/tandu_cef_response_builder.h"
#include "platform/browser/browser.h"
#include "platform/browser/browser_host.h"
#include "platform/browser/browser_process.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/frame.h"

namespace TanduRodado::CEFBrowser {

using platform::browser::CBrowserProcess;
using platform::browser::EPaintElementType;
using platform::browser::SRect;

CTanduCEFBrowserClientImpl::CTanduCEFBrowserClientImpl(ITanduCEFBrowserListener* listener, int32_t width,
                                                       int32_t height, std::weak_ptr<void> listenerOwner)
    : m_width(width),
      m_height(height),
      m_listener(listener),
      m_listenerOwner(listenerOwner),
      m_hasListenerOwner(listenerOwner.owner_before(std::weak_ptr<void>()) ||
                         std::weak_ptr<void>().owner_before(listenerOwner)) {}

CTanduCEFBrowserClientImpl::~CTanduCEFBrowserClientImpl() = default;

std::shared_ptr<platform::browser::CContextMenuHandler> CTanduCEFBrowserClientImpl::GetContextMenuHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CDisplayHandler> CTanduCEFBrowserClientImpl::GetDisplayHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CKeyboardHandler> CTanduCEFBrowserClientImpl::GetKeyboardHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CLifeSpanHandler> CTanduCEFBrowserClientImpl::GetLifeSpanHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CLoadHandler> CTanduCEFBrowserClientImpl::GetLoadHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CRenderHandler> CTanduCEFBrowserClientImpl::GetRenderHandler() {
  return shared_from_this();
}

std::shared_ptr<platform::browser::CRequestHandler> CTanduCEFBrowserClientImpl::GetRequestHandler() {
  return shared_from_this();
}

bool CTanduCEFBrowserClientImpl::HasBrowser() const { return m_browser != nullptr; }

bool CTanduCEFBrowserClientImpl::IsClosed() const { return m_created.load() && m_released.load(); }

void CTanduCEFBrowserClientImpl::GetViewRect(const TBrowser&, SRect& rect) {
  const std::lock_guard<std::recursive_mutex> hold(m_sizeLock);
  rect = SRect{0, 0, m_width, m_height};
}

bool CTanduCEFBrowserClientImpl::GetScreenPoint(const TBrowser& browser, int viewX, int viewY, int& screenX,
                                                int& screenY) {
  if (!IsOwn(browser)) {
    return false;
  }
  bool result = false;
  WithListener(
      [&](ITanduCEFBrowserListener* listener) { result = listener->GetScreenPoint(viewX, viewY, screenX, screenY); });
  return result;
}

void CTanduCEFBrowserClientImpl::OnPopupShow(const TBrowser& browser, bool show) {
  if (show || !IsOwn(browser)) {
    return;
  }
  m_popupRect = SRect();
  WithListener([](ITanduCEFBrowserListener* listener) { listener->OnPopupPaint(nullptr, 0, 0, 0, 0); });
  m_browser->GetHost()->Invalidate(EPaintElementType::kView);
}

void CTanduCEFBrowserClientImpl::OnPopupSize(const TBrowser& browser, const SRect& rect) {
  if (IsOwn(browser)) {
    m_popupRect = rect;
  }
}

void CTanduCEFBrowserClientImpl::OnPaint(const TBrowser& browser, EPaintElementType type, const std::vector<SRect>&,
                                         const void* buffer, int width, int height) {
  if (!IsOwn(browser)) {
    return;
  }
  if (type == EPaintElementType::kView) {
    WithListener([&](ITanduCEFBrowserListener* listener) { listener->OnPaint(buffer, width, height); });
    if (m_popupRect.width > 0 && m_popupRect.height > 0) {
      m_browser->GetHost()->Invalidate(EPaintElementType::kPopup);
    }
    return;
  }
  const SRect popup = m_popupRect;
  WithListener([&](ITanduCEFBrowserListener* listener) {
    listener->OnPopupPaint(buffer, popup.x, popup.y, popup.width, popup.height);
  });
}

void CTanduCEFBrowserClientImpl::OnAcceleratedPaint(const TBrowser& browser, EPaintElementType type,
                                                    const std::vector<SRect>& dirtyRects, uintptr_t sharedHandle) {
  if (!IsOwn(browser) || dirtyRects.empty()) {
    return;
  }
  const SRect& rect = dirtyRects.front();
  if (rect.width <= 2 || rect.height <= 2) {
    return;
  }
  WithListener([&](ITanduCEFBrowserListener* listener) {
    listener->OnAcceleratedPaint(reinterpret_cast<void*>(sharedHandle), rect.x, rect.y, rect.x + rect.width,
                                 rect.y + rect.height, type == EPaintElementType::kPopup);
  });
}

bool CTanduCEFBrowserClientImpl::OnCursorChange(const TBrowser& browser, uintptr_t, int32_t type) {
  if (!IsOwn(browser)) {
    return false;
  }
  return WithListener([type](ITanduCEFBrowserListener* listener) { listener->OnCursorChange(type); });
}

void CTanduCEFBrowserClientImpl::OnTitleChange(const TBrowser& browser, const std::string& title) {
  if (IsOwn(browser)) {
    WithListener([&](ITanduCEFBrowserListener* listener) { listener->OnTitleChange(title.c_str()); });
  }
}

void CTanduCEFBrowserClientImpl::Close() {
  DetachListener();
  m_closeRequested.store(true);
  if (!CBrowserProcess::IsUiThread()) {
    // The framework is single-threaded: the browser closes on the main thread.
    const std::weak_ptr<CTanduCEFBrowserClientImpl> weak = weak_from_this();
    CBrowserProcess::PostUiTask([weak] {
      if (const auto client = weak.lock()) {
        client->CloseOnMainThread();
      }
    });
    return;
  }
  CloseOnMainThread();
}

void CTanduCEFBrowserClientImpl::SetFocus(bool focus) {
  if (m_browser) {
    m_browser->GetHost()->SetFocus(focus);
  }
}

void CTanduCEFBrowserClientImpl::LoadURL(const char* url) {
  if (!m_browser || url == nullptr || url[0] == '\0') {
    return;
  }
  AllowBridgeOrigin(url);
  if (const auto frame = m_browser->GetMainFrame()) {
    frame->LoadURL(url);
  }
}

void CTanduCEFBrowserClientImpl::Reload(bool ignoreCache) {
  if (!m_browser) {
    return;
  }
  if (ignoreCache) {
    m_browser->ReloadIgnoreCache();
  } else {
    m_browser->Reload();
  }
}

int32_t CTanduCEFBrowserClientImpl::GetWidth() {
  const std::lock_guard<std::recursive_mutex> hold(m_sizeLock);
  return m_width;
}

int32_t CTanduCEFBrowserClientImpl::GetHeight() {
  const std::lock_guard<std::recursive_mutex> hold(m_sizeLock);
  return m_height;
}

void CTanduCEFBrowserClientImpl::Resize(int32_t width, int32_t height) {
  {
    const std::lock_guard<std::recursive_mutex> hold(m_sizeLock);
    if (width == m_width && height == m_height) {
      return;
    }
    m_width = width;
    m_height = height;
  }
  if (!CBrowserProcess::IsUiThread()) {
    // Views resize from their layout pass; the browser hears of it on the main thread.
    const std::weak_ptr<CTanduCEFBrowserClientImpl> weak = weak_from_this();
    CBrowserProcess::PostUiTask([weak] {
      if (const auto client = weak.lock(); client && client->m_browser) {
        client->m_browser->GetHost()->WasResized();
      }
    });
    return;
  }
  if (m_browser) {
    m_browser->GetHost()->WasResized();
  }
}

void CTanduCEFBrowserClientImpl::ExecuteJavaScript(const char* code) {
  const std::string text = code ? code : "";
  if (!CBrowserProcess::IsUiThread()) {
    const std::weak_ptr<CTanduCEFBrowserClientImpl> weak = weak_from_this();
    CBrowserProcess::PostUiTask([weak, text] {
      if (const auto client = weak.lock()) {
        client->ExecuteJavaScript(text.c_str());
      }
    });
    return;
  }
  if (!m_browser) {
    return;
  }
  if (const auto frame = m_browser->GetMainFrame()) {
    frame->ExecuteJavaScript(text, std::string(), 0);
  }
}

void CTanduCEFBrowserClientImpl::DetachListener() {
  const std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  m_listener = nullptr;
}

bool CTanduCEFBrowserClientImpl::IsOwn(const TBrowser& browser) const {
  return m_browser && m_browser->IsSame(browser);
}

void CTanduCEFBrowserClientImpl::OnListenerOwnerGone() {
  m_closeRequested.store(true);
  if (CBrowserProcess::IsUiThread()) {
    CloseOnMainThread();
  }
}

void CTanduCEFBrowserClientImpl::CloseOnMainThread() {
  if (!m_browser) {
    return;
  }
  platform::browser::CCookieManager::GetGlobalManager()->FlushStore();
  m_browser->GetHost()->CloseBrowser(true);
}

}  // namespace TanduRodado::CEFBrowser
