#include "platform/browser/engine/wpe_web_engine.h"

#include <utility>

#include "platform/browser/engine/web_cookie_store.h"
#include "platform/browser/engine/web_engine_context.h"
#include "platform/browser/engine/wpe_view.h"

namespace platform::browser {

bool CWpeWebEngine::Start(const SSettings& settings) { return CWebEngineContext::Start(settings); }

void CWpeWebEngine::Stop() { CWebEngineContext::Stop(); }

bool CWpeWebEngine::IsStarted() const { return CWebEngineContext::IsStarted(); }

std::shared_ptr<IWebEngineView> CWpeWebEngine::CreateView(std::weak_ptr<IWpeViewSink> sink,
                                                          const IWebEngineView::SConfig& config) {
  return CWpeView::Create(std::move(sink), config);
}

bool CWpeWebEngine::AddCookie(const std::string& url, const SCookie& cookie) {
  return CWebCookieStore::Add(url, cookie);
}

bool CWpeWebEngine::DeleteCookies(const std::string& url, const std::string& name) {
  return CWebCookieStore::Delete(url, name);
}

std::vector<SCookie> CWpeWebEngine::CookiesFor(const std::string& url) { return CWebCookieStore::For(url); }

std::vector<SCookie> CWpeWebEngine::AllCookies() { return CWebCookieStore::All(); }

bool CWpeWebEngine::DeleteCookie(const SCookie& cookie) { return CWebCookieStore::DeleteCookie(cookie); }

void CWpeWebEngine::KeepSessionCookies() { CWebCookieStore::KeepSessionCookies(); }

}  // namespace platform::browser
