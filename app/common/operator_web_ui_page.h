#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "app/common/login_ticket_bridge.h"
#include "browser/poker_web_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"

// The web page of an operator web view (display-object type
// "operatorwebview"): a poker web view whose pages may also keep data
// protected for this user. They call the page functions "protectData"(text)
// and "unprotectData"(text), answered through the bridge with the protected
// Base64 text, or the text again, or false when it cannot be done (a text
// made under another key or changed answers false, never other text).
// Only the main frame of a page whose origin the view loaded reaches them,
// as every page function. The key is the per-user key file under "cache:".
// It also tracks the main frame's current URL, forwards client messages to
// the page's handler (the definition's "jsCallbackFuncNameHandleMessage")
// and clears the session's cookies. Owned by a std::shared_ptr (the
// creator makes it); main thread for the browser side, any thread for the
// rest.
class COperatorWebUIPage : public tndpokerlib::CPokerWebView {
 public:
  static constexpr const char* kTypeName = "operatorwebview";
  static constexpr const char* kProtectFunction = "protectData";
  static constexpr const char* kUnprotectFunction = "unprotectData";
  // The key file's name under the "cache:" root.
  static constexpr const char* kKeyFileName = "pagedata.key";

  // The creator of "operatorwebview": a shared page with the definition
  // applied when the record is an object; null when it cannot be allocated.
  static std::shared_ptr<libvint::CDisplayObject> Create(const CTndVariant& record);
  // The real path of the key file; "" before the "cache:" root is known,
  // so that no key is ever kept in the working directory.
  static TTndString<char> KeyFilePath();

  // The web view's keys, then "jsCallbackFuncNameHandleMessage" (kept only
  // when it is a JavaScript name). The page functions are always present.
  void LoadDefinition(const CTndVariant& record) override;
  // Binds the data protection functions and the message handler in the main frame.
  void AddCustomBindings(bool isMainFrame) override;
  void OnBrowserClientLoadFinished(const char* frameId, const wchar_t* url, bool mainFrame,
                                   int32_t httpStatus) override;
  // A close asked while the browser is still on its way closes it when it
  // comes, so a view dropped during its first load leaves no browser behind;
  // a new request in between keeps it.
  void CreateBrowser() override;
  void CloseBrowser() override;
  void OnWebViewCreated(TanduRodado::CEFBrowser::ITanduCEFBrowserClient* client) override;

  // Calls the page's handler with the id and the payload as JSON text, both
  // escaped into the script, at the next pump. False without a handler name
  // or a browser.
  bool SendMessageToPage(uint32_t id, const CTndVariant& payload);
  // Deletes the cookies of every page the main frame showed since the last
  // clear (the login page's "CASTGC" among them) and forgets the current URL.
  void ClearSession();
  // The main frame's last page that loaded, "" before one did.
  TTndString<char> GetCurrentUrl();
  const TTndString<char>& GetMessageHandlerName() const { return m_messageHandlerName; }

  // The login page's mode: its main frame gets the login page functions and
  // the ticket script at each bindings, and its registration links post the
  // ticket (CTalmirLoginTicketBridge). Set before the page loads.
  void SetLoginMode(bool login);
  bool IsLoginMode() const { return m_loginMode.load(); }
  bool OnBeforeNavigateInFrame(const wchar_t* url, bool mainFrame) override;

 private:
  std::shared_ptr<CTalmirLoginTicketBridge> TicketBridge();

  std::atomic<bool> m_loginMode{false};
  std::mutex m_bridgeMutex;
  std::shared_ptr<CTalmirLoginTicketBridge> m_ticketBridge;
  TTndString<char> m_messageHandlerName;
  std::atomic<bool> m_closeOnArrival{false};
  std::mutex m_sessionMutex;
  TTndString<char> m_currentUrl;
  std::set<TTndString<char>> m_visitedUrls;
};
