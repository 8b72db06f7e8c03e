#include "tndpokerlib/services/poker_jurisdiction_service.h"

#include <exception>
#include <utility>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/ihttp_listener_pool_service.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/guarded_work.h"

namespace tndpokerlib {

namespace {

using TndRecord::Elements;
using TndRecord::IsArray;
using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;
using TndRecord::Text;

constexpr const char* kLogScope = "CTndPokerJurisdictionService";
constexpr const char* kJsonHeader = "Content-Type: application/json";
constexpr size_t kMinimumApiUrlLength = 10;

std::vector<TTndString<char>> TextsOf(const CTndVariant& array) {
  std::vector<TTndString<char>> texts;
  for (const TndVariantPtr& element : Elements(array))
    if (element && element->GetType() == CTndVariant::TYPE_STRING) texts.push_back(element->GetStringRef());
  return texts;
}

bool IsFloating(const CTndVariant& value) {
  return value.GetType() == CTndVariant::TYPE_FLOAT || value.GetType() == CTndVariant::TYPE_DOUBLE;
}

// Message ids and minutes from configuration: numbers, truth values and
// decimal texts, 0 for anything else.
int32_t ReadInt32(const CTndVariant& value) { return TndRecord::IsConvertible(value) ? value.ToInt32() : 0; }

// 109103's data: any integer type, float, double, bool or decimal text.
int64_t ReadRequestId(const CTndVariant& value) {
  const CTndVariant& plain = TndRecord::Resolved(value);
  return TndRecord::IsConvertible(plain) ? plain.ToInt64() : 0;
}

}  // namespace

std::shared_ptr<CTndVariant> CTndPokerJurisdictionService::ReadRealityCheckReply(const TTndString<char>& body) {
  CTndObject reply;
  try {
    tnddefparser::CTndDefinitionParser2 parser(body.c_str(), static_cast<int>(body.size()));
    parser.Parse(reply);
  } catch (const std::exception&) {
    // What was read before the fault stays.
  }
  TTndString<char> status;
  if (!reply.GetString("status", status) || status != "ok") return nullptr;
  auto stored = std::make_shared<CTndVariant>();
  stored->SetMap(reply.GetEntries());
  return stored;
}

CTndPokerJurisdictionService::CTndPokerJurisdictionService(const STndTableServicesContext& context,
                                                           std::function<int32_t()> uiViewType)
    : m_context(context), m_uiViewType(std::move(uiViewType)) {}

CTndPokerJurisdictionService::~CTndPokerJurisdictionService() {
  m_gate.Close();
  m_periodicTimer.Stop();
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  for (auto& entry : m_requests)
    if (entry.second.client) entry.second.client->Abort();
  m_requests.clear();
}

ITndPokerTokenData* CTndPokerJurisdictionService::Token() const {
  if (!m_hasTokenTable || !m_context.store) return nullptr;
  return FindTable<ITndPokerTokenData>(m_context.store(), kPokerTokenDataTableGuid);
}

TTndString<char> CTndPokerJurisdictionService::TokenJurisdiction() const {
  ITndPokerTokenData* token = Token();
  return token ? token->GetJurisdiction() : TTndString<char>();
}

TTndString<char> CTndPokerJurisdictionService::GetJurisdiction() const {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  return m_jurisdiction;
}

bool CTndPokerJurisdictionService::Init(const CTndVariant& configuration) {
  ITndPokerAppDB* store = m_context.store ? m_context.store() : nullptr;
  if (FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid) == nullptr) return false;
  m_hasTokenTable = true;
  auto* config = FindTable<ITndCommonDBAppConfigTable>(store, kAppConfigTableGuid);
  CTndVariant value;
  if (config && config->GetValue("pokercapi", value)) m_apiBaseUrl = Text(value);
  if (m_apiBaseUrl.size() < kMinimumApiUrlLength) return false;
  if (m_apiBaseUrl.back() != '/') m_apiBaseUrl += "/";
  if (m_context.findService)
    m_pool = dynamic_cast<IHttpListenerPoolService*>(m_context.findService(kHttpListenerPoolServiceGuid));
  if (m_pool == nullptr) return false;

