#include "app/common/operator_web_ui_page.h"

#include <cJSON.h>

#include <cctype>
#include <new>
#include <sstream>
#include <string>

#include "browser/callback_handler.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/tandu_cef_response_builder.h"
#include "foundation/json.h"
#include "foundation/path_resolver.h"
#include "libvint/core/engine_log.h"
#include "platform/data_protection.h"

namespace {

using TanduRodado::CEFBrowser::CTanduCEFResponseBuilder;
using TanduRodado::CEFBrowser::ITanduCEFBrowserClient;

// Pages visit few URLs; the cap keeps a page that navigates without end
// from growing the list.
constexpr size_t kMaxVisitedUrls = 64;

// The protection functions need nothing of the page, so a call that comes
// while or after the page goes cannot reach it.
class CDataProtectionHandler : public TanduRodado::CEFBrowser::ICallbackHandler {
 public:
  explicit CDataProtectionHandler(bool protect) : m_protect(protect) {}

  void Invoke(CTanduCEFResponseBuilder& builder) override {
    TTndString<char> text;
    builder.GetStringArgument(0, text);
    const std::string keyFile = COperatorWebUIPage::KeyFilePath().c_str();
    std::string result;
    const bool done = m_protect ? platform::protection::Protect(keyFile, std::string_view(text), result)
                                : platform::protection::Unprotect(keyFile, std::string_view(text), result);
    if (!done) {
      // A refused unprotect is a text of another key or a changed one; a
      // refused protect means the key file cannot be used. Never the texts.
      if (m_protect) {
        libvint::TndEngineLog("[COperatorWebUIPage::ProtectData] the per-user key file cannot be made or read");
      }
      builder.GetStream() << ",false";
      return;
    }
    builder.AppendStringResult(TTndString<char>(result));
  }
  void* GetTarget() override { return nullptr; }

 private:
  bool m_protect;
};

bool IsScriptName(const TTndString<char>& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '$') return false;
  }
  return true;
}

TTndString<char> QuotedForScript(const TTndString<char>& text) {
  std::ostringstream quoted;
  quoted << '"';
  CTanduCEFResponseBuilder::EscapeJsonString(text, quoted);
  quoted << '"';
  return quoted.str();
}

TTndString<char> PayloadJson(const CTndVariant& payload) {
  cJSON* node = TndVariantToJson(payload);
  char* printed = node == nullptr ? nullptr : cJSON_PrintUnformatted(node);
  TTndString<char> json = printed == nullptr ? "null" : printed;
  cJSON_free(printed);
  cJSON_Delete(node);
  return json;
}

}  // namespace

