#include "tndpokerlib/data/common_db_user_settings_table.h"

#include <exception>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/record_members.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/data/data_store_routes.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace tndpokerlib {

namespace {

CTndVariant ParseReply(const TTndString<char>& text) {
  CTndObject reply;
  if (!text.empty()) {
    try {
      tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
      parser.Parse(reply);
    } catch (const std::exception&) {
      return CTndVariant(TndVariantMap{});
    }
  }
  return CTndVariant(reply.GetEntries());
}

using TndRecord::Member;
using TndRecord::Text;

}  // namespace

CTndCommonDBUserSettingsTable::CTndCommonDBUserSettingsTable(ITndPokerAppDB* store, const STndDataStoreContext& context)
    : CTndSettingsTableBase(context, SOptions{kUserSettingsTableGuid, true, true}),
      m_store(store),
      m_httpPool(context.httpPool) {}

CTndCommonDBUserSettingsTable::~CTndCommonDBUserSettingsTable() {
  std::shared_ptr<CTndHttpListener2> getClient;
  std::shared_ptr<CTndHttpListener2> setClient;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  getClient.swap(m_getClient);
  setClient.swap(m_setClient);
}

void CTndCommonDBUserSettingsTable::Save(const CTndVariant& argument) {
  CTndSettingsTableBase::Save(argument);
  if (!m_syncEnabled || m_httpPool == nullptr) return;
  std::shared_ptr<CTndHttpListener2> client = NewClient();
  if (client == nullptr) return;
  TTndString<char> body;
  TTndString<char> address;
  std::shared_ptr<CTndHttpListener2> previous;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CTndObject request(&m_requestParams.GetEntries());
    request.Set("settings", m_values);
    body = TndObjectToJson(request);
    address = m_address + "/setsettings";
    previous.swap(m_setClient);
    m_setClient = client;
  }
  client->Post(address, body, TndContentTypeJsonHeaders);
}

bool CTndCommonDBUserSettingsTable::StartServerSync() {
  m_syncEnabled = false;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!BuildRequestParams()) return false;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(m_store, kAppConfigTableGuid);
  CTndVariant getToken;
  if (config == nullptr || !config->GetValue("gettoken", getToken)) return false;
  const TTndString<char> login = Text(getToken);
  const size_t cut = login.find("/gettoken");
  m_address = cut == TTndString<char>::npos ? login : TTndString<char>(login.substr(0, cut));
  m_syncEnabled = true;
  return RequestServerSettings();
}

bool CTndCommonDBUserSettingsTable::IsServerRequestPendingForTests() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_getClient != nullptr || m_setClient != nullptr;
}

bool CTndCommonDBUserSettingsTable::GetValue(const TTndString<char>& key, CTndVariant& value) {
  return CTndSettingsTableBase::GetValue(key.c_str(), value);
}

void CTndCommonDBUserSettingsTable::SetValue(const TTndString<char>& key, const CTndVariant& value) {
  CTndSettingsTableBase::SetValue(key.c_str(), value);
}

void CTndCommonDBUserSettingsTable::SetValues(const CTndVariant& values) {
  CTndSettingsTableBase::SetValues(values, false);
}

bool CTndCommonDBUserSettingsTable::RequestServerSettings() {
  if (!m_syncEnabled || m_httpPool == nullptr) return false;
  std::shared_ptr<CTndHttpListener2> client = NewClient();
  if (client == nullptr) return false;
  TTndString<char> body;
  TTndString<char> address;
  std::shared_ptr<CTndHttpListener2> previous;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    body = TndObjectToJson(m_requestParams);
    address = m_address + "/getsettings";
    previous.swap(m_getClient);
    m_getClient = client;
  }
  return client->Post(address, body, TndContentTypeJsonHeaders);
}

bool CTndCommonDBUserSettingsTable::BuildRequestParams() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_synchronized = false;
  m_requestParams.GetEntries().clear();
  if (m_session == nullptr) m_session = FindTable<ITndPokerTokenData>(m_store, kPokerTokenDataTableGuid);
  if (m_session == nullptr) return false;
  const TTndString<char> playerId = m_session->GetPlayerId();
  const TTndString<char> token = m_session->GetSessionToken();
  if (playerId.empty() || token.empty()) return false;
  m_requestParams.SetString("playerid", playerId);
  m_requestParams.SetString("tandutoken", token);
  return true;
}

std::shared_ptr<CTndHttpListener2> CTndCommonDBUserSettingsTable::NewClient() {
  std::shared_ptr<CTndHttpListener2> client = m_httpPool->GetListener();
  if (client == nullptr) return nullptr;
  client->SetCompletedCallback(
      [this](CTndHttpListener2* done, int32_t status) { OnHttpOperationCompleted(done, status); });
  client->SetFailedCallback([this](CTndHttpListener2* failed, int32_t, int32_t) { OnHttpOperationFailed(failed); });
  return client;
}

void CTndCommonDBUserSettingsTable::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus) {
  bool isGet = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    isGet = client == m_getClient.get();
  }
  if (httpStatus == 200 && isGet) {
    const CTndVariant reply = ParseReply(client->GetResponseBody());
    const TTndString<char> status = Text(Member(reply, "status"));
    if (status == "ok" && reply.HasKey("settings")) MergeServerSettings(Member(reply, "settings"));
    if (status == "error" && Text(Member(reply, "errorcode")) == "INVALID_TOKEN") BuildRequestParams();
  }
  ReleaseClient(client);
}

void CTndCommonDBUserSettingsTable::OnHttpOperationFailed(CTndHttpListener2* client) { ReleaseClient(client); }

void CTndCommonDBUserSettingsTable::MergeServerSettings(const CTndVariant& settings) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const bool isObject = settings.GetType() == CTndVariant::TYPE_MAP;
  if (isObject) {
    MergeObject(settings.GetMap(), *m_values.GetMapPtr());
    WriteFile();
  }
  TndUpdateUserTimeZone();
  if (!m_synchronized) {
    OnServerSettingsFirstMerged();
    m_synchronized = true;
  }
  if (isObject) Announce(m_values);
}

void CTndCommonDBUserSettingsTable::ReleaseClient(CTndHttpListener2* client) {
  std::shared_ptr<CTndHttpListener2> released;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_getClient.get() == client) released.swap(m_getClient);
  if (m_setClient.get() == client) released.swap(m_setClient);
}

void CTndCommonDBUserSettingsTable::DeclareRoutes(CTndDataStoreRoutes& routes, ITndPokerAppDB&) {
  routes.OnNumberedMessage(VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, [this](const CTndVariant&) { StartServerSync(); });
}

}  // namespace tndpokerlib