  const CTndVariant& section = Member(configuration, kSectionKey);
  if (IsMap(section)) {
    m_buyInCheckJurisdictions = TextsOf(Member(section, "mandatoryRealityCheckBeforeBuyIn"));
    if (IsMap(Member(section, "periodicRealityCheckRequest")))
      m_periodicRules = Member(section, "periodicRealityCheckRequest");
    bool barDisabled = false;
    if (config) {
      if (config->GetValue("disableComplianceBar", value)) barDisabled = value.ToBool();
      if (config->GetValue("appForceConstantJurisdiction", value)) {
        m_forcedJurisdiction = Text(value);
        m_jurisdictionForced = m_forcedJurisdiction.size() == 2;
      }
      if (!barDisabled && config->GetValue("showComplianceBarOnTableMultipleWindows", value))
        m_complianceBarOnTables = value.ToBool();
    }
    if (!barDisabled) {
      const CTndVariant& required = Member(section, "complianceBarRequiredJurisdiction");
      if (IsArray(required) && required.Count() > 0) m_complianceBarJurisdictions = TextsOf(required);
      const CTndVariant& ratio = Member(section, "complianceBarHeightRatio");
      if (IsFloating(ratio)) {
        m_heightRatios[0] = m_heightRatios[1] = ratio.ToFloat();
      } else if (IsArray(ratio) && ratio.Count() > 0) {
        const CTndVariant& first = TndRecord::Element(ratio, 0);
        m_heightRatios[0] = first.ToFloat();
        m_heightRatios[1] = ratio.Count() > 1 ? TndRecord::Element(ratio, 1).ToFloat() : first.ToFloat();
      }
    }
  }
  m_requestUrl = m_apiBaseUrl + kRequestPath;
  return true;
}

bool CTndPokerJurisdictionService::Listed(const std::vector<TTndString<char>>& list,
                                          const TTndString<char>& jurisdiction) const {
  for (const TTndString<char>& entry : list)
    if (entry == jurisdiction) return true;
  return false;
}

bool CTndPokerJurisdictionService::Start() {
  m_started = true;
  if (m_active && m_tokenJurisdictionKnown) return false;
  const TTndString<char> tokenJurisdiction = TokenJurisdiction();
  m_tokenJurisdictionKnown = !tokenJurisdiction.empty();
  const TTndString<char> jurisdiction = m_jurisdictionForced ? m_forcedJurisdiction : tokenJurisdiction;
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    m_jurisdiction = jurisdiction;
  }
  if (!jurisdiction.empty() && !m_active) {
    m_buyInCheckRequired = Listed(m_buyInCheckJurisdictions, jurisdiction);
    if (Listed(m_complianceBarJurisdictions, jurisdiction)) {
      m_complianceBarActive = true;
      Post(VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED);
    }
    m_periodicConfigured = false;
    if (const CTndVariant* rule = MemberPointer(m_periodicRules, jurisdiction.c_str())) {
      m_periodicConfigured = true;
      if (const CTndVariant* interval = MemberPointer(*rule, "interval")) m_periodicInterval = ReadInt32(*interval);
      const int32_t viewType = m_uiViewType ? m_uiViewType() : 0;
      for (const TndVariantPtr& element : Elements(Member(*rule, "disabledInUIViewTypes")))
        if (element && ReadInt32(*element) == viewType) m_periodicConfigured = false;
      const CTndVariant& messages = Member(*rule, "messages");
      if (const CTndVariant* success = MemberPointer(messages, "success"))
        m_periodicSuccessMessage = static_cast<uint32_t>(ReadInt32(*success));
      if (const CTndVariant* error = MemberPointer(messages, "error"))
        m_periodicErrorMessage = static_cast<uint32_t>(ReadInt32(*error));
    }
  }
  if (m_periodicConfigured && m_tokenJurisdictionKnown && !m_periodicTimer.IsArmed()) ArmPeriodicCheck();
  m_active = !jurisdiction.empty();
  if (!m_active) return false;
  Post(VRM_TNDPOKERLIB_JURISDICTION_CONFIG_UPDATED);
  return true;
}

