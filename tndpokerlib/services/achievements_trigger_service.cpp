#include "tndpokerlib/services/achievements_trigger_service.h"

#include <cstdlib>
#include <utility>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/window.h"
#include "tndpokerlib/data/ipoker_db_missions_table.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"

namespace tndpokerlib {

using namespace TndRecord;

namespace {

// The integer rule of conditions: numbers as they are (floating ones
// truncated), truth values as 0 or 1, texts through atoi; false for others.
bool ReadConditionInt(const CTndVariant& value, int64_t& out) {
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    out = std::atoi(value.GetStringRef().c_str());
    return true;
  }
  if (!value.IsNumber() && value.GetType() != CTndVariant::TYPE_BOOL) return false;
  out = value.ToInt64();
  return true;
}

bool IsDesktop() { return libvint::CDevice::GetInstance()->GetDeviceClass() == libvint::kDeviceClassDesktop; }

}  // namespace

// Registered on table windows; forwards their messages while the service's
// rules live, and does nothing once Shutdown dropped them.
class CAchievementsTriggerService::CForwarder : public libvint::IWindowMessageCallback {
 public:
  CForwarder(std::weak_ptr<SState> state, CAchievementsTriggerService* service)
      : m_state(std::move(state)), m_service(service) {}
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    if (std::shared_ptr<SState> state = m_state.lock()) Deliver(state, m_service, sender, id, data);
    return -1;
  }

 private:
  std::weak_ptr<SState> m_state;
  CAchievementsTriggerService* m_service;
};

CAchievementsTriggerService::CAchievementsTriggerService(const STndClientServicesContext& context,
                                                         ITndPokerDBMissionsTable* missions,
                                                         ITndPokerTablesManager* tablesManager)
    : m_context(context), m_missions(missions), m_tablesManager(tablesManager) {}

CAchievementsTriggerService::~CAchievementsTriggerService() { Shutdown(); }

bool CAchievementsTriggerService::Init(const CTndVariant& configuration) {
  if (m_enabled) return false;
  const CTndVariant* section = MemberPointer(configuration, kSectionKey);
  const CTndVariant* catches = section != nullptr ? MemberPointer(*section, "messagesCatch") : nullptr;
  if (catches == nullptr || !IsMap(*catches) || catches->Count() == 0) return false;
  auto state = std::make_shared<SState>();
  const bool desktop = IsDesktop();
  for (const auto& [key, rules] : catches->GetMap()) {
    const int32_t id = std::atoi(key.c_str());
    if (id <= 0 || rules == nullptr) continue;
    for (const TndVariantPtr& entry : Elements(*rules)) {
      if (entry == nullptr || !IsMap(*entry)) continue;
      const TTndString<char> achId = TndRecord::Text(Member(*entry, "achId"));
      if (achId.empty()) continue;
      if ((desktop && Member(*entry, "mobile").ToBool()) || (!desktop && Member(*entry, "desktop").ToBool())) continue;
      auto rule = std::make_shared<Rule>();
      rule->achId = achId;
      int64_t step = 0;
      const CTndVariant& stepId = Member(*entry, "stepId");
      rule->stepId = stepId.GetType() == CTndVariant::TYPE_STRING || stepId.IsNumber()
                         ? (ReadConditionInt(stepId, step) ? static_cast<int32_t>(step) : 0)
                         : 0;
      for (const TndVariantPtr& condition : Elements(Member(*entry, "conditions")))
        rule->conditions.push_back(condition != nullptr ? CTndVariant().DeepCopyFrom(*condition) : CTndVariant());
      state->rules[id].push_back(std::move(rule));
    }
  }
  m_checkForStepExistence = Member(*section, "checkForStepExistence").ToBool();
  m_mainWindow = m_context.mainWindow ? m_context.mainWindow() : nullptr;
  m_state = std::move(state);
  m_forwarder = std::make_shared<CForwarder>(m_state, this);
  if (m_state->rules.count(static_cast<int32_t>(VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)) > 0) SubscribeServerMessages();
  m_enabled = true;
  return true;
}

