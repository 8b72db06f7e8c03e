#include "platform/browser/cookie_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/browser/url_parts.h"
#include "platform/browser/web_engine.h"
#include "platform/browser/web_engine_module.h"

namespace platform::browser {

namespace {

std::string Trim(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
    ++first;
  }
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
    --last;
  }
  return text.substr(first, last - first);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool DomainMatches(const std::string& host, const std::string& domain, bool hostOnly) {
  if (hostOnly || host == domain) {
    return host == domain;
  }
  return host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool PathMatches(const std::string& requestPath, const std::string& cookiePath) {
  if (cookiePath.empty() || cookiePath == "/") {
    return true;
  }
  if (requestPath.compare(0, cookiePath.size(), cookiePath) != 0) {
    return false;
  }
  return requestPath.size() == cookiePath.size() || cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

}  // namespace

std::shared_ptr<CCookieManager> CCookieManager::GetGlobalManager() {
  static const std::shared_ptr<CCookieManager> manager = std::make_shared<CCookieManager>();
  return manager;
}

bool CCookieManager::SetCookie(const std::string& url, const SCookie& cookie) {
  const SUrlParts parts = SUrlParts::Parse(url);
  if (!parts.IsHttp() || cookie.name.empty()) {
    return false;
  }
  if (IWebEngine* const engine = CWebEngineModule::Started()) {
    return engine->AddCookie(url, cookie);
  }
  SEntry entry;
  entry.cookie = cookie;
  entry.host = Lower(parts.host);
  entry.hostOnly = cookie.domain.empty();
  if (!entry.hostOnly) {
    std::string domain = Lower(cookie.domain);
    if (!domain.empty() && domain[0] == '.') {
      domain.erase(0, 1);
    }
    if (!DomainMatches(entry.host, domain, false)) {
      return false;
    }
    entry.host = domain;
  }
  // assign(1, '/') rather than = "/": g++ 12 warns wrongly (-Wrestrict) on the
  // literal assignment at -O2.
  if (entry.cookie.path.empty()) {
    entry.cookie.path.assign(1, '/');
  }
  Store(std::move(entry));
  return true;
}

bool CCookieManager::DeleteCookies(const std::string& url, const std::string& name) {
  const SUrlParts parts = SUrlParts::Parse(url);
  if (!parts.IsHttp()) {
    return false;
  }
  if (IWebEngine* const engine = CWebEngineModule::Started()) {
    return engine->DeleteCookies(url, name);
  }
  const std::string host = Lower(parts.host);
  const std::lock_guard<std::mutex> hold(m_lock);
  std::erase_if(m_entries, [&](const SEntry& entry) {
    return DomainMatches(host, entry.host, entry.hostOnly) && PathMatches(parts.path, entry.cookie.path) &&
           (name.empty() || entry.cookie.name == name);
  });
  return true;
}

bool CCookieManager::FlushStore() {
  const std::lock_guard<std::mutex> hold(m_lock);
  ++m_flushCount;
  return true;
}

int CCookieManager::FlushCount() const {
  const std::lock_guard<std::mutex> hold(m_lock);
  return m_flushCount;
}

bool CCookieManager::VisitAllCookies(ICookieVisitor& visitor) {
  if (IWebEngine* const engine = CWebEngineModule::Started()) {
    return VisitEngineCookies(*engine, visitor);
  }
  std::vector<SEntry> entries;
  {
    const std::lock_guard<std::mutex> hold(m_lock);
    entries = m_entries;
  }
  const int total = static_cast<int>(entries.size());
  for (int index = 0; index < total; ++index) {
    bool deleteCookie = false;
    const bool goOn = visitor.Visit(entries[index].cookie, index, total, deleteCookie);
    if (deleteCookie) {
      const std::lock_guard<std::mutex> hold(m_lock);
      std::erase_if(m_entries, [&](const SEntry& entry) {
        return entry.host == entries[index].host && entry.cookie.name == entries[index].cookie.name &&
               entry.cookie.path == entries[index].cookie.path;
      });
    }
    if (!goOn) {
      break;
    }
  }
  return true;
}

bool CCookieManager::VisitEngineCookies(IWebEngine& engine, ICookieVisitor& visitor) {
  const std::vector<SCookie> cookies = engine.AllCookies();
  const int total = static_cast<int>(cookies.size());
  for (int index = 0; index < total; ++index) {
    bool deleteCookie = false;
    const bool goOn = visitor.Visit(cookies[index], index, total, deleteCookie);
    if (deleteCookie) {
      engine.DeleteCookie(cookies[index]);
    }
    if (!goOn) {
      break;
    }
  }
  return true;
}

std::vector<SCookie> CCookieManager::GetCookiesFor(const std::string& url) const {
  if (IWebEngine* const engine = CWebEngineModule::Started()) {
    return engine->CookiesFor(url);
  }
  std::vector<SCookie> cookies;
  const std::string header = CookieHeaderFor(url);
  size_t from = 0;
  while (from < header.size()) {
    const size_t end = std::min(header.find("; ", from), header.size());
    const std::string pair = header.substr(from, end - from);
    const size_t equals = pair.find('=');
    SCookie cookie;
    cookie.name = pair.substr(0, equals);
    cookie.value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
    cookies.push_back(std::move(cookie));
    from = end + 2;
  }
  return cookies;
}

std::string CCookieManager::CookieHeaderFor(const std::string& url) const {
  const SUrlParts parts = SUrlParts::Parse(url);
  if (!parts.IsHttp()) {
    return std::string();
  }
  const std::string host = Lower(parts.host);
  const bool secureScheme = parts.scheme == "https";
  std::string header;
  const std::lock_guard<std::mutex> hold(m_lock);
  for (const SEntry& entry : m_entries) {
    if (!DomainMatches(host, entry.host, entry.hostOnly) || !PathMatches(parts.path, entry.cookie.path) ||
        (entry.cookie.secure && !secureScheme)) {
      continue;
    }
    if (!header.empty()) {
      header += "; ";
    }
    header += entry.cookie.name + "=" + entry.cookie.value;
  }
  return header;
}

void CCookieManager::StoreFromResponse(const std::string& url, const std::string& headerValue) {
  const SUrlParts parts = SUrlParts::Parse(url);
  if (!parts.IsHttp()) {
    return;
  }
  size_t start = 0;
  bool first = true;
  SCookie cookie;
  bool expired = false;
  while (start <= headerValue.size()) {
    size_t end = headerValue.find(';', start);
    if (end == std::string::npos) {
      end = headerValue.size();
    }
    const std::string part = Trim(headerValue.substr(start, end - start));
    const size_t equals = part.find('=');
    const std::string key = Trim(part.substr(0, equals));
    const std::string value = equals == std::string::npos ? std::string() : Trim(part.substr(equals + 1));
    if (first) {
      if (equals == std::string::npos || key.empty()) {
        return;
      }
      cookie.name = key;
      cookie.value = value;
      first = false;
    } else {
      const std::string attribute = Lower(key);
      if (attribute == "path") {
        cookie.path = value;
      } else if (attribute == "domain") {
        cookie.domain = value;
      } else if (attribute == "secure") {
        cookie.secure = true;
      } else if (attribute == "httponly") {
        cookie.httpOnly = true;
      } else if (attribute == "max-age") {
        expired = !value.empty() && (value[0] == '-' || value == "0");
      }
    }
    start = end + 1;
  }
  if (cookie.path.empty() || cookie.path[0] != '/') {
    const size_t slash = parts.path.rfind('/');
    cookie.path = slash == 0 || slash == std::string::npos ? "/" : parts.path.substr(0, slash);
  }
  if (expired) {
    const std::string host = Lower(parts.host);
    const std::lock_guard<std::mutex> hold(m_lock);
    std::erase_if(m_entries, [&](const SEntry& entry) {
      return entry.cookie.name == cookie.name && entry.cookie.path == cookie.path &&
             DomainMatches(host, entry.host, entry.hostOnly);
    });
    return;
  }
  SetCookie(url, cookie);
}

void CCookieManager::Clear() {
  const std::lock_guard<std::mutex> hold(m_lock);
  m_entries.clear();
  m_flushCount = 0;
}

void CCookieManager::Store(SEntry entry) {
  const std::lock_guard<std::mutex> hold(m_lock);
  for (SEntry& existing : m_entries) {
    if (existing.host == entry.host && existing.hostOnly == entry.hostOnly &&
        existing.cookie.name == entry.cookie.name && existing.cookie.path == entry.cookie.path) {
      existing = std::move(entry);
      return;
    }
  }
  m_entries.push_back(std::move(entry));
}

}  // namespace platform::browser
