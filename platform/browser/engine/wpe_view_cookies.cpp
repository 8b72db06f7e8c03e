#include <libsoup/soup.h>
#include <wpe/webkit.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/browser/engine/web_engine_context.h"
#include "platform/browser/engine/wpe_view.h"

// The Set-Cookie lines of the main response. The engine keeps them from the
// responses it hands on, but it stores what they set before it asks about
// the response: the cookies of the navigation's URL are read as it goes and
// again while its response waits, and those that came or changed in between
// are the ones the response set, in the store's own Set-Cookie form.
namespace platform::browser {

namespace {

// Cookies kept of navigations whose response never came (failed loads) or
// was not the main frame's are forgotten past this many.
constexpr size_t kKeptNavigations = 16;

struct SCookieRead {
  std::weak_ptr<CWpeView> view;
  std::function<void(CWpeView&, std::optional<std::vector<std::string>>)> done;
};

}  // namespace

void CWpeView::ReadCookies(const std::string& url, TCookiesRead done) {
  WebKitWebContext* context = CWebEngineContext::Get();
  if (context == nullptr) {
    done(*this, std::nullopt);
    return;
  }
  WebKitCookieManager* manager =
      webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context));
  webkit_cookie_manager_get_cookies(
      manager, url.c_str(), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<SCookieRead> read(static_cast<SCookieRead*>(data));
        GError* error = nullptr;
        GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
        std::optional<std::vector<std::string>> cookies;
        if (error == nullptr) {
          cookies.emplace();
          for (GList* item = list; item != nullptr; item = item->next) {
            gchar* header = soup_cookie_to_set_cookie_header(static_cast<SoupCookie*>(item->data));
            cookies->emplace_back(header != nullptr ? header : "");
            g_free(header);
          }
        }
        g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        g_clear_error(&error);
        const auto view = read->view.lock();
        if (view && view->m_view != nullptr) {
          read->done(*view, std::move(cookies));
        }
      },
      new SCookieRead{weak_from_this(), std::move(done)});
}

bool CWpeView::OnResponseDecision(WebKitPolicyDecision* decision) {
  WebKitURIRequest* request = webkit_response_policy_decision_get_request(WEBKIT_RESPONSE_POLICY_DECISION(decision));
  const gchar* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  const auto before = m_cookiesBefore.find(uri != nullptr ? uri : "");
  if (before == m_cookiesBefore.end()) {
    return FALSE;
  }
  const std::string url = before->first;
  std::vector<std::string> known = std::move(before->second);
  m_cookiesBefore.erase(before);
  const uint64_t number = m_nextDecision++;
  m_decisions[number] = WEBKIT_POLICY_DECISION(g_object_ref(decision));
  ReadCookies(url,
              [number, url, known = std::move(known)](CWpeView& view, std::optional<std::vector<std::string>> after) {
                if (after) {
                  std::vector<std::string> set;
                  for (std::string& cookie : *after) {
                    if (std::find(known.begin(), known.end(), cookie) == known.end()) {
                      set.push_back(std::move(cookie));
                    }
                  }
                  KeepCookies(view.m_responseCookies, url, std::move(set));
                }
                view.SettleResponse(number);
              });
  return TRUE;
}

void CWpeView::KeepCookies(std::map<std::string, std::vector<std::string>>& kept, const std::string& url,
                           std::vector<std::string> cookies) {
  if (kept.size() >= kKeptNavigations) {
    kept.clear();
  }
  kept[url] = std::move(cookies);
}

void CWpeView::SettleNavigation(uint64_t number, bool allow) {
  const auto found = m_decisions.find(number);
  if (found == m_decisions.end()) {
    return;
  }
  allow ? webkit_policy_decision_use(found->second) : webkit_policy_decision_ignore(found->second);
  g_object_unref(found->second);
  m_decisions.erase(found);
}

void CWpeView::SettleResponse(uint64_t number) {
  const auto found = m_decisions.find(number);
  if (found == m_decisions.end()) {
    return;
  }
  // The engine's own answer: shown, downloaded or dropped by its kind.
  const auto decide = WEBKIT_WEB_VIEW_GET_CLASS(m_view)->decide_policy;
  if (decide == nullptr || decide(m_view, found->second, WEBKIT_POLICY_DECISION_TYPE_RESPONSE) == FALSE) {
    webkit_policy_decision_use(found->second);
  }
  g_object_unref(found->second);
  m_decisions.erase(found);
}

}  // namespace platform::browser
