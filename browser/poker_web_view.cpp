#include "browser/poker_web_view.h"

#include <cstring>
#include <new>

#include "browser/cef_browser_params.h"
#include "browser/resolve_web_view_url.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_web_view_service.h"
#include "browser/web_view_bridge_script.h"
#include "libvint/core/application.h"
#include "libvint/core/event.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"

namespace tndpokerlib {

namespace {

using TanduRodado::CEFBrowser::ITanduCEFBrowserClient;

constexpr int32_t kDefaultFrameRate = 60;

int32_t CursorKindOf(int32_t browserCursor) {
  switch (browserCursor) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 5;
    default:
      return 1;
  }
}

TTndString<char> Utf8(const wchar_t* text) {
  return text == nullptr ? TTndString<char>() : TndWideToUtf8(TTndString<wchar_t>(text));
}

// Only web addresses go to the system's handler.
bool IsWebAddress(const TTndString<char>& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

CPokerWebView::CPokerWebView() {
  m_bridgeScript = TndWebViewBridgeScript();
  SetCursor(0);
  SetColor(0xFFFFFFFF);
  SetGPUProgramName("ShaderSprite2D");
}

CPokerWebView::~CPokerWebView() {
  if (ITanduCEFBrowserClient* client = m_browserClient.exchange(nullptr)) {
    // Nothing may reach the view once it is gone; the close itself runs on the next pump.
    client->DetachListener();
    CTanduWebViewService::Instance()->CloseBrowserClient(client);
  }
  ReleaseTextures();
}

std::shared_ptr<libvint::CDisplayObject> CPokerWebView::Create(const CTndVariant& record) {
  std::shared_ptr<CPokerWebView> view;
  try {
    view = std::make_shared<CPokerWebView>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (record.GetType() == CTndVariant::TYPE_MAP) {
    view->CTndWebViewBase::LoadDefinition(record);
  }
  return view;
}

bool CPokerWebView::IsValid() { return m_browserClient.load() != nullptr; }

void CPokerWebView::LoadUrl(const TTndString<char>& url) {
  const TTndString<char> resolved = TndResolveWebViewUrl(url);
  if (resolved != m_url) {
    m_url = resolved;
  }
  if (m_browserClient.load() != nullptr) {
    PostClientTask([resolved](ITanduCEFBrowserClient* client) { client->LoadURL(resolved.c_str()); });
    return;
  }
  if (m_browserRequested.load()) {
    m_loadPending.store(true);
  }
}

void CPokerWebView::Reload(bool ignoreCache) {
  if (m_browserClient.load() != nullptr) {
    PostClientTask([ignoreCache](ITanduCEFBrowserClient* client) { client->Reload(ignoreCache); });
  }
}

void CPokerWebView::CreateBrowser() {
  if (m_browserRequested.load() || m_browserClient.load() != nullptr) {
    return;
  }
  if (IsVisible() && (GetWidth() == 0 || GetHeight() == 0)) {
    libvint::CDisplayObject::SetVisible(false);
  }
  TanduRodado::CEFEngine::SCEFBrowserParams params;
  params.width = GetWidth() != 0 ? GetWidth() : 1;
  params.height = GetHeight() != 0 ? GetHeight() : 1;
  params.transparent = m_transparent;
  params.contextMenuEnabled = m_allowSystemContextMenu;
  params.reservedA = -1;
  libvint::CApp* app = libvint::CApp::GetCurrent();
  params.frameRate = app != nullptr ? app->GetFrameRate() : kDefaultFrameRate;
  params.reservedB = 0;
  m_browserRequested.store(true);
  if (!CTanduWebViewService::Instance()->CreateBrowserForView(params, m_url, shared_from_this())) {
    m_browserRequested.store(false);
  }
}

void CPokerWebView::CloseBrowser() {
  if (ITanduCEFBrowserClient* client = m_browserClient.exchange(nullptr)) {
    client->Close();
  }
}

void CPokerWebView::RecreateBrowser() {
  if (m_browserClient.load() == nullptr) {
    return;
  }
  PostTask([this] {
    if (ITanduCEFBrowserClient* client = m_browserClient.exchange(nullptr)) {
      client->Close();
      CreateBrowser();
    }
  });
}

void CPokerWebView::OnSizeChanged() {
  PostTask([this] { Resize(); });
}

void CPokerWebView::Resize() {
  ITanduCEFBrowserClient* client = m_browserClient.load();
  if (client == nullptr || GetWidth() == 0 || GetHeight() == 0) {
    return;
  }
  client->Resize(GetWidth(), GetHeight());
  Invalidate(true);
}

void CPokerWebView::OnWebViewCreated(ITanduCEFBrowserClient* client) {
  m_browserClient.store(client);
  m_browserRequested.store(false);
  while (!m_pendingCookies.empty()) {
    const auto [url, cookie] = m_pendingCookies.front();
    m_pendingCookies.pop_front();
    client->SetCookie(url, cookie);
  }
  PostTask([this] { RunStartUpTask(); });
  Raise(kWebViewCreated, nullptr);
}

void CPokerWebView::RunStartUpTask() {
  ITanduCEFBrowserClient* client = m_browserClient.load();
  if (client == nullptr) {
    return;
  }
  client->SetInterceptRequests(m_interceptRequests);
  client->SetFocus(true);
  if (m_loadPending.exchange(false)) {
    client->LoadURL(m_url.c_str());
  }
  Resize();
}

void CPokerWebView::OnBrowserClosed() {
  m_browserClient.store(nullptr);
  m_browserRequested.store(false);
}

void CPokerWebView::OnAcceleratedPaint(void*, int32_t, int32_t, int32_t, int32_t, bool) {}

void CPokerWebView::OnCursorChange(int32_t cursorType) {
  if (libvint::CApp* app = libvint::CApp::GetCurrent()) {
    app->SetCursor(CursorKindOf(cursorType));
  }
}

bool CPokerWebView::GetScreenPoint(int32_t viewX, int32_t viewY, int32_t& screenX, int32_t& screenY) {
  libvint::IStage* stage = GetStage();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  if (window == nullptr) {
    return false;
  }
  // The page's point is in the view; the window wants it in its client area.
  libvint::SRect bounds;
  GetBounds(nullptr, bounds);
  const libvint::SRect viewport = stage->GetViewportRect();
  libvint::SPoint screen;
  if (!window->ClientToScreen(libvint::SPoint{viewport.left + bounds.left + viewX, viewport.top + bounds.top + viewY},
                              &screen)) {
    return false;
  }
  screenX = screen.x;
  screenY = screen.y;
  return true;
}

void CPokerWebView::OnTitleChange(const char* title) {
  if (!HasEventListener(kWebViewTitleChanged)) {
    return;
  }
  libvint::CEvent event(kWebViewTitleChanged, false, const_cast<char*>(title != nullptr ? title : ""));
  DispatchEvent(&event);
}

void CPokerWebView::OnLoadingStarted() {}

void CPokerWebView::OnLoadingStopped() { Raise(kWebViewStopLoading, nullptr); }

void CPokerWebView::OnBrowserClientLoadFailed(const char*, const wchar_t* failedUrl, bool, int32_t, const wchar_t*) {
  Raise(kWebViewFailedLoading, Utf8(failedUrl).c_str());
}

void CPokerWebView::OnBrowserClientLoadFinished(const char*, const wchar_t* url, bool mainFrame, int32_t) {
  Raise(kWebViewFinishLoading, Utf8(url).c_str());
  if (!m_injectionOnPageStart && mainFrame) {
    InjectBridgeScript();
  }
  Invalidate(true);
}

void CPokerWebView::OnStartLoading(const wchar_t* url) {
  Raise(kWebViewStartLoading, nullptr);
  if (m_injectionOnPageStart) {
    InjectBridgeScript();
  }
  ITanduCEFBrowserClient* client = m_browserClient.load();
  if (client != nullptr && !client->GetInterceptRequests()) {
    Raise(kWebViewNavigateTo, Utf8(url).c_str());
  }
}

bool CPokerWebView::OnBeforeNavigate(const wchar_t* url) {
  const TTndString<char> text = Utf8(url);
  if (OpenInSystemBrowserIfListed(text)) {
    return true;
  }
  Raise(kWebViewNavigateTo, text.c_str());
  return false;
}

bool CPokerWebView::OnBeforePopup(const wchar_t*, const wchar_t* targetUrl) {
  const TTndString<char> target = Utf8(targetUrl);
  if (HasEventListener(kWebViewWantsToOpenPopup)) {
    libvint::CEvent event(kWebViewWantsToOpenPopup, false, const_cast<char*>(target.c_str()));
    DispatchEvent(&event);
    if (event.IsStopped()) {
      return false;
    }
  }
  OpenInSystemBrowserIfListed(target);
  return false;
}

bool CPokerWebView::OpenInSystemBrowserIfListed(const TTndString<char>& url) {
  for (const TTndString<char>& pattern : m_systemBrowserUrlPatterns) {
    if (url.find(pattern) == TTndString<char>::npos) {
      continue;
    }
    libvint::CApp* app = libvint::CApp::GetCurrent();
    if (app != nullptr && IsWebAddress(url)) {
      app->OpenURL(url);
    }
    return true;
  }
  return false;
}

void CPokerWebView::PostClientTask(std::function<void(ITanduCEFBrowserClient*)> operation) {
  PostTask([this, operation = std::move(operation)] {
    if (ITanduCEFBrowserClient* client = m_browserClient.load()) {
      operation(client);
    }
  });
}

void CPokerWebView::PostTask(std::function<void()> task) {
  // The service runs the task only while the view lives, holding it
  // meanwhile; a view no shared pointer owns has no tasks.
  const std::shared_ptr<libvint::CDisplayObject> self = weak_from_this().lock();
  if (self) {
    CTanduWebViewService::Instance()->PostTask(self, std::move(task));
  }
}

void CPokerWebView::Raise(const char* type, const char* text) {
  DispatchEventWith(type, false, const_cast<char*>(text));
}

}  // namespace tndpokerlib
