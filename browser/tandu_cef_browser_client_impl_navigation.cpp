#include <algorithm>
#include <cctype>

#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_client_impl.h"
#include "browser/tandu_cef_browser_listener.h"
#include "browser/tandu_cef_cookie_visitor.h"
#include "platform/browser/browser.h"
#include "platform/browser/context_menu_model.h"
#include "platform/browser/cookie_manager.h"
#include "platform/browser/frame.h"
#include "platform/browser/request.h"
#include "platform/browser/response.h"

namespace TanduRodado::CEFBrowser {

namespace {

using namespace platform::browser;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::string();
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

ECookieSameSite SameSite(const std::string& value) {
  const std::string lower = Lower(value);
  if (lower == "none") {
    return ECookieSameSite::kNoRestriction;
  }
  if (lower == "lax") {
    return ECookieSameSite::kLax;
  }
  return lower == "strict" ? ECookieSameSite::kStrict : ECookieSameSite::kUnspecified;
}

TTndString<wchar_t> Wide(const std::string& text) { return TndUtf8ToWide(text); }

}  // namespace

bool CTanduCEFBrowserClientImpl::OnBeforePopup(const TBrowser& browser, const TFrame& frame, int,
                                               const std::string& targetUrl, const std::string&, bool) {
  if (!IsOwn(browser)) {
    return false;
  }
  bool allow = false;
  const std::string frameUrl = frame ? frame->GetURL() : std::string();
  // Without a view to ask, no popup opens.
  WithListener([&](ITanduCEFBrowserListener* listener) {
    allow = listener->OnBeforePopup(Wide(frameUrl).c_str(), Wide(targetUrl).c_str());
  });
  return !allow;
}

void CTanduCEFBrowserClientImpl::OnAfterCreated(const TBrowser& browser) {
  m_browser = browser;
  m_created.store(true);
  m_released.store(false);
  m_cookieVisitor = std::make_shared<CTanduCEFCookieVisitor>();
  if (m_closeRequested.load()) {
    CloseOnMainThread();
    return;
  }
  WithListener([this](ITanduCEFBrowserListener* listener) { listener->OnWebViewCreated(this); });
}

void CTanduCEFBrowserClientImpl::OnBeforeClose(const TBrowser& browser) {
  if (!IsOwn(browser)) {
    return;
  }
  m_browser.reset();
  m_released.store(true);
  std::map<TTndString<char>, std::unique_ptr<ICallbackHandler>> handlers;
  {
    const std::lock_guard<std::recursive_mutex> hold(m_callbacksLock);
    handlers.swap(m_callbacks);
  }
  handlers.clear();
  const std::lock_guard<std::recursive_mutex> hold(m_listenerLock);
  WithListener([](ITanduCEFBrowserListener* listener) { listener->OnBrowserClosed(); });
  m_listener = nullptr;
}

void CTanduCEFBrowserClientImpl::OnLoadingStateChange(const TBrowser& browser, bool loading, bool, bool) {
  if (!IsOwn(browser)) {
    return;
  }
  WithListener([loading](ITanduCEFBrowserListener* listener) {
    if (loading) {
      listener->OnLoadingStarted();
    } else {
      listener->OnLoadingStopped();
    }
  });
}

void CTanduCEFBrowserClientImpl::OnLoadStart(const TBrowser& browser, const TFrame& frame, ETransitionType) {
  if (!IsOwn(browser) || !frame || !frame->IsMain()) {
    return;
  }
  const TTndString<wchar_t> url = Wide(frame->GetURL());
  WithListener([&](ITanduCEFBrowserListener* listener) { listener->OnStartLoading(url.c_str()); });
}

void CTanduCEFBrowserClientImpl::OnLoadEnd(const TBrowser& browser, const TFrame& frame, int httpStatus) {
  if (!IsOwn(browser) || !frame) {
    return;
  }
  const TTndString<wchar_t> url = Wide(frame->GetURL());
  WithListener([&](ITanduCEFBrowserListener* listener) {
    listener->OnBrowserClientLoadFinished(frame->GetIdentifier().c_str(), url.c_str(), frame->IsMain(), httpStatus);
  });
}

void CTanduCEFBrowserClientImpl::OnLoadError(const TBrowser& browser, const TFrame& frame, int errorCode,
                                             const std::string& errorText, const std::string& failedUrl) {
  if (!IsOwn(browser) || !frame || (m_interceptRequests.load() && errorCode == kErrAborted)) {
    return;
  }
  const TTndString<wchar_t> url = Wide(failedUrl);
  const TTndString<wchar_t> text = Wide(errorText);
  WithListener([&](ITanduCEFBrowserListener* listener) {
    listener->OnBrowserClientLoadFailed(frame->GetIdentifier().c_str(), url.c_str(), frame->IsMain(), errorCode,
                                        text.c_str());
  });
}

bool CTanduCEFBrowserClientImpl::OnBeforeBrowse(const TBrowser& browser, const TFrame& frame,
                                                const std::shared_ptr<CRequest>& request, bool, bool isRedirect) {
  if (!IsOwn(browser) || !request) {
    return false;
  }
  if (!isRedirect && frame && frame->IsMain() && m_firstPagePending.exchange(false)) {
    return false;
  }
  if (!m_interceptRequests.load()) {
    return false;
  }
  bool cancel = false;
  const TTndString<wchar_t> url = Wide(request->GetURL());
  const bool mainFrame = frame && frame->IsMain();
  WithListener(
      [&](ITanduCEFBrowserListener* listener) { cancel = listener->OnBeforeNavigateInFrame(url.c_str(), mainFrame); });
  return cancel;
}

std::shared_ptr<CResourceRequestHandler> CTanduCEFBrowserClientImpl::GetResourceRequestHandler(
    const TBrowser&, const TFrame&, const std::shared_ptr<CRequest>&, bool, bool, const std::string&, bool&) {
  return shared_from_this();
}

bool CTanduCEFBrowserClientImpl::OnResourceResponse(const TBrowser&, const TFrame&, const std::shared_ptr<CRequest>&,
                                                    const std::shared_ptr<CResponse>& response) {
  if (!response) {
    return false;
  }
  for (const auto& [name, value] : response->GetHeaderMap()) {
    if (Lower(name) == "set-cookie") {
      CaptureCookie(value);
    }
  }
  return false;
}

void CTanduCEFBrowserClientImpl::CaptureCookie(const std::string& headerValue) {
  const std::string pair = headerValue.substr(0, headerValue.find(';'));
  const size_t equals = pair.find('=');
  if (equals == std::string::npos) {
    return;
  }
  const std::string name = Trim(pair.substr(0, equals));
  if (name.empty()) {
    return;
  }
  const std::lock_guard<std::recursive_mutex> hold(m_cookiesLock);
  m_cookies[name] = Trim(pair.substr(equals + 1));
}

void CTanduCEFBrowserClientImpl::OnBeforeContextMenu(const TBrowser& browser, const TFrame&, const SContextMenuParams&,
                                                     CContextMenuModel& model) {
  if (IsOwn(browser) && !m_contextMenuEnabled.load()) {
    model.Clear();
  }
}

bool CTanduCEFBrowserClientImpl::RunContextMenu(const TBrowser& browser, const TFrame&, const SContextMenuParams&,
                                                CContextMenuModel&) {
  return IsOwn(browser) && !m_contextMenuEnabled.load();
}

void CTanduCEFBrowserClientImpl::SetInterceptRequests(bool intercept) { m_interceptRequests.store(intercept); }

bool CTanduCEFBrowserClientImpl::GetInterceptRequests() { return m_interceptRequests.load(); }

void CTanduCEFBrowserClientImpl::SetContextMenuEnabled(bool enabled) { m_contextMenuEnabled.store(enabled); }

bool CTanduCEFBrowserClientImpl::GetCookie(const TTndString<char>& name, TTndString<char>& value) {
  {
    const std::lock_guard<std::recursive_mutex> hold(m_cookiesLock);
    if (const auto found = m_cookies.find(name); found != m_cookies.end()) {
      value = found->second;
      return true;
    }
  }
  // The store also holds what the responses told no change of (a cookie set
  // again as it was, one of another path) and the cookies of earlier runs.
  const auto frame = m_browser ? m_browser->GetMainFrame() : nullptr;
  if (!frame) {
    return false;
  }
  for (const SCookie& cookie : CCookieManager::GetGlobalManager()->GetCookiesFor(frame->GetURL())) {
    if (cookie.name == name.c_str()) {
      value = cookie.value;
      return true;
    }
  }
  return false;
}

bool CTanduCEFBrowserClientImpl::SetCookie(const TTndString<char>& url, const TTndString<char>& cookieText) {
  std::vector<TTndString<char>> parts;
  if (cookieText.Split(parts, ";") == 0) {
    return false;
  }
  const std::string pair = parts[0];
  const size_t equals = pair.find('=');
  SCookie cookie;
  cookie.name = Trim(pair.substr(0, equals));
  if (equals == std::string::npos || cookie.name.empty()) {
    return false;
  }
  cookie.value = Trim(pair.substr(equals + 1));
  for (size_t index = 1; index < parts.size(); ++index) {
    const std::string part = Trim(parts[index]);
    const size_t split = part.find('=');
    const std::string key = Lower(Trim(part.substr(0, split)));
    const bool hasValue = split != std::string::npos;
    const std::string value = hasValue ? Trim(part.substr(split + 1)) : std::string();
    if (key == "path" && hasValue) {
      cookie.path = value;
    } else if (key == "domain" && hasValue) {
      cookie.domain = value;
    } else if (key == "secure") {
      cookie.secure = true;
    } else if (key == "httponly") {
      cookie.httpOnly = true;
    } else if (key == "samesite" && hasValue) {
      cookie.sameSite = SameSite(value);
    }
  }
  return CCookieManager::GetGlobalManager()->SetCookie(url, cookie);
}

bool CTanduCEFBrowserClientImpl::DeleteCookies(const TTndString<char>& url, const TTndString<char>& name) {
  CCookieManager::GetGlobalManager()->DeleteCookies(url, name);
  return true;
}

}  // namespace TanduRodado::CEFBrowser
