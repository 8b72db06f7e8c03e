#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "browser/tandu_cef_browser_listener.h"
#include "browser/tnd_web_view_base.h"
#include "libvint/core/rect.h"
#include "libvint/render/render_quad.h"

namespace libvint {
class CRenderSupport;
class ITexture;
class IVideoDriver;
}  // namespace libvint

namespace tndpokerlib {

// Events of the browser's life and loading that CPokerWebView raises on
// itself, on the main thread. Text data is a UTF-8 C string valid during
// the dispatch only.
inline constexpr const char* kWebViewCreated = "pokerWebView::WebViewCreated";
inline constexpr const char* kWebViewStartLoading = "pokerWebView::StartLoading";
inline constexpr const char* kWebViewNavigateTo = "pokerWebView::NavigateTo";
inline constexpr const char* kWebViewFinishLoading = "pokerWebView::FinishLoading";
inline constexpr const char* kWebViewFailedLoading = "pokerWebView::FailedLoading";
inline constexpr const char* kWebViewStopLoading = "pokerWebView::StopLoading";
inline constexpr const char* kWebViewTitleChanged = "pokerWebView::WebViewTitleChanged";
inline constexpr const char* kWebViewWantsToOpenPopup = "pokerWebView::WebViewWantsToOpenPopup";

// The concrete web view: one off-screen browser page shown in the display
// tree. It asks the web view service for a browser, hears the browser as
// its listener (main thread), copies every painted frame into a buffer and
// turns it into a BGRA texture on the window's render thread, drawn as its
// own quad with the page's popup over it. Input on the view goes to the
// page; the page functions named in the definition are bound to the page
// through the bridge script. Every browser operation the view starts itself
// is a task the service runs on the main thread while the view lives, so
// the view must be owned by a std::shared_ptr (Create does it).
//   auto view = CPokerWebView::Create(record);   // "webview" definitions
//   stage->AddChild(view); view->CreateBrowser(); ... view->CloseBrowser();
class CPokerWebView : public CTndWebViewBase, public TanduRodado::CEFBrowser::ITanduCEFBrowserListener {
 public:
  CPokerWebView();
  ~CPokerWebView() override;

  // The creator of "webview": a shared view, with the definition applied
  // when the record is an object; null when it cannot be allocated.
  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  bool IsValid() override;
  // Resolves the URL (TndResolveWebViewUrl) and loads it: at once through a
  // task with a browser, at browser creation otherwise.
  void LoadUrl(const TTndString<char>& url) override;
  void Reload(bool ignoreCache) override;
  // Asks the service for a browser of the view's size (at least 1 x 1); a
  // zero-sized view turns invisible. Nothing while one is asked for or
  // attached; the request falls back when no engine runs.
  void CreateBrowser() override;
  // Forgets the client at once and closes it.
  void CloseBrowser() override;
  void RecreateBrowser() override;
  void OnSizeChanged() override;
  // Hands the answer to the page's callback, on the main thread.
  void SendDeeplinkResponseToPage(const TTndString<char>& link) override;

  // Draws the newest frame and popup; nothing else of a frame layout.
  void Render(libvint::CRenderSupport* renderSupport, float parentAlpha) override;
  // Leaving a stage hands the textures back to that window's driver, which
  // may go with its window; the next render uploads the last frame anew.
  void SetStage(libvint::CStage* stage) override;

  bool OnTouchBegin(const CTndVariant& record) override;
  bool OnTouchEnd(const CTndVariant& record) override;
  bool OnMiddleDown(const CTndVariant& record) override;
  bool OnMiddleUp(const CTndVariant& record) override;
  bool OnRightDown(const CTndVariant& record) override;
  bool OnRightUp(const CTndVariant& record) override;
  bool OnTouchMove(const CTndVariant& record) override;
  bool OnMouseLeave(const CTndVariant& record) override;
  bool OnMouseWheel(const CTndVariant& record) override;
  bool OnKeyDown(const CTndVariant& record) override;
  bool OnKeyUp(const CTndVariant& record) override;
  // Forwarded, but answered false so that the stage's own character
  // handling goes on.
  bool OnChar(const CTndVariant& record) override;

