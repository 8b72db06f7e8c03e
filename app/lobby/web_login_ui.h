#pragma once

#include <memory>

#include "app/common/login_ticket_bridge.h"
#include "browser/poker_web_view.h"

// The web login page (display-object type "webloginui"): a web view that
// loads the configuration's "loginpage" with the client id, gives the page
// the login page functions and the ticket script, takes the registration
// links of its main frame and posts the ticket (109000, itself as sender)
// and the "CASTGC" cookie (109006), then hides and disables itself. It
// shares its ticket handling with the operator web view's login mode
// (CTalmirLoginTicketBridge). A definition's "url" replaces the configured
// page. Made by its creator, held by its parent; browser callbacks on the
// thread that pumps the browser.
class CWebLoginUI : public tndpokerlib::CPokerWebView {
 public:
  static constexpr const char* kTypeName = "webloginui";

  // The creator: a shared view with the definition applied when the record
  // is an object; null when it cannot be allocated.
  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);

  CWebLoginUI();

  void AddCustomBindings(bool isMainFrame) override;
  // Registration links only: other addresses load as they are.
  bool OnBeforeNavigate(const wchar_t* url) override;
  bool OnBeforeNavigateInFrame(const wchar_t* url, bool mainFrame) override;
  // The configured login page with the client id; "" without one.
  static TTndString<char> ConfiguredUrl();

 private:
  std::shared_ptr<CTalmirLoginTicketBridge> Bridge();

  std::mutex m_bridgeMutex;
  std::shared_ptr<CTalmirLoginTicketBridge> m_bridge;
};
