#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "browser/web_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/display/frame_layout.h"

namespace libvint {
class CEventListener;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class ITndDeeplinkService;

// Event names the web views raise on themselves, synchronously.
inline constexpr const char* kWebViewCloseRequested = "pokerWebView::WebViewCloseRequested";
inline constexpr const char* kWebViewOpenExternalLinkRequested = "pokerWebView::WebViewOpenExternalLinkRequested";

// The data of kWebViewOpenExternalLinkRequested, valid during the dispatch.
struct SWebViewExternalLinkRequest {
  TTndString<char> url;
  bool openAsDeeplink = false;
};

// The display object every web page shown inside the client's interface
// derives from: a frame layout that reads the web view keys of its
// definition, keeps the names of the page functions a page may call (close
// the view, open a link, ask for a deep link) and turns those calls into
// events on the view or into deep-link requests, whose answers it carries
// back to the page. It owns no browser: the concrete view (CPokerWebView)
// creates, paints and closes it. Always owned by a std::shared_ptr.
class CTndWebViewBase : public libvint::CFrameLayout, public IWebView {
 public:
  // The kind QueryKind answers with the IWebView face.
  static constexpr int32_t kQueryKindWebView = 16;

  CTndWebViewBase();
  ~CTndWebViewBase() override;

  // Stores a changed value and re-creates the browser; an equal one does nothing.
  void SetTransparent(bool transparent) override;
  // The display object's behaviour; hiding also drops the pending deep-link requests.
  void SetVisible(bool visible) override;
  // The frame layout's keys, then the web view keys (a missing key leaves
  // its member as it is; "urls_intercept_for_system_browser" is read from
  // the "tag" object).
  void LoadDefinition(const CTndVariant& record) override;
  // 1 and 2 the view, 10 its IFrameLayout face, 16 its IWebView face.
  void* QueryKind(int32_t kind) override;
  void OnSizeChanged() override = 0;

  virtual void CreateBrowser() = 0;
  virtual void CloseBrowser() = 0;
  // The page functions; main thread. Close raises kWebViewCloseRequested
  // (a listener that stops it takes over the closing), then closes.
  virtual void OnJsCloseWebView();
  virtual void OnJsOpenLinkAsDeeplink(const TTndString<char>& link);
  virtual void OnJsOpenGenericLink(const TTndString<char>& link);
  // Asks the deep-link service; the answer to the oldest pending request
  // reaches the page's callback function.
  virtual void OnJsRequestDeeplink(const TTndString<char>& link);
  virtual void RecreateBrowser() = 0;
  // Every answer the service broadcasts; the thread the service dispatches on.
  virtual void OnDeeplinkServiceResponse(libvint::IEvent* event);
  virtual void SendDeeplinkResponseToPage(const TTndString<char>& link) = 0;

  const TTndString<char>& GetUrl() const { return m_url; }
  bool IsTransparent() const { return m_transparent; }
  bool IsSystemContextMenuAllowed() const { return m_allowSystemContextMenu; }
  bool GetInterceptRequests() const { return m_interceptRequests; }
  bool IsInjectionOnPageStart() const { return m_injectionOnPageStart; }
  bool HasPageFunctions() const { return m_pageFunctionsPresent; }
  const std::vector<TTndString<char>>& GetSystemBrowserUrlPatterns() const { return m_systemBrowserUrlPatterns; }
  const TTndString<char>& GetCloseWebViewFunctionName() const { return m_jsFuncNameCloseWebView; }
  const TTndString<char>& GetOpenLinkAsDeeplinkFunctionName() const { return m_jsFuncNameOpenLinkAsDeeplink; }
  const TTndString<char>& GetOpenGenericLinkFunctionName() const { return m_jsFuncNameOpenGenericLink; }
  const TTndString<char>& GetRequestDeeplinkFunctionName() const { return m_jsFuncNameRequestDeeplink; }
  const TTndString<char>& GetDeeplinkCallbackName() const { return m_jsCallbackFuncNameHandleDeeplinkResponse; }
  // The requests sent and not yet answered, oldest first.
  std::vector<int64_t> GetPendingDeeplinkRequests();

 protected:
  // Cookies a derived view hands in before its browser exists; applied
  // once the browser has been created.
  void AddPendingCookie(const TTndString<char>& url, const TTndString<char>& cookie);

  const char* m_bridgeScript = nullptr;
  TTndString<char> m_url;
  bool m_transparent = false;
  std::deque<std::pair<TTndString<char>, TTndString<char>>> m_pendingCookies;
  bool m_allowSystemContextMenu = false;
  bool m_interceptRequests = true;
  std::vector<TTndString<char>> m_systemBrowserUrlPatterns;
  bool m_injectionOnPageStart = false;
  bool m_pageFunctionsPresent = false;
  TTndString<char> m_jsFuncNameCloseWebView;
  TTndString<char> m_jsFuncNameOpenLinkAsDeeplink;
  TTndString<char> m_jsFuncNameOpenGenericLink;
  TTndString<char> m_jsFuncNameRequestDeeplink;
  TTndString<char> m_jsCallbackFuncNameHandleDeeplinkResponse;

 private:
  // `pageFunction`: a name that is set makes page functions present.
  void LoadPageFunctionName(const CTndVariant& record, const char* key, TTndString<char>& name, bool pageFunction);
  void LoadSystemBrowserUrlPatterns();
  void OpenExternalLink(const TTndString<char>& link, bool asDeeplink);
  bool ListenToDeeplinkService();

  ITndDeeplinkService* m_deeplinkService = nullptr;
  std::shared_ptr<libvint::CEventListener> m_deeplinkListener;
  std::deque<int64_t> m_pendingDeeplinkRequests;
  std::recursive_mutex m_viewMutex;
};

}  // namespace tndpokerlib
