#include "app/dashboard/dashboard_view_helper_service.h"

#include <utility>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "app/dashboard/dashboard_widget_provider_base.h"
#include "app/dashboard/dashboard_widget_provider_factory.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/net/inet_message_poster.h"

CTndPokerDashboardViewHelperService::CTndPokerDashboardViewHelperService(STndDashboardContext context)
    : m_context(std::move(context)) {
  if (m_context.findService) {
    m_promotionsHub = dynamic_cast<tndpokerlib::IPromotionsHelperService*>(
        m_context.findService(tndpokerlib::kPromotionsHelperServiceGuid));
  }
  m_userSettings = tndpokerlib::FindTable<tndpokerlib::ITndCommonDBUserSettingsTable>(
      m_context.store ? m_context.store() : nullptr, tndpokerlib::kUserSettingsTableGuid);
}

CTndPokerDashboardViewHelperService::~CTndPokerDashboardViewHelperService() {
  Stop();
  m_providers.clear();
}

bool CTndPokerDashboardViewHelperService::Init(const CTndVariant& configuration) {
  if (m_initialised) return false;
  const CTndVariant* section = TndRecord::MemberPointer(configuration, "dashboardViewService");
  if (section == nullptr || section->GetType() != CTndVariant::TYPE_MAP) return false;
  if (TndRecord::MemberPointer(*section, "widgetProviders") == nullptr) return false;
  m_section = *section;
  m_startSpecialConditions = TndRecord::MemberPointer(m_section, "startSpecialConditions");
  const CTndVariant* entries = TndRecord::MemberPointer(m_section, "widgetProviders");
  if (entries->GetType() == CTndVariant::TYPE_VECTOR) {
    int32_t next = 1;
    for (const TndVariantPtr& entry : entries->GetVector()) {
      std::unique_ptr<CDashboardWidgetProviderBase> provider = CreateProvider(next, entry.get());
      if (provider) m_providers.emplace(next++, std::move(provider));
    }
  }
  m_initialised = true;
  return true;
}

std::unique_ptr<CDashboardWidgetProviderBase> CTndPokerDashboardViewHelperService::CreateProvider(
    int32_t id, const CTndVariant* entry) {
  return TndCreateDashboardWidgetProvider(id, entry, m_context);
}

void CTndPokerDashboardViewHelperService::Shutdown() {
  Stop();
  m_initialised = false;
  m_providers.clear();
}

bool CTndPokerDashboardViewHelperService::Start() {
  if (!m_initialised || m_started) return false;
  const std::lock_guard lock(m_mutex);
  m_started = true;
  const int32_t code = EvaluateStartConditions();
  if (code > 0) Post(GM_TNDPOKER_DASHBOARD_START_CONDITION_MET, CTndVariant(code));
  const bool monetaryMarket = m_promotionsHub == nullptr || m_promotionsHub->IsMonetary(TTndString<char>());
  for (const auto& [id, provider] : m_providers) {
    if (!IsEligible(*provider, monetaryMarket)) continue;
    if (provider->Start() && !provider->IsReady()) m_pending.insert(id);
  }
  if (m_pending.empty()) Post(GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED, CTndVariant());
  return true;
}

bool CTndPokerDashboardViewHelperService::IsEligible(CDashboardWidgetProviderBase& provider,
                                                     bool monetaryMarket) const {
  if (provider.IsMonetaryOnly()) return monetaryMarket;
  if (provider.IsNonMonetaryOnly()) return !monetaryMarket;
  return true;
}

bool CTndPokerDashboardViewHelperService::Stop() {
  if (!m_started) return false;
  for (const auto& [id, provider] : m_providers) provider->Stop();
  m_started = false;
  const std::lock_guard lock(m_mutex);
  m_pending.clear();
  return true;
}

int32_t CTndPokerDashboardViewHelperService::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant& data) {
  if (!m_initialised) return -1;
  if (m_started && id == GM_TNDPOKER_DASHBOARD_PROVIDER_READY) OnProviderReady(data);
  for (const auto& [providerId, provider] : m_providers) {
    if (provider->OnMessage(sender, id, data) == 0) return 0;
  }
  return -1;
}

