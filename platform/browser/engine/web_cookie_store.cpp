#include "platform/browser/engine/web_cookie_store.h"

#include <libsoup/soup.h>
#include <wpe/webkit.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>

#include "platform/browser/engine/web_engine_context.h"
#include "platform/browser/engine/web_engine_loop.h"

namespace platform::browser {

namespace {

constexpr auto kAnswerLimit = std::chrono::seconds(10);

// Starts `start` on the engine loop with a completion to call once, and
// waits for the value it completes with (`fallback` without an engine, off
// limits or on the loop's own thread).
template <typename T>
T Await(T fallback, const std::function<void(WebKitCookieManager*, std::function<void(T)>)>& start) {
  if (CWebEngineLoop::IsLoopThread()) {
    std::fprintf(stderr, "[CWebCookieStore::Await] refused on the engine loop's thread\n");
    return fallback;
  }
  auto promise = std::make_shared<std::promise<T>>();
  std::future<T> answer = promise->get_future();
  CWebEngineLoop::Post([promise, fallback, start] {
    WebKitWebContext* context = CWebEngineContext::Get();
    if (context == nullptr) {
      promise->set_value(fallback);
      return;
    }
    WebKitCookieManager* manager =
        webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context));
    start(manager, [promise](T value) { promise->set_value(std::move(value)); });
  });
  if (answer.wait_for(kAnswerLimit) != std::future_status::ready) {
    std::fprintf(stderr, "[CWebCookieStore::Await] the engine did not answer\n");
    return fallback;
  }
  return answer.get();
}

// A heap completion the engine's callbacks take over.
template <typename T>
gpointer Hold(std::function<void(T)> done) {
  return new std::function<void(T)>(std::move(done));
}

template <typename T>
void Complete(gpointer data, T value) {
  std::unique_ptr<std::function<void(T)>> done(static_cast<std::function<void(T)>*>(data));
  (*done)(std::move(value));
}

SCookie FromSoup(SoupCookie* cookie) {
  SCookie made;
  made.name = soup_cookie_get_name(cookie) != nullptr ? soup_cookie_get_name(cookie) : "";
  made.value = soup_cookie_get_value(cookie) != nullptr ? soup_cookie_get_value(cookie) : "";
  made.domain = soup_cookie_get_domain(cookie) != nullptr ? soup_cookie_get_domain(cookie) : "";
  made.path = soup_cookie_get_path(cookie) != nullptr ? soup_cookie_get_path(cookie) : "/";
  made.secure = soup_cookie_get_secure(cookie) != FALSE;
  made.httpOnly = soup_cookie_get_http_only(cookie) != FALSE;
  made.hasExpires = soup_cookie_get_expires(cookie) != nullptr;
  switch (soup_cookie_get_same_site_policy(cookie)) {
    case SOUP_SAME_SITE_POLICY_NONE:
      made.sameSite = ECookieSameSite::kNoRestriction;
      break;
    case SOUP_SAME_SITE_POLICY_LAX:
      made.sameSite = ECookieSameSite::kLax;
      break;
    case SOUP_SAME_SITE_POLICY_STRICT:
      made.sameSite = ECookieSameSite::kStrict;
      break;
  }
  return made;
}

SoupCookie* ToSoup(const SCookie& cookie, const std::string& host, int maxAge = -1) {
  const std::string domain = cookie.domain.empty() ? host : cookie.domain;
  SoupCookie* made = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), domain.c_str(),
                                     cookie.path.empty() ? "/" : cookie.path.c_str(), maxAge);
  soup_cookie_set_secure(made, cookie.secure ? TRUE : FALSE);
  soup_cookie_set_http_only(made, cookie.httpOnly ? TRUE : FALSE);
  return made;
}

std::string HostOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) {
    return std::string();
  }
  const std::string scheme = g_uri_get_scheme(uri) != nullptr ? g_uri_get_scheme(uri) : "";
  std::string host = g_uri_get_host(uri) != nullptr ? g_uri_get_host(uri) : "";
  g_uri_unref(uri);
  return scheme == "http" || scheme == "https" ? host : std::string();
}

// The cookies the engine would send to the URL.
void CookiesFor(WebKitCookieManager* manager, const std::string& url,
                std::function<void(std::vector<SoupCookie*>)> done) {
  webkit_cookie_manager_get_cookies(
      manager, url.c_str(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
        std::vector<SoupCookie*> cookies;
        for (GList* item = list; item != nullptr; item = item->next) {
          cookies.push_back(static_cast<SoupCookie*>(item->data));
        }
        g_list_free(list);
        Complete<std::vector<SoupCookie*>>(data, std::move(cookies));
      },
      Hold<std::vector<SoupCookie*>>(std::move(done)));
}

