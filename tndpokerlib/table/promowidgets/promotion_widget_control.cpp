#include "tndpokerlib/table/promowidgets/promotion_widget_control.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonDown = 513;

}  // namespace

CTndPromotionWidgetControl::CTndPromotionWidgetControl() {
  m_hubGeneration = TndPokerServiceContainerGeneration();
  TndQueryPokerService(kPromotionsHelperServiceGuid, &m_hub);
}

CTndPromotionWidgetControl::~CTndPromotionWidgetControl() = default;

IPromotionsHelperService* CTndPromotionWidgetControl::Hub() const {
  // A released container took its hub with it.
  return m_hubGeneration == TndPokerServiceContainerGeneration() ? m_hub : nullptr;
}

bool CTndPromotionWidgetControl::Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(container);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  Bind(m_stage);
  return true;
}

void CTndPromotionWidgetControl::Bind(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_records.Bind(stage, [&](SRecord& record) {
    record.button = TndViewFindOnStageShared(stage, m_name);
    record.image = TndViewFindOnStageShared(stage, m_name + "Image");
    record.indicator = TndViewFindOnStageShared(stage, m_name + "HighlightIndicator");
    if (record.button) {
      // Definitions carry no touch flag: the button takes clicks.
      record.button->SetTouchable(true);
      const CTndVariant& tag = record.button->GetTag();
      TndViewReadColor(TndRecord::MemberPointer(tag, "colorNormalState"), m_normalColor);
      TndViewReadColor(TndRecord::MemberPointer(tag, "colorSelectedState"), m_selectedColor);
    }
    return true;
  });
}

void CTndPromotionWidgetControl::SetSelected(bool selected, bool force) {
  if (selected == m_selected && !force) return;
  m_selected = selected;
  SRecord* record = m_records.Current();
  if (record == nullptr) return;
  if (record->image) {
    record->image->SetColor(selected ? m_selectedColor : m_normalColor);
  } else if (record->button) {
    record->button->SetSelected(selected);
  }
}

void CTndPromotionWidgetControl::SetIndicatorVisible(bool visible) {
  SRecord* record = m_records.Current();
  if (record != nullptr && record->indicator) record->indicator->SetVisible(visible);
}

void CTndPromotionWidgetControl::ShowIndicatorForActivatedItems() {
  if (IPromotionsHelperService* hub = Hub()) SetIndicatorVisible(hub->HasActivatedItems());
}

bool CTndPromotionWidgetControl::Show(bool show) {
  if (m_stage == nullptr || m_records.Current() == nullptr || show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    Bind(m_stage);
    ShowIndicatorForActivatedItems();
  } else {
    SetSelected(false, true);
  }
  if (m_records.Current()->button) m_records.Current()->button->SetVisible(show);
  m_shown = show;
  return true;
}

void CTndPromotionWidgetControl::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_records.Current() == nullptr || !m_records.Current()->button) return;
  const CTndStageLock lock(m_stage);
  m_records.Current()->button->SetVisible(false);
}

void CTndPromotionWidgetControl::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  Bind(stage);
  if (!m_selected) ShowIndicatorForActivatedItems();
  SetSelected(m_selected, true);
  if (m_records.Current()->button) m_records.Current()->button->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndPromotionWidgetControl::GetRootObject() {
  SRecord* record = m_records.Current();
  return record != nullptr ? record->button : nullptr;
}

int32_t CTndPromotionWidgetControl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SRecord* record = m_records.Current();
  if (!m_shown || record == nullptr) return -1;
  // Display changes go under the stage lock like everywhere else.
  const CTndStageLock lock(m_stage);
  if (id == kButtonDown) {
    if (sender == nullptr || sender != record->button.get()) return -1;
    SetIndicatorVisible(false);
    if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
      stage->PostMessage(VRM_TNDPOKERLIB_PROMOTION_WIDGET_ACTION, CTndVariant());
    }
    return 0;
  }
  switch (id) {
    case VRM_TNDPOKERLIB_PROMOTIONS_VIEW_SHOWN_LOCAL:
      SetSelected(true, false);
      break;
    case VRM_TNDPOKERLIB_PROMOTIONS_VIEW_HIDDEN_LOCAL:
      SetSelected(false, false);
      break;
    case VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED:
      if (sender == nullptr) Show(false);
      break;
    case VRM_TNDPOKERLIB_PROMOTION_ITEM_ACTIVATED:
      if (sender == nullptr && !m_selected) SetIndicatorVisible(true);
      break;
    case VRM_TNDPOKERLIB_PROMOTION_ITEM_DEACTIVATED:
      if (sender == nullptr) SetIndicatorVisible(false);
      break;
    default:
      break;
  }
  return -1;
}

}  // namespace tndpokerlib
