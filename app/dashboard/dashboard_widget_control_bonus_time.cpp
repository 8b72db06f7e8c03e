#include "app/dashboard/dashboard_widget_control_bonus_time.h"

#include "app/dashboard/dashboard_widget_provider_bonus_time.h"
#include "app/dashboard/dashboard_widget_textures.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

bool CDashboardWidgetControlBonusTime::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardWidgetControlPromotionsBase::LoadDefinition(data)) return false;
  m_bonusTime = QueryProvider<IDashboardWidgetProviderBonusTime>(kDashboardWidgetProviderBonusTimeInterfaceId);
  return m_bonusTime != nullptr;
}

void CDashboardWidgetControlBonusTime::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  static_cast<SBonusTimeLayout&>(layout).title =
      dynamic_cast<libvint::CTextField*>(FindUnder(layout, "TextPromoTitle"));
}

void CDashboardWidgetControlBonusTime::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  auto* layout = static_cast<SBonusTimeLayout*>(CurrentLayout());
  if (layout == nullptr || layout->title == nullptr || m_bonusTime == nullptr) return;
  layout->title->SetLangIdText(
      TTndString<char>::Format("promo.bonustime.title.%s", m_bonusTime->GetVariantKey().c_str()));
}

const CTndVariant* CDashboardWidgetControlBonusTime::TexturesToLoad() {
  if (m_bonusTime == nullptr) return nullptr;
  return TndDashboardTexturesFor(DefinitionTextures(), m_bonusTime->GetVariantKey());
}

int32_t CDashboardWidgetControlBonusTime::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (id == tndpokerlib::VRM_TNDPOKERLIB_BONUS_TIME_PROMO_UPDATED && IsShown() && CurrentLayout() != nullptr) {
    tndpokerlib::CTndStageLock lock(Stage());
    RefreshContent();
  }
  return CDashboardWidgetControlPromotionsBase::OnMessage(sender, id, data);
}