// Gathers the cookies of the URLs one after another, each cookie once.
void CollectSites(WebKitCookieManager* manager, std::vector<std::string> urls, std::vector<SCookie> found,
                  std::function<void(std::vector<SCookie>)> done) {
  if (urls.empty()) {
    done(std::move(found));
    return;
  }
  const std::string url = urls.back();
  urls.pop_back();
  CookiesFor(
      manager, url,
      [manager, urls = std::move(urls), found = std::move(found), done](std::vector<SoupCookie*> cookies) mutable {
        for (SoupCookie* cookie : cookies) {
          SCookie made = FromSoup(cookie);
          soup_cookie_free(cookie);
          const bool known = std::any_of(found.begin(), found.end(), [&](const SCookie& other) {
            return other.name == made.name && other.domain == made.domain && other.path == made.path;
          });
          if (!known) {
            found.push_back(std::move(made));
          }
        }
        CollectSites(manager, std::move(urls), std::move(found), std::move(done));
      });
}

// Deletes the cookies one after another, then completes.
void DeleteAll(WebKitCookieManager* manager, std::vector<SoupCookie*> cookies, std::function<void(bool)> done) {
  if (cookies.empty()) {
    done(true);
    return;
  }
  SoupCookie* first = cookies.front();
  cookies.erase(cookies.begin());
  struct SRest {
    WebKitCookieManager* manager;
    std::vector<SoupCookie*> cookies;
    std::function<void(bool)> done;
  };
  auto* rest = new SRest{manager, std::move(cookies), std::move(done)};
  webkit_cookie_manager_delete_cookie(
      manager, first, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
        std::unique_ptr<SRest> held(static_cast<SRest*>(data));
        DeleteAll(held->manager, std::move(held->cookies), std::move(held->done));
      },
      rest);
  soup_cookie_free(first);
}

}  // namespace

void CWebCookieStore::KeepSessionCookies() {
  for (const SCookie& cookie : All()) {
    if (!cookie.hasExpires) {
      AddFor(cookie.domain, cookie, SOUP_COOKIE_MAX_AGE_ONE_YEAR);
    }
  }
}

bool CWebCookieStore::Add(const std::string& url, const SCookie& cookie) {
  const std::string host = HostOf(url);
  if (host.empty() || cookie.name.empty()) {
    return false;
  }
  return AddFor(host, cookie, -1);
}

bool CWebCookieStore::AddFor(const std::string& host, const SCookie& cookie, int maxAge) {
  return Await<bool>(false, [cookie, host, maxAge](WebKitCookieManager* manager, std::function<void(bool)> done) {
    SoupCookie* made = ToSoup(cookie, host, maxAge);
    webkit_cookie_manager_add_cookie(
        manager, made, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          const bool added =
              webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr) != FALSE;
          Complete<bool>(data, added);
        },
        Hold<bool>(std::move(done)));
    soup_cookie_free(made);
  });
}

bool CWebCookieStore::Delete(const std::string& url, const std::string& name) {
  if (HostOf(url).empty()) {
    return false;
  }
  return Await<bool>(false, [url, name](WebKitCookieManager* manager, std::function<void(bool)> done) {
    CookiesFor(manager, url, [manager, name, done](std::vector<SoupCookie*> cookies) {
      std::vector<SoupCookie*> chosen;
      for (SoupCookie* cookie : cookies) {
        if (name.empty() || name == soup_cookie_get_name(cookie)) {
          chosen.push_back(cookie);
        } else {
          soup_cookie_free(cookie);
        }
      }
      DeleteAll(manager, std::move(chosen), done);
    });
  });
}

bool CWebCookieStore::DeleteCookie(const SCookie& cookie) {
  return Await<bool>(false, [cookie](WebKitCookieManager* manager, std::function<void(bool)> done) {
    DeleteAll(manager, {ToSoup(cookie, cookie.domain)}, done);
  });
}

std::vector<SCookie> CWebCookieStore::For(const std::string& url) {
  if (HostOf(url).empty()) {
    return {};
  }
  return Await<std::vector<SCookie>>(
      {}, [url](WebKitCookieManager* manager, std::function<void(std::vector<SCookie>)> done) {
        CollectSites(manager, {url}, {}, std::move(done));
      });
}

std::vector<SCookie> CWebCookieStore::All() {
  // The engine lists the sites that keep cookies; each site's cookies are
  // those its http and https root would be sent.
  return Await<std::vector<SCookie>>({}, [](WebKitCookieManager*, std::function<void(std::vector<SCookie>)> done) {
    WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(CWebEngineContext::Get());
    webkit_website_data_manager_fetch(
        data, WEBKIT_WEBSITE_DATA_COOKIES, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer held) {
          GList* sites = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
          std::vector<std::string> urls;
          for (GList* item = sites; item != nullptr; item = item->next) {
            const std::string name = webkit_website_data_get_name(static_cast<WebKitWebsiteData*>(item->data));
            urls.push_back("https://" + name + "/");
            urls.push_back("http://" + name + "/");
          }
          g_list_free_full(sites, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
          auto* manager = webkit_website_data_manager_get_cookie_manager(WEBKIT_WEBSITE_DATA_MANAGER(source));
          std::unique_ptr<std::function<void(std::vector<SCookie>)>> finish(
              static_cast<std::function<void(std::vector<SCookie>)>*>(held));
          CollectSites(manager, std::move(urls), {}, std::move(*finish));
        },
        Hold<std::vector<SCookie>>(std::move(done)));
  });
}

}  // namespace platform::browser
