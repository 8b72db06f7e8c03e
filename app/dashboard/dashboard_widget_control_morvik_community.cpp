#include "app/dashboard/dashboard_widget_control_morvik_community.h"

#include "foundation/record_members.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_manager_accessors.h"

bool CDashboardWidgetControlMorvikCommunity::LoadDefinition(const CTndVariant& data) {
  if (!CDashboardViewWidgetControlBase::LoadDefinition(data)) return false;
  if (const CTndVariant* link = TndRecord::MemberPointer(&data, "linkId"))
    m_linkId = link->GetType() == CTndVariant::TYPE_STRING ? link->GetStringRef() : TTndString<char>();
  return true;
}

void CDashboardWidgetControlMorvikCommunity::OnLayoutCreated(libvint::IStage*, int32_t, SLayout& layout) {
  if (!layout.root) return;
  if (!m_linkId.empty()) {
    CTndVariant tag;
    tag.DeepCopyFrom(layout.root->GetTag());
    if (tag.GetType() != CTndVariant::TYPE_MAP) tag = CTndVariant(TndVariantMap{});
    tag.SetKey("linkId", CTndVariant(m_linkId));
    layout.root->SetTag(tag);
    layout.root->SetTouchable(true);
  }
  if (std::shared_ptr<libvint::CEventListener> listener = tndpokerlib::TndGetPokerManagerEventListener())
    layout.root->AddEventListener(listener);
}

void CDashboardWidgetControlMorvikCommunity::RefreshContent() {
  CDashboardViewWidgetControlBase::RefreshContent();
  if (libvint::CDisplayObject* root = CurrentRoot(); root != nullptr && !m_linkId.empty()) root->SetTouchable(true);
}
