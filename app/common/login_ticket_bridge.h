#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "foundation/string.h"

namespace TanduRodado::CEFBrowser {
class ITanduCEFBrowserClient;
}

namespace tndpokerlib {
class CPokerWebView;
}

// What a login page gives the client: the page functions "Login_Trigger",
// "openUrlInSystemBrowser" and "zuzorEdeveLoginWithTicket", the script that
// hands over the ticket of the page's "clientTicket" element, the
// registration links "zuzoredeve://registration?tgt=" of the main frame, the
// guard against posting the same ticket twice in a row and the "CASTGC"
// cookie read once a ticket is out. The operator web view in its login mode
// and the web login page share it, so the two pages cannot drift apart.
// Held by shared pointer by its page; its page functions hold it weakly.
// Called on the thread that pumps the browser. Tickets and the cookie are
// never logged.
//   auto bridge = std::make_shared<CTalmirLoginTicketBridge>(host);
//   bridge->Bind(client);                       // at each main frame's bindings
//   if (bridge->OnNavigate(url, mainFrame)) ...  // cancel the navigation
class CTalmirLoginTicketBridge : public std::enable_shared_from_this<CTalmirLoginTicketBridge> {
 public:
  static constexpr const char* kRegistrationPrefix = "zuzoredeve://registration?tgt=";
  static constexpr const char* kCookieName = "CASTGC";
  static constexpr const char* kTicketScript =
      "var ticketElement = document.getElementById('clientTicket'); if (ticketElement && "
      "ticketElement.textContent) { engine.call('Login_Trigger', ticketElement.textContent); }";

  struct SHost {
    // 109000 with the ticket, the page as sender.
    std::function<void(const TTndString<char>& ticket)> postTicket;
    // 109006 with the cookie's value, to every window.
    std::function<void(const TTndString<char>& cookie)> postCookie;
    // Hides and disables the page once a ticket is out.
    std::function<void()> hide;
    // The system browser (http and https only).
    std::function<bool(const TTndString<char>& url)> openUrl;
    std::function<TanduRodado::CEFBrowser::ITanduCEFBrowserClient*()> client;
  };

  explicit CTalmirLoginTicketBridge(SHost host);

  // Binds the page functions and runs the ticket script; main frame only.
  void Bind(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client);
  // A ticket from a page function: posted unless empty or the last one.
  void OnLoginTrigger(const TTndString<char>& ticket);
  void OpenInSystemBrowser(const TTndString<char>& url);
  // True for a registration link (the navigation is cancelled); its ticket
  // is posted only when the main frame navigates, never for a sub-frame's.
  bool OnNavigate(const TTndString<char>& url, bool mainFrame);
  // Forgets the last ticket (a cleared session).
  void Forget();

 private:
  void Post(const TTndString<char>& ticket, bool readCookie);

  SHost m_host;
  std::mutex m_mutex;
  TTndString<char> m_lastTicket;
};

// The host of a login page's bridge: the ticket posted by the page object
// itself (to its window, the page as sender), the cookie to every window,
// the page hidden and disabled under its stage's lock, the application's URL
// opener and the page's browser client as `client` gives it. Holds the page
// weakly.
CTalmirLoginTicketBridge::SHost TalmirLoginPageHost(
    const std::weak_ptr<tndpokerlib::CPokerWebView>& page,
    std::function<TanduRodado::CEFBrowser::ITanduCEFBrowserClient*()> client);