void CAchievementsTriggerService::SubscribeServerMessages() {
  m_serverRoutes = TndSubscribeServerMessages(m_context.serverMessages);
  if (!m_serverRoutes) return;
  m_serverRoutes->On(nullptr, nullptr, [this](const STndRoutedServerMessage& message) {
    if (std::shared_ptr<SState> state = m_state)
      Deliver(state, this, nullptr, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, message.posted);
  });
}

bool CAchievementsTriggerService::Start() {
  if (m_enabled && m_state) m_state->active = true;
  return m_enabled;
}

bool CAchievementsTriggerService::Stop() {
  if (!m_state) return true;
  m_state->active = false;
  for (auto& [id, rules] : m_state->rules)
    for (const std::shared_ptr<Rule>& rule : rules) rule->sent = false;
  return true;
}

void CAchievementsTriggerService::Shutdown() {
  m_serverRoutes.reset();
  Stop();
  // The forwarders on other windows find no rules from now on.
  m_forwarder.reset();
  m_state.reset();
  m_enabled = false;
}

int32_t CAchievementsTriggerService::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (std::shared_ptr<SState> state = m_state) Deliver(state, this, sender, id, data);
  return -1;
}

void CAchievementsTriggerService::Deliver(const std::shared_ptr<SState>& state, CAchievementsTriggerService* service,
                                          libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!state->active) return;
  if (id == libvint::VRM_LIBVINT_GAME_READY && sender == nullptr) service->AddForwarderTo(data);
  const auto found = state->rules.find(static_cast<int32_t>(id));
  if (found == state->rules.end()) return;
  for (const std::shared_ptr<Rule>& rule : found->second) {
    if (rule->sent) continue;
    if (rule->stepId > 0 && service->m_checkForStepExistence && service->m_missions != nullptr &&
        !service->m_missions->HasPendingStep(rule->stepId))
      continue;
    if (!service->EvaluateConditions(rule->conditions, data)) continue;
    // One thread wins the flag; the others see it taken.
    if (rule->sent.exchange(true)) continue;
    if (service->m_context.sendAchTrigger) service->m_context.sendAchTrigger(rule->achId);
  }
}

void CAchievementsTriggerService::AddForwarderTo(const CTndVariant& data) {
  const int64_t moduleId = Resolved(data).ToInt64();
  libvint::CGameModulesManager* modules = m_context.gameModules ? m_context.gameModules() : nullptr;
  if (moduleId <= 0 || modules == nullptr || m_forwarder == nullptr) return;
  libvint::IWindow* window = modules->GetGameModuleWindow(moduleId);
  if (window != nullptr && window != m_mainWindow) window->AddMessageCallback(m_forwarder);
}

bool CAchievementsTriggerService::EvaluateConditions(const CTndVariant& conditions, const CTndVariant& payload) {
  std::vector<CTndVariant> list;
  for (const TndVariantPtr& condition : Elements(Resolved(conditions)))
    list.push_back(condition != nullptr ? *condition : CTndVariant());
  return EvaluateConditions(list, payload);
}

bool CAchievementsTriggerService::EvaluateConditions(const std::vector<CTndVariant>& conditions,
                                                     const CTndVariant& payload) {
  bool result = true;
  for (const CTndVariant& condition : conditions) {
    if (!IsMap(condition)) continue;
    const CTndVariant* typeValue = MemberPointer(condition, "type");
    if (typeValue == nullptr) continue;
    int64_t type = 0;
    const bool typed = ReadConditionInt(*typeValue, type);
    if (typed && type == 1) {
      const CTndVariant* key = MemberPointer(condition, "key");
      const CTndVariant* value = MemberPointer(condition, "value");
      if (key != nullptr && value != nullptr) {
        const CTndVariant* actual = MemberPointer(payload, TndRecord::Text(*key).c_str());
        if (actual != nullptr && actual->Equals(*value)) return true;
      }
      result = false;
      continue;
    }
    if (typed && type == 2) {
      const CTndVariant* minimum = MemberPointer(condition, "minOpenedTables");
      int64_t wanted = 0;
      result =
          m_tablesManager != nullptr && minimum != nullptr && ReadConditionInt(*minimum, wanted) &&
          m_tablesManager->GetOpenedTablesCount(false, false) >= static_cast<int64_t>(static_cast<uint32_t>(wanted));
      if (result) return true;
      continue;
    }
    if (result) return true;
  }
  return result;
}

}  // namespace tndpokerlib
