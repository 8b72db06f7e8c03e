#include "app/dashboard/dashboard_widget_provider_base.h"

#include <cctype>
#include <string>
#include <utility>

#include "app/common/app_message_ids.h"
#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/ipoker_token_data.h"

namespace {

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

CDashboardWidgetProviderBase::CDashboardWidgetProviderBase(STndDashboardContext context)
    : m_context(std::move(context)) {}

bool CDashboardWidgetProviderBase::QueryInterface(const char* interfaceId, void** out) {
  if (interfaceId == nullptr || std::string(interfaceId) != kDashboardWidgetProviderInterfaceId) return false;
  *out = static_cast<ITndPokerDashboardViewServiceWidgetProvider*>(this);
  return true;
}

int32_t CDashboardWidgetProviderBase::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }

const CTndVariant& CDashboardWidgetProviderBase::GetWidgetControlData() {
  static const CTndVariant kEmpty{};
  return m_initialised ? m_widgetControlData : kEmpty;
}

bool CDashboardWidgetProviderBase::Init(int32_t id, const CTndVariant* entry) {
  if (entry == nullptr || id <= 0) return false;
  m_id = id;
  const CTndVariant* widgetType = TndRecord::MemberPointer(*entry, "widgetType");
  const CTndVariant* tileArea = TndRecord::MemberPointer(*entry, "tileArea");
  if (widgetType == nullptr || tileArea == nullptr) return false;
  m_widgetType = widgetType->ToInt32();
  m_tileArea = tileArea->ToInt32();
  if (const CTndVariant* priority = TndRecord::MemberPointer(*entry, "priority")) m_priority = priority->ToInt32();
  if (const CTndVariant* monetary = TndRecord::MemberPointer(*entry, "monetaryOnly"))
    m_monetaryOnly = monetary->ToBool();
  if (const CTndVariant* nonMonetary = TndRecord::MemberPointer(*entry, "nonMonetaryOnly")) {
    m_nonMonetaryOnly = nonMonetary->ToBool();
  }
  if (m_nonMonetaryOnly) m_monetaryOnly = false;
  if (const CTndVariant* ready = TndRecord::MemberPointer(*entry, "readyOnStart")) m_readyOnStart = ready->ToBool();
  if (const CTndVariant* data = TndRecord::MemberPointer(*entry, "widgetControlData")) m_widgetControlData = *data;
  if (const CTndVariant* records = TndRecord::MemberPointer(*entry, "maxRecords")) m_maxRecords = records->ToInt32();
  const CTndVariant* excluded = TndRecord::MemberPointer(*entry, "excludeJurisdictions");
  if (excluded != nullptr && excluded->GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& name : excluded->GetVector()) {
      if (name && name->GetType() == CTndVariant::TYPE_STRING) m_excludeJurisdictions.push_back(name);
    }
  }
  m_availabilityFilter = TndRecord::MemberPointer(*entry, "availabilityFilter");
  if (!LoadSpecificConfig(*entry)) return false;
  m_initialised = true;
  return true;
}

bool CDashboardWidgetProviderBase::LoadSpecificConfig(const CTndVariant&) { return true; }

bool CDashboardWidgetProviderBase::Start() {
  if (!m_initialised || m_active) return false;
  if (m_availabilityFilter != nullptr && m_context.evaluateFilters &&
      !m_context.evaluateFilters(*m_availabilityFilter)) {
    return false;
  }
  if (IsJurisdictionExcluded()) return false;
  if (!OnStart()) return false;
  if (m_readyOnStart) NotifyReady();
  m_active = true;
  return true;
}

bool CDashboardWidgetProviderBase::Stop() {
  if (!m_initialised || !m_active) return false;
  OnStop();
  m_active = false;
  return true;
}

bool CDashboardWidgetProviderBase::IsJurisdictionExcluded() const {
  if (m_excludeJurisdictions.empty()) return false;
  const auto* session =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerTokenData>(Store(), tndpokerlib::kPokerTokenDataTableGuid);
  if (session == nullptr) return false;
  const std::string jurisdiction = session->GetJurisdiction();
  for (const TndVariantPtr& name : m_excludeJurisdictions) {
    if (EqualsIgnoringCase(name->GetStringRef(), jurisdiction)) return true;
  }
  return false;
}

void CDashboardWidgetProviderBase::NotifyReady() { Post(GM_TNDPOKER_DASHBOARD_PROVIDER_READY); }

void CDashboardWidgetProviderBase::NotifyDataChanged() { Post(GM_TNDPOKER_DASHBOARD_WIDGET_DATA_CHANGED); }

void CDashboardWidgetProviderBase::Post(uint32_t messageId) {
  if (m_context.poster == nullptr) return;
  CTndVariant payload;
  payload.SetKey("id", m_id);
  m_context.poster->PostToMainWindow(messageId, payload);
}
