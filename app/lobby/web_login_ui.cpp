#include "app/lobby/web_login_ui.h"

#include <new>

#include "app/lobby/login_page_url.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/shell/poker_lib_app.h"

std::shared_ptr<libvint::CDisplayObject> CWebLoginUI::Create(const CTndVariant& record) {
  std::shared_ptr<CWebLoginUI> view;
  try {
    view = std::make_shared<CWebLoginUI>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (record.GetType() == CTndVariant::TYPE_MAP) view->LoadDefinition(record);
  return view;
}

CWebLoginUI::CWebLoginUI() {
  // The login page functions live on the bridge, which every page gets.
  m_pageFunctionsPresent = true;
  const TTndString<char> url = ConfiguredUrl();
  if (!url.empty()) LoadUrl(url);
}

TTndString<char> CWebLoginUI::ConfiguredUrl() {
  const auto container = tndpokerlib::TndGetPokerServiceContainer();
  tndpokerlib::ITndPokerAppDB* store = container ? container->GetDataStore() : nullptr;
  auto* config = store == nullptr ? nullptr
                                  : tndpokerlib::FindTable<tndpokerlib::ITndCommonDBAppConfigTable>(
                                        store, tndpokerlib::kAppConfigTableGuid);
  CTndVariant value;
  if (config == nullptr || !config->GetValue("loginpage", value) || value.GetType() != CTndVariant::TYPE_STRING) {
    return "";
  }
  auto* app = tndpokerlib::CTndPokerLibApp::GetPokerLibApp();
  return TalmirLoginUrlWithClientId(value.GetStringRef(), app == nullptr ? "" : app->GetClientId(""));
}

std::shared_ptr<CTalmirLoginTicketBridge> CWebLoginUI::Bridge() {
  const std::lock_guard lock(m_bridgeMutex);
  if (!m_bridge) {
    const std::weak_ptr<CWebLoginUI> self = std::static_pointer_cast<CWebLoginUI>(shared_from_this());
    m_bridge = std::make_shared<CTalmirLoginTicketBridge>(TalmirLoginPageHost(self, [self] {
      const auto view = self.lock();
      return view ? view->GetBrowserClient() : nullptr;
    }));
  }
  return m_bridge;
}

void CWebLoginUI::AddCustomBindings(bool isMainFrame) {
  if (isMainFrame) Bridge()->Bind(GetBrowserClient());
}

bool CWebLoginUI::OnBeforeNavigate(const wchar_t*) { return false; }

bool CWebLoginUI::OnBeforeNavigateInFrame(const wchar_t* url, bool mainFrame) {
  return url != nullptr && Bridge()->OnNavigate(TndWideToUtf8(TTndString<wchar_t>(url)), mainFrame);
}