  // ITanduCEFBrowserListener, main thread.
  void OnWebViewCreated(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client) override;
  void OnBrowserClosed() override;
  void OnPaint(const void* buffer, int32_t width, int32_t height) override;
  void OnPopupPaint(const void* buffer, int32_t x, int32_t y, int32_t width, int32_t height) override;
  void OnAcceleratedPaint(void* sharedHandle, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          bool popup) override;
  void OnCursorChange(int32_t cursorType) override;
  bool GetScreenPoint(int32_t viewX, int32_t viewY, int32_t& screenX, int32_t& screenY) override;
  void OnTitleChange(const char* title) override;
  void OnLoadingStarted() override;
  void OnLoadingStopped() override;
  void OnBrowserClientLoadFailed(const char* frameId, const wchar_t* failedUrl, bool mainFrame, int32_t errorCode,
                                 const wchar_t* errorText) override;
  void OnBrowserClientLoadFinished(const char* frameId, const wchar_t* url, bool mainFrame,
                                   int32_t httpStatus) override;
  void OnStartLoading(const wchar_t* url) override;
  // True (cancel) when the URL goes to the system browser instead.
  bool OnBeforeNavigate(const wchar_t* url) override;
  // Always false: no new browser window opens.
  bool OnBeforePopup(const wchar_t* frameUrl, const wchar_t* targetUrl) override;
  void OnBindingsReady(const char* frameId, const wchar_t* frameUrl, bool mainFrame) override;

  // Tells the browser the view's size when both sides are non-zero.
  virtual void Resize();
  // The mouse-button senders: a task for the browser while one is
  // attached; the record's "message" tells the button and direction.
  virtual bool SendLeftButtonDown(const CTndVariant& record);
  virtual bool SendLeftButtonUp(const CTndVariant& record);
  virtual bool SendRightButtonDown(const CTndVariant& record);
  virtual bool SendRightButtonUp(const CTndVariant& record);
  virtual bool SendMiddleButtonDown(const CTndVariant& record);
  virtual bool SendMiddleButtonUp(const CTndVariant& record);
  // Where a derived view binds page functions of its own; empty here.
  virtual void AddCustomBindings(bool isMainFrame);

  bool IsBrowserRequested() const { return m_browserRequested.load(); }
  // The texture of the page; render thread, or while nothing renders.
  std::shared_ptr<libvint::ITexture> GetViewTexture();
  std::shared_ptr<libvint::ITexture> GetPopupTexture();

 protected:
  TanduRodado::CEFBrowser::ITanduCEFBrowserClient* GetBrowserClient() const { return m_browserClient.load(); }
  // Runs the operation on the main thread at the next pump while the view
  // lives, with the client attached then; nothing without one.
  void PostClientTask(std::function<void(TanduRodado::CEFBrowser::ITanduCEFBrowserClient*)> operation);

 private:
  void PostTask(std::function<void()> task);
  void RunStartUpTask();
  void Raise(const char* type, const char* text);
  // True when the URL went to the system browser.
  bool OpenInSystemBrowserIfListed(const TTndString<char>& url);
  void InjectBridgeScript();
  void BindPageFunctions();
  bool PostPointerTask(const CTndVariant& record,
                       void (TanduRodado::CEFBrowser::ITanduCEFBrowserClient::*send)(int32_t, int32_t,
                                                                                     const CTndVariant&));
  bool PostKeyTask(const CTndVariant& record);
  void UploadView();
  void UploadPopup();
  void ReleaseTextures();
  void DrawPopup(libvint::CRenderSupport* renderSupport);

  std::atomic<TanduRodado::CEFBrowser::ITanduCEFBrowserClient*> m_browserClient{nullptr};
  std::atomic<bool> m_browserRequested{false};
  std::atomic<bool> m_loadPending{false};
  std::atomic<bool> m_viewDirty{false};
  int32_t m_viewWidth = 0;
  int32_t m_viewHeight = 0;
  std::vector<uint8_t> m_viewBuffer;
  std::atomic<bool> m_popupDirty{false};
  std::atomic<bool> m_popupVisible{false};
  libvint::SRect m_popupRect;
  bool m_popupRectChanged = false;
  std::vector<uint8_t> m_popupBuffer;
  libvint::TRenderQuad m_popupQuad;
  std::recursive_mutex m_bufferMutex;
  std::shared_ptr<libvint::ITexture> m_viewTexture;
  std::shared_ptr<libvint::ITexture> m_popupTexture;
  std::atomic<libvint::IVideoDriver*> m_videoDriver{nullptr};
};

}  // namespace tndpokerlib
