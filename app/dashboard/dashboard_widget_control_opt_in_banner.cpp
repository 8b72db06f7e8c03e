#include "app/dashboard/dashboard_widget_control_opt_in_banner.h"

#include "app/dashboard/dashboard_widget_provider_opt_in_banner.h"
#include "app/dashboard/idashboard_widget_provider.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"

namespace {

void ReadLangId(const CTndVariant& data, const char* key, TTndString<char>& id) {
  const CTndVariant* value = TndRecord::MemberPointer(&data, key);
  if (value == nullptr) return;
  id = value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

}  // namespace

CDashboardWidgetControlOptInBanner::CDashboardWidgetControlOptInBanner() {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) m_localizer = boss->GetLocalizer(nullptr);
}

bool CDashboardWidgetControlOptInBanner::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  ReadLangId(data, "langIdOptInsAvailablePluralText", m_langIdPlural);
  ReadLangId(data, "langIdOptInsAvailableSingularText", m_langIdSingular);
  void* found = nullptr;
  if (Provider() == nullptr || !Provider()->QueryInterface(kDashboardWidgetProviderOptInBannerInterfaceId, &found))
    return false;
  m_optIns = static_cast<IDashboardWidgetProviderOptInBanner*>(found);
  return true;
}

void CDashboardWidgetControlOptInBanner::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  static_cast<SOptInLayout&>(layout).available =
      dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextOptInsAvailable"));
}

void CDashboardWidgetControlOptInBanner::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SOptInLayout*>(CurrentLayout());
  if (layout == nullptr || layout->available == nullptr || m_optIns == nullptr || m_localizer == nullptr) return;
  const int64_t count = m_optIns->GetOptInCount();
  if (count <= 1) {
    layout->available->SetText(m_localizer->GetText(m_langIdSingular, true));
    return;
  }
  layout->available->SetText(
      TTndString<char>::FormatIndexedArgs(m_localizer->GetText(m_langIdPlural, true).c_str(),
                                          TTndString<char>::Format("%lld", static_cast<long long>(count)).c_str()));
}

int32_t CDashboardWidgetControlOptInBanner::OnClick() {
  if (GetClickMessageId() < 1) return -1;
  CTndVariant payload;
  TTndString<char> item;
  if (m_optIns != nullptr && m_optIns->GetFirstItemId(item)) payload.SetKey("showProviderItem", CTndVariant(item));
  PostClickMessage(GetClickMessageId(), payload);
  return 0;
}
