#include "tndpokerlib/data/common_db_app_config_table.h"

#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"

namespace tndpokerlib {

namespace {

// Parses a JSON object; false, with `record` untouched, when the text is none.
bool ParseObject(const TTndString<char>& text, CTndObject& record) {
  if (text.empty()) return false;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
    return parser.Parse(record);
  } catch (const std::exception&) {
    return false;
  }
}

// The language is formatted into an address, so only a language code's shape passes.
bool IsLanguageCode(const TTndString<char>& text) {
  if (text.empty() || text.size() > 32) return false;
  for (const char c : text) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

CTndCommonDBAppConfigTable::CTndCommonDBAppConfigTable(ITndPokerAppDB* store, const STndDataStoreContext& context)
    : m_store(store), m_context(context) {}

CTndCommonDBAppConfigTable::~CTndCommonDBAppConfigTable() {
  std::shared_ptr<CTndHttpListener2> client;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  client.swap(m_linksClient);
}

bool CTndCommonDBAppConfigTable::Update(const TTndString<char>& text) {
  CTndObject parsed;
  if (!ParseObject(text, parsed) || parsed.GetEntries().empty()) return false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_configuration.GetEntries().swap(parsed.GetEntries());
    for (const auto& [key, value] : m_defaults.GetEntries())
      if (value != nullptr) m_configuration.Insert(key, *value);
    m_defaults.GetEntries().clear();
  }
  RequestLinksConfiguration();
  if (m_changeMessageId > 0 && m_context.poster != nullptr)
    m_context.poster->PostToAllWindows(static_cast<uint32_t>(m_changeMessageId), CTndVariant());
  return true;
}

void CTndCommonDBAppConfigTable::RequestLinksConfiguration() {
  CTndVariant base;
  if (!GetValue("linksconfig", base) || m_context.httpPool == nullptr) return;
  std::shared_ptr<CTndHttpListener2> client = m_context.httpPool->GetListener();
  if (client == nullptr) return;
  client->SetCompletedCallback(
      [this](CTndHttpListener2* done, int32_t status) { OnHttpOperationCompleted(done, status); });
  client->SetFailedCallback([this](CTndHttpListener2* failed, int32_t, int32_t) { OnHttpOperationFailed(failed); });
  const TTndString<char> address = TTndString<char>::Format(
      "%s/%s.json", base.GetType() == CTndVariant::TYPE_STRING ? base.GetStringRef().c_str() : "",
      LinksLanguage().c_str());
  std::shared_ptr<CTndHttpListener2> previous;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    previous.swap(m_linksClient);
    m_linksClient = client;
  }
  client->GetWithQuery(address, nullptr);
}

bool CTndCommonDBAppConfigTable::GetValue(const TTndString<char>& key, CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_configuration.Get(key, out);
}

bool CTndCommonDBAppConfigTable::GetValuePtr(const TTndString<char>& key, CTndVariant** out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_configuration.GetPtr(key, out);
}

bool CTndCommonDBAppConfigTable::GetLink(const TTndString<char>& key, CTndVariant& out) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_links.Get(key, out) || m_configuration.Get(key, out);
}

bool CTndCommonDBAppConfigTable::IsAnySeatSngEnabled() {
  static const TTndString<char> kAnySeatTypes[] = {"2seat", "5seat"};
  for (const TTndString<char>& name : kAnySeatTypes)
    if (IsSngGameTypeEnabled(name)) return true;
  return false;
}

bool CTndCommonDBAppConfigTable::IsSngGameTypeEnabled(const TTndString<char>& name) {
  CTndVariant disabled;
  if (!GetValue("disabledsnggametypes", disabled) || disabled.GetType() != CTndVariant::TYPE_VECTOR) return true;
  for (const TndVariantPtr& element : disabled.GetVector())
    if (element != nullptr && element->GetType() == CTndVariant::TYPE_STRING && element->GetStringRef() == name)
      return false;
  return true;
}

bool CTndCommonDBAppConfigTable::IsLumoraEnabled() {
  CTndVariant disabled;
  return !GetValue("lumoradisabled", disabled) || !disabled.ToBool();
}

bool CTndCommonDBAppConfigTable::SetValue(const TTndString<char>& key, const CTndVariant& value) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_configuration.Set(key, value);
}

bool CTndCommonDBAppConfigTable::SetDefaults(const CTndVariant& object) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_defaults.GetEntries().clear();
  if (object.GetType() != CTndVariant::TYPE_MAP) return true;
  for (const auto& [key, value] : object.GetMap()) {
    if (value == nullptr) continue;
    m_defaults.Insert(key, *value);
    m_configuration.Insert(key, *value);
  }
  return true;
}

bool CTndCommonDBAppConfigTable::IsLinksRequestPendingForTests() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_linksClient != nullptr;
}

void CTndCommonDBAppConfigTable::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus) {
  CTndObject links;
  const bool parsed = httpStatus == 200 && ParseObject(client->GetResponseBody(), links);
  std::shared_ptr<CTndHttpListener2> released;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_linksClient.get() != client) return;
  released.swap(m_linksClient);
  if (parsed) m_links.GetEntries().swap(links.GetEntries());
}

void CTndCommonDBAppConfigTable::OnHttpOperationFailed(CTndHttpListener2* client) {
  std::shared_ptr<CTndHttpListener2> released;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_linksClient.get() == client) released.swap(m_linksClient);
}

TTndString<char> CTndCommonDBAppConfigTable::LinksLanguage() {
  auto* settings = FindTable<ITndCommonDBUserSettingsTable>(m_store, kUserSettingsTableGuid);
  CTndVariant language;
  if (settings != nullptr && settings->GetValue("language", language) &&
      language.GetType() == CTndVariant::TYPE_STRING && IsLanguageCode(language.GetStringRef()))
    return language.GetStringRef();
  const TTndString<char> application =
      m_context.applicationLanguage ? m_context.applicationLanguage() : TTndString<char>();
  return IsLanguageCode(application) ? application : TTndString<char>();
}

void CTndCommonDBAppConfigTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, [this](const CTndVariant& data) {
    if (data.HasKey("language")) RequestLinksConfiguration();
  });
}

}  // namespace tndpokerlib
