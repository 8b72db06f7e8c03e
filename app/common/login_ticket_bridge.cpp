#include "app/common/login_ticket_bridge.h"

#include <cstring>
#include <utility>

#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_response_builder.h"
#include "browser/poker_web_view.h"
#include "libvint/core/application.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using TanduRodado::CEFBrowser::CTanduCEFResponseBuilder;
using TanduRodado::CEFBrowser::ITanduCEFBrowserClient;

// One page function: its first argument as text goes to the bridge, which
// the handler holds weakly (a call after the page went does nothing).
class CTicketFunction : public TanduRodado::CEFBrowser::ICallbackHandler {
 public:
  using TMember = void (CTalmirLoginTicketBridge::*)(const TTndString<char>&);

  CTicketFunction(std::weak_ptr<CTalmirLoginTicketBridge> bridge, TMember member)
      : m_bridge(std::move(bridge)), m_member(member) {}

  void Invoke(CTanduCEFResponseBuilder& builder) override {
    TTndString<char> argument;
    builder.GetStringArgument(0, argument);
    if (const auto bridge = m_bridge.lock()) ((*bridge).*m_member)(argument);
  }
  void* GetTarget() override { return m_bridge.lock().get(); }

 private:
  std::weak_ptr<CTalmirLoginTicketBridge> m_bridge;
  TMember m_member;
};

}  // namespace

CTalmirLoginTicketBridge::CTalmirLoginTicketBridge(SHost host) : m_host(std::move(host)) {}

void CTalmirLoginTicketBridge::Bind(ITanduCEFBrowserClient* client) {
  if (client == nullptr) return;
  const std::weak_ptr<CTalmirLoginTicketBridge> self = weak_from_this();
  client->RegisterCallback("Login_Trigger", new CTicketFunction(self, &CTalmirLoginTicketBridge::OnLoginTrigger));
  client->ExecuteJavaScript("window.openUrlInSystemBrowser = engine.call.bind(null, 'openUrlInSystemBrowser');");
  client->RegisterCallback("openUrlInSystemBrowser",
                           new CTicketFunction(self, &CTalmirLoginTicketBridge::OpenInSystemBrowser));
  client->ExecuteJavaScript("var zuzorEdeveLoginWithTicket = engine.call.bind(null, 'zuzorEdeveLoginWithTicket');");
  client->RegisterCallback("zuzorEdeveLoginWithTicket",
                           new CTicketFunction(self, &CTalmirLoginTicketBridge::OnLoginTrigger));
  client->ExecuteJavaScript(kTicketScript);
}

void CTalmirLoginTicketBridge::OnLoginTrigger(const TTndString<char>& ticket) {
  {
    const std::lock_guard lock(m_mutex);
    if (ticket.empty() || ticket == m_lastTicket) return;
  }
  Post(ticket, true);
}

void CTalmirLoginTicketBridge::Post(const TTndString<char>& ticket, bool readCookie) {
  {
    const std::lock_guard lock(m_mutex);
    m_lastTicket = ticket;
  }
  libvint::TndEngineLog("[CTalmirLoginTicketBridge::Post] The login page gave a ticket");
  if (m_host.postTicket) m_host.postTicket(ticket);
  ITanduCEFBrowserClient* client = readCookie && m_host.client ? m_host.client() : nullptr;
  TTndString<char> cookie;
  if (client != nullptr && client->GetCookie(kCookieName, cookie) && !cookie.empty() && m_host.postCookie) {
    m_host.postCookie(cookie);
  }
  if (m_host.hide) m_host.hide();
}

void CTalmirLoginTicketBridge::OpenInSystemBrowser(const TTndString<char>& url) {
  if (url.empty() || !m_host.openUrl) return;
  if (!m_host.openUrl(url))
    libvint::TndEngineLog("[CTalmirLoginTicketBridge::OpenInSystemBrowser] The address was refused");
}

bool CTalmirLoginTicketBridge::OnNavigate(const TTndString<char>& url, bool mainFrame) {
  if (url.compare(0, std::strlen(kRegistrationPrefix), kRegistrationPrefix) != 0) return false;
  if (!mainFrame) {
    // A frame of another site inside the page could log the player in with
    // a ticket of its own.
    libvint::TndEngineLog("[CTalmirLoginTicketBridge::OnNavigate] A registration link of a sub-frame was refused");
    return true;
  }
  Post(url.substr(std::strlen(kRegistrationPrefix)), false);
  return true;
}

void CTalmirLoginTicketBridge::Forget() {
  const std::lock_guard lock(m_mutex);
  m_lastTicket.clear();
}

CTalmirLoginTicketBridge::SHost TalmirLoginPageHost(const std::weak_ptr<tndpokerlib::CPokerWebView>& page,
                                                    std::function<ITanduCEFBrowserClient*()> client) {
  CTalmirLoginTicketBridge::SHost host;
  host.postTicket = [page](const TTndString<char>& ticket) {
    if (const auto held = page.lock())
      held->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TICKET, CTndVariant(ticket));
  };
  host.postCookie = [](const TTndString<char>& cookie) {
    if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) {
      boss->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_COOKIE, CTndVariant(cookie));
    }
  };
  host.hide = [page] {
    const auto held = page.lock();
    if (!held) return;
    const tndpokerlib::CTndStageLock lock(held->GetStage());
    held->SetVisible(false);
    held->SetEnabled(false);
  };
  host.openUrl = [](const TTndString<char>& url) {
    libvint::CApp* app = libvint::CApp::GetCurrent();
    return app != nullptr && app->OpenURL(url);
  };
  host.client = std::move(client);
  return host;
}