std::shared_ptr<libvint::CDisplayObject> COperatorWebUIPage::Create(const CTndVariant& record) {
  std::shared_ptr<COperatorWebUIPage> page;
  try {
    page = std::make_shared<COperatorWebUIPage>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (record.GetType() == CTndVariant::TYPE_MAP) page->LoadDefinition(record);
  return page;
}

TTndString<char> COperatorWebUIPage::KeyFilePath() {
  const TTndString<char>& root = CTndPathResolver::GetInstance()->GetCacheRoot();
  if (root.empty()) return "";
  return root + kKeyFileName;
}

void COperatorWebUIPage::LoadDefinition(const CTndVariant& record) {
  CPokerWebView::LoadDefinition(record);
  m_pageFunctionsPresent = true;
  CTndVariant* handler = nullptr;
  if (record.TryGet("jsCallbackFuncNameHandleMessage", &handler) && handler->GetType() == CTndVariant::TYPE_STRING &&
      IsScriptName(handler->GetStringRef())) {
    m_messageHandlerName = handler->GetStringRef();
  }
}

void COperatorWebUIPage::AddCustomBindings(bool isMainFrame) {
  ITanduCEFBrowserClient* client = GetBrowserClient();
  if (!isMainFrame || client == nullptr) return;
  if (IsLoginMode()) TicketBridge()->Bind(client);
  for (const char* name : {kProtectFunction, kUnprotectFunction}) {
    client->ExecuteJavaScript(TTndString<char>::Format("%s = engine.call.bind(null, '%s');", name, name).c_str());
    client->RegisterCallback(name, new CDataProtectionHandler(name == kProtectFunction));
  }
  if (m_messageHandlerName.empty()) return;
  // Looked up at each message, so a handler the page defines later is found.
  const char* name = m_messageHandlerName.c_str();
  client->ExecuteJavaScript(TTndString<char>::Format("engine.on(\"%s\", function () { if (typeof %s === 'function') "
                                                     "{ %s.apply(null, arguments); } });",
                                                     name, name, name)
                                .c_str());
}

void COperatorWebUIPage::OnBrowserClientLoadFinished(const char* frameId, const wchar_t* url, bool mainFrame,
                                                     int32_t httpStatus) {
  if (mainFrame && url != nullptr) {
    const TTndString<char> loaded = TndWideToUtf8(TTndString<wchar_t>(url));
    const std::lock_guard lock(m_sessionMutex);
    m_currentUrl = loaded;
    if (m_visitedUrls.size() < kMaxVisitedUrls) m_visitedUrls.insert(loaded);
  }
  CPokerWebView::OnBrowserClientLoadFinished(frameId, url, mainFrame, httpStatus);
}

void COperatorWebUIPage::CreateBrowser() {
  m_closeOnArrival.store(false);
  CPokerWebView::CreateBrowser();
}

void COperatorWebUIPage::CloseBrowser() {
  if (IsBrowserRequested() && GetBrowserClient() == nullptr) m_closeOnArrival.store(true);
  CPokerWebView::CloseBrowser();
}

void COperatorWebUIPage::OnWebViewCreated(ITanduCEFBrowserClient* client) {
  CPokerWebView::OnWebViewCreated(client);
  if (m_closeOnArrival.exchange(false)) CPokerWebView::CloseBrowser();
}

bool COperatorWebUIPage::SendMessageToPage(uint32_t id, const CTndVariant& payload) {
  if (m_messageHandlerName.empty() || GetBrowserClient() == nullptr) return false;
  // Joined rather than formatted: a payload may be longer than a format buffer.
  const TTndString<char> script = "engine._trigger(" + QuotedForScript(m_messageHandlerName) + ", " +
                                  std::to_string(id) + ", " + QuotedForScript(PayloadJson(payload)) + ");";
  PostClientTask([script](ITanduCEFBrowserClient* client) { client->ExecuteJavaScript(script.c_str()); });
  return true;
}

void COperatorWebUIPage::SetLoginMode(bool login) { m_loginMode.store(login); }

std::shared_ptr<CTalmirLoginTicketBridge> COperatorWebUIPage::TicketBridge() {
  const std::lock_guard lock(m_bridgeMutex);
  if (!m_ticketBridge) {
    const std::weak_ptr<COperatorWebUIPage> self = std::static_pointer_cast<COperatorWebUIPage>(shared_from_this());
    m_ticketBridge = std::make_shared<CTalmirLoginTicketBridge>(TalmirLoginPageHost(self, [self] {
      const auto page = self.lock();
      return page ? page->GetBrowserClient() : nullptr;
    }));
  }
  return m_ticketBridge;
}

bool COperatorWebUIPage::OnBeforeNavigateInFrame(const wchar_t* url, bool mainFrame) {
  if (IsLoginMode() && url != nullptr &&
      TicketBridge()->OnNavigate(TndWideToUtf8(TTndString<wchar_t>(url)), mainFrame)) {
    return true;
  }
  return CPokerWebView::OnBeforeNavigate(url);
}

void COperatorWebUIPage::ClearSession() {
  if (m_ticketBridge) m_ticketBridge->Forget();
  std::set<TTndString<char>> visited;
  {
    const std::lock_guard lock(m_sessionMutex);
    visited.swap(m_visitedUrls);
    m_currentUrl.clear();
  }
  visited.insert(m_url);
  ITanduCEFBrowserClient* client = GetBrowserClient();
  if (client == nullptr) return;
  for (const TTndString<char>& url : visited) client->DeleteCookies(url, "");
}

TTndString<char> COperatorWebUIPage::GetCurrentUrl() {
  const std::lock_guard lock(m_sessionMutex);
  return m_currentUrl;
}
