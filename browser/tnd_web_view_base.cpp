#include "browser/tnd_web_view_base.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "browser/web_view_services.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/event.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent_dispatcher.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/deeplink_service.h"

namespace tndpokerlib {

namespace {

// The text of a string value; any other value counts as the empty text.
TTndString<char> StringOf(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_STRING ? value.GetStringRef() : TTndString<char>();
}

// Page-function names are pasted into script run in the page, so only
// names made of identifier characters (and dots) are taken.
bool IsScriptName(const TTndString<char>& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '.';
  });
}

// The answer's "id": integers as they are, other numbers and bools
// converted, a string as decimal text; false for any other kind.
bool ReadRequestId(const CTndVariant& value, int64_t& id) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_CHAR:
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
    case CTndVariant::TYPE_BOOL:
      id = value.ToInt64();
      return true;
    case CTndVariant::TYPE_STRING: {
      const TTndString<char>& text = value.GetStringRef();
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
      return error == std::errc() && end == text.data() + text.size();
    }
    default:
      return false;
  }
}

}  // namespace

CTndWebViewBase::CTndWebViewBase() {
  SetEnabled(true);
  SetTouchable(true);
  SetFocusable(true);
}

CTndWebViewBase::~CTndWebViewBase() = default;

void CTndWebViewBase::SetTransparent(bool transparent) {
  if (transparent == m_transparent) {
    return;
  }
  m_transparent = transparent;
  RecreateBrowser();
}

void CTndWebViewBase::SetVisible(bool visible) {
  if (visible == IsVisible()) {
    return;
  }
  libvint::CFrameLayout::SetVisible(visible);
  if (!visible) {
    const std::lock_guard<std::recursive_mutex> hold(m_viewMutex);
    m_pendingDeeplinkRequests.clear();
  }
}

void CTndWebViewBase::LoadDefinition(const CTndVariant& record) {
  libvint::CFrameLayout::LoadDefinition(record);
  if (record.GetType() != CTndVariant::TYPE_MAP) {
    return;
  }
  CTndVariant* value = nullptr;
  if (record.TryGet("url", &value)) {
    LoadUrl(StringOf(*value));
  }
  if (record.TryGet("transparent", &value)) {
    SetTransparent(value->ToBool());
  }
  if (record.TryGet("allowSystemContextMenu", &value)) {
    m_allowSystemContextMenu = value->ToBool();
  }
  if (record.TryGet("injectionOnPageStart", &value)) {
    m_injectionOnPageStart = value->ToBool();
  }
  LoadPageFunctionName(record, "jsFuncNameCloseWebView", m_jsFuncNameCloseWebView, true);
  LoadPageFunctionName(record, "jsFuncNameOpenLinkAsDeeplink", m_jsFuncNameOpenLinkAsDeeplink, true);
  LoadPageFunctionName(record, "jsFuncNameOpenGenericLink", m_jsFuncNameOpenGenericLink, true);
  LoadPageFunctionName(record, "jsFuncNameRequestDeeplink", m_jsFuncNameRequestDeeplink, true);
  LoadPageFunctionName(record, "jsCallbackFuncNameHandleDeeplinkResponse", m_jsCallbackFuncNameHandleDeeplinkResponse,
                       false);
  LoadSystemBrowserUrlPatterns();
  if (record.TryGet("interceptRequests", &value)) {
    m_interceptRequests = value->ToBool();
  }
}

void* CTndWebViewBase::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindDisplayObject || kind == libvint::kQueryKindQuad) {
    return static_cast<libvint::CDisplayObject*>(this);
  }
  if (kind == libvint::kQueryKindFrameLayout) {
    return static_cast<libvint::IFrameLayout*>(this);
  }
  if (kind == kQueryKindWebView) {
    return static_cast<IWebView*>(this);
  }
  return nullptr;
}

void CTndWebViewBase::OnJsCloseWebView() {
  if (!IsValid()) {
    return;
  }
  if (HasEventListener(kWebViewCloseRequested)) {
    libvint::CEvent event(kWebViewCloseRequested, false, nullptr);
    DispatchEvent(&event);
    if (event.IsStopped()) {
      return;
    }
  }
  CloseBrowser();
}

void CTndWebViewBase::OnJsOpenLinkAsDeeplink(const TTndString<char>& link) { OpenExternalLink(link, true); }

void CTndWebViewBase::OnJsOpenGenericLink(const TTndString<char>& link) { OpenExternalLink(link, false); }

