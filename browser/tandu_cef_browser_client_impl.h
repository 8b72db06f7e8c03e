#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "browser/tandu_cef_browser_client.h"
#include "platform/browser/client.h"
#include "platform/browser/context_menu_handler.h"
#include "platform/browser/display_handler.h"
#include "platform/browser/keyboard_handler.h"
#include "platform/browser/life_span_handler.h"
#include "platform/browser/load_handler.h"
#include "platform/browser/render_handler.h"
#include "platform/browser/request_handler.h"
#include "platform/browser/resource_request_handler.h"

namespace TanduRodado::CEFBrowser {

class CTanduCEFCookieVisitor;
class ITanduCEFBrowserListener;

// The client of one windowless browser, made by the engine for one web view:
// the browser's every handler, and the object through which the view drives
// its browser. It reports what the browser does to the view's listener, only
// for its own browser, and runs the bridge between page and client. Owned by
// shared pointers (the engine's list and the browser); every browser
// callback runs on the main thread except OnResourceResponse (IO thread).
// No callback reaches the listener once Close or DetachListener ran.
class CTanduCEFBrowserClientImpl : public platform::browser::CClient,
                                   public platform::browser::CRenderHandler,
                                   public platform::browser::CLoadHandler,
                                   public platform::browser::CLifeSpanHandler,
                                   public platform::browser::CRequestHandler,
                                   public platform::browser::CResourceRequestHandler,
                                   public platform::browser::CContextMenuHandler,
                                   public platform::browser::CDisplayHandler,
                                   public platform::browser::CKeyboardHandler,
                                   public ITanduCEFBrowserClient,
                                   public std::enable_shared_from_this<CTanduCEFBrowserClientImpl> {
 public:
  using TBrowser = std::shared_ptr<platform::browser::CBrowser>;
  using TFrame = std::shared_ptr<platform::browser::CFrame>;

  // With an owner, the listener is called only while the owner lives.
  CTanduCEFBrowserClientImpl(ITanduCEFBrowserListener* listener, int32_t width, int32_t height,
                             std::weak_ptr<void> listenerOwner = {});
  ~CTanduCEFBrowserClientImpl() override;

  std::shared_ptr<platform::browser::CContextMenuHandler> GetContextMenuHandler() override;
  std::shared_ptr<platform::browser::CDisplayHandler> GetDisplayHandler() override;
  std::shared_ptr<platform::browser::CKeyboardHandler> GetKeyboardHandler() override;
  std::shared_ptr<platform::browser::CLifeSpanHandler> GetLifeSpanHandler() override;
  std::shared_ptr<platform::browser::CLoadHandler> GetLoadHandler() override;
  std::shared_ptr<platform::browser::CRenderHandler> GetRenderHandler() override;
  std::shared_ptr<platform::browser::CRequestHandler> GetRequestHandler() override;
  // The bridge's messages. "__sendMessage" is taken only from the main frame
  // of the own browser while it shows a page of an allowed origin.
  bool OnProcessMessageReceived(const TBrowser& browser, const TFrame& frame, platform::browser::EProcessId source,
                                const std::shared_ptr<platform::browser::CProcessMessage>& message) override;

  virtual bool HasBrowser() const;
  // True once the browser was created and has been released again.
  virtual bool IsClosed() const;

  // Render handler.
  void GetViewRect(const TBrowser& browser, platform::browser::SRect& rect) override;
  bool GetScreenPoint(const TBrowser& browser, int viewX, int viewY, int& screenX, int& screenY) override;
  void OnPopupShow(const TBrowser& browser, bool show) override;
  void OnPopupSize(const TBrowser& browser, const platform::browser::SRect& rect) override;
  void OnPaint(const TBrowser& browser, platform::browser::EPaintElementType type,
               const std::vector<platform::browser::SRect>& dirtyRects, const void* buffer, int width,
               int height) override;
  void OnAcceleratedPaint(const TBrowser& browser, platform::browser::EPaintElementType type,
                          const std::vector<platform::browser::SRect>& dirtyRects, uintptr_t sharedHandle) override;

  // Display handler.
  bool OnCursorChange(const TBrowser& browser, uintptr_t cursor, int32_t type) override;
  void OnTitleChange(const TBrowser& browser, const std::string& title) override;

  // Life-span handler.
  bool OnBeforePopup(const TBrowser& browser, const TFrame& frame, int popupId, const std::string& targetUrl,
                     const std::string& targetFrameName, bool userGesture) override;
  void OnAfterCreated(const TBrowser& browser) override;
  void OnBeforeClose(const TBrowser& browser) override;

  // Load handler.
  void OnLoadingStateChange(const TBrowser& browser, bool loading, bool canGoBack, bool canGoForward) override;
  void OnLoadStart(const TBrowser& browser, const TFrame& frame, platform::browser::ETransitionType type) override;
  void OnLoadEnd(const TBrowser& browser, const TFrame& frame, int httpStatus) override;
  void OnLoadError(const TBrowser& browser, const TFrame& frame, int errorCode, const std::string& errorText,
                   const std::string& failedUrl) override;

  // Request and resource-request handlers.
  bool OnBeforeBrowse(const TBrowser& browser, const TFrame& frame,
                      const std::shared_ptr<platform::browser::CRequest>& request, bool userGesture,
                      bool isRedirect) override;
  std::shared_ptr<platform::browser::CResourceRequestHandler> GetResourceRequestHandler(
      const TBrowser& browser, const TFrame& frame, const std::shared_ptr<platform::browser::CRequest>& request,
      bool isNavigation, bool isDownload, const std::string& initiator, bool& disableDefault) override;
  bool OnResourceResponse(const TBrowser& browser, const TFrame& frame,
                          const std::shared_ptr<platform::browser::CRequest>& request,
                          const std::shared_ptr<platform::browser::CResponse>& response) override;

  // Context-menu handler.
  void OnBeforeContextMenu(const TBrowser& browser, const TFrame& frame,
                           const platform::browser::SContextMenuParams& params,
                           platform::browser::CContextMenuModel& model) override;
  bool RunContextMenu(const TBrowser& browser, const TFrame& frame, const platform::browser::SContextMenuParams& params,
                      platform::browser::CContextMenuModel& model) override;

  // ITanduCEFBrowserClient.
  void Close() override;
  void SetFocus(bool focus) override;
  void SetInterceptRequests(bool intercept) override;
  bool GetInterceptRequests() override;
  // The browser was made with a page, which goes without the navigation check.
  void PassFirstPage() { m_firstPagePending.store(true); }
  void SetContextMenuEnabled(bool enabled) override;
  void LoadURL(const char* url) override;
  void Reload(bool ignoreCache) override;
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  void Resize(int32_t width, int32_t height) override;
  void ExecuteJavaScript(const char* code) override;
  void TriggerEvent(const char* name, const char* payload) override;
  void TriggerEvent(const char* name) override;
  void RegisterCallback(const char* name, ICallbackHandler* handler) override;
  void SendMouseClick(int32_t x, int32_t y, const CTndVariant& record) override;
  void SendMouseMove(int32_t x, int32_t y, const CTndVariant& record) override;
  void SendMouseWheel(int32_t x, int32_t y, const CTndVariant& record) override;
  void SendKey(const CTndVariant& record) override;
  bool GetCookie(const TTndString<char>& name, TTndString<char>& value) override;
  bool SetCookie(const TTndString<char>& url, const TTndString<char>& cookieText) override;
  bool DeleteCookies(const TTndString<char>& url, const TTndString<char>& name) override;
  void AllowBridgeOrigin(const char* url) override;
  void DetachListener() override;

 private:
  bool IsOwn(const TBrowser& browser) const;
  // Calls `call` with the listener under the listener lock; false without one.
  template <class TCall>
  bool WithListener(TCall&& call);
  uint32_t Modifiers(const CTndVariant& record, bool withControlAndAlt) const;
  uint32_t MouseModifiers(const CTndVariant& record);
  bool IsBridgeCallAllowed(const TFrame& frame) const;
  void AnswerCall(const std::shared_ptr<platform::browser::CProcessMessage>& message);
  void CaptureCookie(const std::string& headerValue);
  void CloseOnMainThread();
  void OnListenerOwnerGone();

  TBrowser m_browser;
  std::shared_ptr<CTanduCEFCookieVisitor> m_cookieVisitor;
  int32_t m_width;
  int32_t m_height;
  mutable std::recursive_mutex m_sizeLock;
  std::atomic<bool> m_interceptRequests{false};
  // The browser's first page is the one it was made with, chosen by the
  // client itself: its navigation is not asked about (its redirects are).
  std::atomic<bool> m_firstPagePending{false};
  std::atomic<bool> m_contextMenuEnabled{false};
  platform::browser::SRect m_popupRect;
  std::atomic<bool> m_created{false};
  std::atomic<bool> m_released{false};
  // Close came before the browser existed: it closes as soon as it does.
  std::atomic<bool> m_closeRequested{false};
  std::recursive_mutex m_listenerLock;
  ITanduCEFBrowserListener* m_listener;
  std::weak_ptr<void> m_listenerOwner;
  bool m_hasListenerOwner;
  bool m_leftHeld = false;
  bool m_rightHeld = false;
  bool m_middleHeld = false;
  std::recursive_mutex m_callbacksLock;
  std::map<TTndString<char>, std::unique_ptr<ICallbackHandler>> m_callbacks;
  std::recursive_mutex m_cookiesLock;
  std::map<TTndString<char>, TTndString<char>> m_cookies;
  mutable std::mutex m_originsLock;
  std::set<std::string> m_allowedOrigins;
};

// Holding the listener lock across the call is what lets DetachListener
// wait out a call in progress on another thread; holding the owner keeps
// the view alive through the call. A view found dead is forgotten and its
// browser closed, since nobody is left to close it.
template <class TCall>
bool CTanduCEFBrowserClientImpl::WithListener(TCall&& call) {
  const std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  if (m_listener == nullptr) {
    return false;
  }
  const std::shared_ptr<void> owner = m_listenerOwner.lock();
  if (m_hasListenerOwner && !owner) {
    m_listener = nullptr;
    OnListenerOwnerGone();
    return false;
  }
  call(m_listener);
  return true;
}

}  // namespace TanduRodado::CEFBrowser