void CTndPokerJurisdictionService::ArmPeriodicCheck() {
  // A repeating call without end: each check arms the next one.
  const int64_t intervalMs = static_cast<int64_t>(m_periodicInterval.load()) * 60000;
  if (intervalMs <= 0) return;
  m_periodicTimer.Arm(m_context.juggler ? m_context.juggler() : nullptr, intervalMs, [this] {
    TndRunGuarded(kLogScope, "PeriodicCheck", [&] { RequestRealityCheck(true); });
    ArmPeriodicCheck();
  });
}

bool CTndPokerJurisdictionService::Stop() {
  m_started = false;
  m_periodicTimer.Stop();
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    for (auto& entry : m_requests)
      if (entry.second.client) entry.second.client->Abort();
    m_requests.clear();
  }
  m_tokenJurisdictionKnown = !TokenJurisdiction().empty();
  if (m_jurisdictionForced) return false;
  ResetRules();
  return true;
}

void CTndPokerJurisdictionService::ResetRules() {
  if (m_complianceBarActive.exchange(false)) Post(VRM_TNDPOKERLIB_COMPLIANCE_BAR_UPDATED);
  {
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    m_jurisdiction.clear();
  }
  m_checkAvailable = true;
  m_periodicInterval = 30;
  m_periodicSuccessMessage = VRM_TNDPOKERLIB_SHOW_REALITY_CHECK_NL_PERIODIC;
  m_periodicErrorMessage = VRM_TNDPOKERLIB_REALITY_CHECK_NL_PERIODIC_2;
  m_buyInCheckRequired = false;
  m_periodicConfigured = false;
  m_heightRatios[0] = 0.1f;
  m_heightRatios[1] = 0.1f;
  m_active = false;
}

void CTndPokerJurisdictionService::Shutdown() {
  Stop();
  m_apiBaseUrl.clear();
  m_requestUrl.clear();
  m_buyInCheckJurisdictions.clear();
  m_pool = nullptr;
  m_hasTokenTable = false;
}

int64_t CTndPokerJurisdictionService::RequestRealityCheck(bool periodic) {
  if (m_pool == nullptr || m_requestUrl.empty()) return 0;
  std::shared_ptr<CTndHttpListener2> client = m_pool->GetListener();
  if (!client) return 0;
  ITndPokerTokenData* token = Token();
  CTndObject body;
  body.SetString("playerid", token ? token->GetPlayerId() : TTndString<char>());
  body.SetString("tandutoken", token ? token->GetSessionToken() : TTndString<char>());
  client->SetCompletedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnHttpOperationCompleted", [&] { OnHttpOperationCompleted(done, status); });
  });
  client->SetFailedCallback([gate = m_gate.State(), this](CTndHttpListener2* done, int32_t code, int32_t status) {
    const CTndCallbackGate::CPass pass(gate);
    if (pass) TndRunGuarded(kLogScope, "OnHttpOperationFailed", [&] { OnHttpOperationFailed(done, code, status); });
  });
  // Held across the POST so that an answer that comes at once finds its request.
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  const int64_t id = static_cast<int64_t>(client->NewRequestId());
  if (!client->Post(m_requestUrl, TndObjectToJson(body), {kJsonHeader})) return 0;
  m_requests[id] = SRealityCheckRequest{nullptr, client, periodic};
  return id;
}