void CTndPokerDashboardViewHelperService::OnProviderReady(const CTndVariant& data) {
  const CTndVariant* value = TndRecord::MemberPointer(data, "id");
  if (value == nullptr || !value->IsNumber() || value->GetType() == CTndVariant::TYPE_FLOAT ||
      value->GetType() == CTndVariant::TYPE_DOUBLE) {
    return;
  }
  const int64_t id = value->ToInt64();
  if (id <= 0 || id > INT32_MAX) return;
  const std::lock_guard lock(m_mutex);
  if (m_pending.erase(static_cast<int32_t>(id)) == 1 && m_pending.empty()) {
    Post(GM_TNDPOKER_DASHBOARD_WIDGETS_UPDATED, CTndVariant());
  }
}

ITndPokerDashboardViewServiceWidgetProvider* CTndPokerDashboardViewHelperService::GetWidgetProviderForTileArea(
    int32_t tileArea) {
  ITndPokerDashboardViewServiceWidgetProvider* best = nullptr;
  uint64_t bestKey = 0;
  for (const auto& [id, provider] : m_providers) {
    if (provider->GetTileArea() != tileArea || !provider->IsReady() || !provider->IsVisible()) continue;
    // Unsigned on purpose: a negative priority ranks after every other.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(provider->GetPriority())) << 32) |
                         static_cast<uint32_t>(provider->GetId());
    if (best == nullptr || key < bestKey) {
      best = provider.get();
      bestKey = key;
    }
  }
  return best;
}

bool CTndPokerDashboardViewHelperService::QueryWidgetProviderInterface(const char* interfaceId, void** out) {
  for (const auto& [id, provider] : m_providers) {
    if (provider->QueryInterface(interfaceId, out)) return true;
  }
  return false;
}

void CTndPokerDashboardViewHelperService::OnDashboardViewShown() {
  for (const auto& [id, provider] : m_providers) provider->OnDashboardViewShown();
}

int32_t CTndPokerDashboardViewHelperService::EvaluateStartConditions() {
  if (m_startSpecialConditions == nullptr || m_startSpecialConditions->GetType() != CTndVariant::TYPE_VECTOR) {
    return -1;
  }
  for (const TndVariantPtr& condition : m_startSpecialConditions->GetVector()) {
    if (!condition) continue;
    const CTndVariant* type = TndRecord::MemberPointer(*condition, "type");
    if (type == nullptr || type->ToInt32() != 1) continue;
    const CTndVariant* key = TndRecord::MemberPointer(*condition, "settingsKey");
    if (key == nullptr || key->GetType() != CTndVariant::TYPE_STRING || key->GetStringRef().empty() ||
        m_userSettings == nullptr) {
      continue;
    }
    CTndVariant stored;
    const uint64_t count = m_userSettings->GetValue(key->GetStringRef().c_str(), stored) ? stored.ToUInt64() : 0;
    // The counter stays at its largest value rather than wrap to 0.
    const uint64_t counted = count == UINT64_MAX ? count : count + 1;
    CTndVariant value;
    value.SetUInt64(counted);
    m_userSettings->SetValue(key->GetStringRef().c_str(), value);
    const CTndVariant* minimum = TndRecord::MemberPointer(*condition, "minNumberToActivate");
    if (minimum == nullptr || counted < minimum->ToUInt64()) continue;
    const CTndVariant launch = m_context.launchParameters ? m_context.launchParameters() : CTndVariant();
    if (TndRecord::MemberPointer(launch, "targetLobbyPage") == nullptr) return 1;
    const CTndVariant* code = TndRecord::MemberPointer(*condition, "targetLobbyPageURLParameterExistenceReturnType");
    return code != nullptr ? code->ToInt32() : 2;
  }
  return -1;
}

void CTndPokerDashboardViewHelperService::Post(uint32_t id, const CTndVariant& data) {
  if (m_context.poster != nullptr) m_context.poster->PostToMainWindow(id, data);
}
