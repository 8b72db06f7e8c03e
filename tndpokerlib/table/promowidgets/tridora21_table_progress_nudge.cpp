#include "tndpokerlib/table/promowidgets/tridora21_table_progress_nudge.h"

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "foundation/record_members.h"
#include "tndpokerlib/table/promowidgets/tridora21_progress_bar_ctrl.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kButtonUp = 514;

}  // namespace

CTridora21TableProgressNudge::CTridora21TableProgressNudge() = default;

CTridora21TableProgressNudge::~CTridora21TableProgressNudge() = default;

bool CTridora21TableProgressNudge::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                          const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (m_stage != nullptr || !object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_stage = object->GetStage();
  m_name = object->GetName();
  const CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  object->SetVisible(false);
  const TTndString<char>& barName = TndRecord::TextOf(TndRecord::MemberPointer(object->GetTag(), "progressCtrlObjId"));
  if (!barName.empty()) {
    m_bar = std::make_shared<CTridora21ProgressBarCtrl>();
    // Without its bar the nudge still tells of the promotion.
    if (!m_bar->Create(m_stage->FindObjectByNameUnderShared(barName, object.get()), definitions)) m_bar.reset();
  }
  return true;
}

void CTridora21TableProgressNudge::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SBinding& binding) {
    binding.root = TndViewFindOnStageShared(stage, m_name);
    binding.closeButton = TndViewFindOnStageShared(stage, m_name + "ButtonClose");
    if (binding.closeButton) binding.closeButton->SetTouchable(true);
    return binding.root != nullptr;
  });
}

std::shared_ptr<libvint::IDisplayObject> CTridora21TableProgressNudge::GetRootObject() {
  return Binding() ? Binding()->root : nullptr;
}

IPromotionProviderItemTridora21* CTridora21TableProgressNudge::FindItem() {
  IPromotionsHelperService* hub = nullptr;
  if (!TndQueryPokerService(kPromotionsHelperServiceGuid, &hub)) return nullptr;
  void* found = nullptr;
  if (!hub->QueryItemInterface(kTridora21ItemInterfaceId, false, &found)) return nullptr;
  return static_cast<IPromotionProviderItemTridora21*>(found);
}

bool CTridora21TableProgressNudge::IsItemActive() { return m_item != nullptr && m_item->IsActive(); }

bool CTridora21TableProgressNudge::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    if (m_item == nullptr) m_item = FindItem();
    if (!IsItemActive()) return false;
    BindToStage(m_stage);
    if (m_bar) {
      m_bar->SetParent(Binding() ? Binding()->root : nullptr);
      m_bar->SetInstanceId(m_instance);
    }
  } else {
    m_item = nullptr;
  }
  if (m_bar) m_bar->Show(show);
  if (Binding() && Binding()->root) Binding()->root->SetVisible(show);
  // Through the stage, so that the table takes it as its own stage's.
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stage->PostMessage(
        show ? VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_SHOWN : VRM_TNDPOKERLIB_TOKEN_PROMO_TABLE_NUDGE_HIDDEN,
        CTndVariant());
  }
  m_shown = show;
  return true;
}

void CTridora21TableProgressNudge::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_bar) m_bar->SetOrientation(orientation, extra);
  if (!m_shown || Binding() == nullptr || !Binding()->root) return;
  const CTndStageLock lock(m_stage);
  Binding()->root->SetVisible(false);
}

void CTridora21TableProgressNudge::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_shown && stage != nullptr) {
    const CTndStageLock lock(stage);
    BindToStage(stage);
    if (Binding() && Binding()->root) {
      Binding()->root->SetVisible(true);
      if (m_bar) m_bar->SetParent(Binding()->root);
    }
  }
  if (m_bar) m_bar->Resize(orientation, stage);
}

int32_t CTridora21TableProgressNudge::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    // The hub rebuilds its items at the next login: the borrowed one is gone.
    m_item = nullptr;
  } else if (m_shown && Binding() != nullptr) {
    if (id == kButtonUp && sender != nullptr && sender == Binding()->closeButton.get()) {
      Show(false);
      return 0;
    }
    if (id == VRM_TNDPOKERLIB_TOKEN_PROMO_GAME_PROGRESS && sender == nullptr) {
      if (m_item == nullptr) m_item = FindItem();
      if (!IsItemActive()) Show(false);
    }
  }
  if (m_bar && m_bar->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

}  // namespace tndpokerlib