void CTndPokerJurisdictionService::OnHttpOperationCompleted(CTndHttpListener2* client, int32_t httpStatus) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  const int64_t id = static_cast<int64_t>(client->GetRequestId());
  auto found = m_requests.find(id);
  if (found == m_requests.end()) return;
  SRealityCheckRequest& request = found->second;
  bool failed = true;
  if (httpStatus == 200) {
    if (std::shared_ptr<CTndVariant> reply = ReadRealityCheckReply(client->GetResponseBody())) {
      request.reply = std::move(reply);
      failed = false;
      Post(request.periodic ? m_periodicSuccessMessage.load() : VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_READY,
           RequestIdValue(id));
    }
  }
  request.client.reset();
  if (!failed) return;
  m_checkAvailable = false;
  libvint::TndEngineLog(TTndString<char>::Format("[%s::OnHttpOperationCompleted] reality check %lld failed, status %d",
                                                 kLogScope, static_cast<long long>(id), httpStatus));
  if (request.periodic) {
    m_requests.erase(found);
    Post(m_periodicErrorMessage, RequestIdValue(id));
    return;
  }
  Post(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, RequestIdValue(id));
}

void CTndPokerJurisdictionService::OnHttpOperationFailed(CTndHttpListener2* client, int32_t transferCode,
                                                         int32_t /*httpStatus*/) {
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  const int64_t id = static_cast<int64_t>(client->GetRequestId());
  auto found = m_requests.find(id);
  if (found == m_requests.end()) return;
  if (transferCode == CTndHttpListener2::kTransferAborted) {
    m_requests.erase(found);
    return;
  }
  m_checkAvailable = false;
  libvint::TndEngineLog(TTndString<char>::Format("[%s::OnHttpOperationFailed] reality check %lld failed, error %d",
                                                 kLogScope, static_cast<long long>(id), transferCode));
  found->second.client.reset();
  if (found->second.periodic) {
    m_requests.erase(found);
    Post(m_periodicErrorMessage, RequestIdValue(id));
    return;
  }
  Post(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ERROR, RequestIdValue(id));
}

int32_t CTndPokerJurisdictionService::OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) {
  if (id != VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_CANCEL || !m_active) return -1;
  const int64_t requestId = ReadRequestId(data);
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto found = m_requests.find(requestId);
  if (found == m_requests.end()) return -1;
  if (found->second.client) found->second.client->Abort();
  m_requests.erase(found);
  return -1;
}

int32_t CTndPokerJurisdictionService::GetBuyInRealityCheckState(int64_t requestId) {
  if (!m_buyInCheckRequired) return 0;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  if (requestId > 0) {
    auto found = m_requests.find(requestId);
    if (found != m_requests.end() && found->second.reply) return 0;
  }
  if (!m_checkAvailable) return -1;
  return 1;
}

int64_t CTndPokerJurisdictionService::RequestBuyInRealityCheck() {
  return m_buyInCheckRequired ? RequestRealityCheck(false) : 0;
}

std::shared_ptr<CTndVariant> CTndPokerJurisdictionService::GetRealityCheckResult(int64_t requestId) {
  if (!m_buyInCheckRequired && !m_periodicConfigured) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto found = m_requests.find(requestId);
  return found == m_requests.end() ? nullptr : found->second.reply;
}

bool CTndPokerJurisdictionService::AcknowledgeRealityCheck(int64_t requestId) {
  if (!m_buyInCheckRequired && !m_periodicConfigured) return false;
  std::lock_guard<std::recursive_mutex> lock(*m_mutex);
  auto found = m_requests.find(requestId);
  if (found == m_requests.end()) return false;
  Post(VRM_TNDPOKERLIB_REALITY_CHECK_BEFORE_BUYIN_ACKNOWLEDGED, RequestIdValue(requestId));
  if (found->second.periodic) m_requests.erase(found);
  return true;
}

float CTndPokerJurisdictionService::GetComplianceBarHeightRatio(int32_t index) {
  if (!m_complianceBarActive) return 0.0f;
  if (index == 1) return m_heightRatios[0];
  if (index == 2) return m_heightRatios[1];
  return 0.0f;
}

CTndVariant CTndPokerJurisdictionService::RequestIdValue(int64_t id) {
  CTndVariant value;
  value.SetInt64(id);
  return value;
}

void CTndPokerJurisdictionService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster) m_context.poster->PostToAllWindows(id, data);
}

}  // namespace tndpokerlib