void CTndWebViewBase::OnJsRequestDeeplink(const TTndString<char>& link) {
  if (link.empty()) {
    return;
  }
  if (m_deeplinkService == nullptr) {
    m_deeplinkService = TndFindWebViewDeeplinkService();
  }
  if (m_deeplinkService == nullptr || !ListenToDeeplinkService()) {
    return;
  }
  const int64_t id = m_deeplinkService->RequestDeeplink(link, CTndVariant());
  if (id > 0) {
    const std::lock_guard<std::recursive_mutex> hold(m_viewMutex);
    m_pendingDeeplinkRequests.push_back(id);
  }
}

void CTndWebViewBase::OnDeeplinkServiceResponse(libvint::IEvent* event) {
  const auto* data = event != nullptr ? static_cast<const CTndVariant*>(event->GetData()) : nullptr;
  CTndVariant* value = nullptr;
  int64_t id = 0;
  if (data == nullptr || !data->TryGet("id", &value) || !ReadRequestId(*value, id) || id <= 0) {
    return;
  }
  {
    // An answer to another requester leaves this view's requests queued.
    const std::lock_guard<std::recursive_mutex> hold(m_viewMutex);
    const auto found = std::find(m_pendingDeeplinkRequests.begin(), m_pendingDeeplinkRequests.end(), id);
    if (found == m_pendingDeeplinkRequests.end()) {
      return;
    }
    m_pendingDeeplinkRequests.erase(found);
  }
  CTndVariant* deeplink = nullptr;
  CTndVariant* link = nullptr;
  if (m_jsCallbackFuncNameHandleDeeplinkResponse.empty() || !data->TryGet("deeplink", &deeplink) ||
      deeplink->GetType() != CTndVariant::TYPE_MAP || !deeplink->TryGet("link", &link)) {
    return;
  }
  SendDeeplinkResponseToPage(StringOf(*link));
}

std::vector<int64_t> CTndWebViewBase::GetPendingDeeplinkRequests() {
  const std::lock_guard<std::recursive_mutex> hold(m_viewMutex);
  return std::vector<int64_t>(m_pendingDeeplinkRequests.begin(), m_pendingDeeplinkRequests.end());
}

void CTndWebViewBase::AddPendingCookie(const TTndString<char>& url, const TTndString<char>& cookie) {
  m_pendingCookies.emplace_back(url, cookie);
}

void CTndWebViewBase::LoadPageFunctionName(const CTndVariant& record, const char* key, TTndString<char>& name,
                                           bool pageFunction) {
  CTndVariant* value = nullptr;
  if (!record.TryGet(key, &value)) {
    return;
  }
  name = StringOf(*value);
  if (!name.empty() && !IsScriptName(name)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndWebViewBase::LoadDefinition] %s is not a script name; ignored", key));
    name.clear();
  }
  if (pageFunction && !name.empty()) {
    m_pageFunctionsPresent = true;
  }
}

void CTndWebViewBase::LoadSystemBrowserUrlPatterns() {
  CTndVariant* patterns = nullptr;
  if (!GetTag().TryGet("urls_intercept_for_system_browser", &patterns) ||
      patterns->GetType() != CTndVariant::TYPE_VECTOR) {
    return;
  }
  m_systemBrowserUrlPatterns.reserve(m_systemBrowserUrlPatterns.size() + patterns->Count());
  for (const TndVariantPtr& pattern : patterns->GetVector()) {
    m_systemBrowserUrlPatterns.push_back(pattern ? StringOf(*pattern) : TTndString<char>());
  }
}

void CTndWebViewBase::OpenExternalLink(const TTndString<char>& link, bool asDeeplink) {
  if (!HasEventListener(kWebViewOpenExternalLinkRequested)) {
    return;
  }
  SWebViewExternalLinkRequest request{link, asDeeplink};
  DispatchEventWith(kWebViewOpenExternalLinkRequested, false, &request);
}

bool CTndWebViewBase::ListenToDeeplinkService() {
  if (m_deeplinkListener) {
    return true;
  }
  libvint::IEventDispatcher* dispatcher = m_deeplinkService->GetEventDispatcher();
  if (dispatcher == nullptr) {
    return false;
  }
  // The service may answer on any thread, also while the view is being
  // destroyed elsewhere: the callback reaches the view only through a
  // strong reference taken for the call.
  const std::weak_ptr<libvint::CDisplayObject> weakView = weak_from_this();
  m_deeplinkListener =
      libvint::CEventListener::Create(kTndDeeplinkServiceResponseEvent, [weakView](libvint::IEvent* event) {
        const std::shared_ptr<libvint::CDisplayObject> view = weakView.lock();
        if (auto* webView = dynamic_cast<CTndWebViewBase*>(view.get())) {
          webView->OnDeeplinkServiceResponse(event);
        }
      });
  dispatcher->AddEventListener(m_deeplinkListener);
  return true;
}

}  // namespace tndpokerlib
