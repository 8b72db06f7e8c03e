#include "app/lobby/talmir_lobby_combined_promo_view.h"

#include "app/promotions/talmir_combined_promo_view.h"
#include "libvint/core/device.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace {

// The container decides when its view closes: the player's close asks it.
class CLobbyPromoView : public CTalmirCombinedPromoView {
 public:
  using CTalmirCombinedPromoView::CTalmirCombinedPromoView;
  void Close(bool byUser) override {
    if (byUser) {
      CTalmirLobbyChildViewWrapper::PostFromStage(GetStage(), tndpokerlib::VRM_TNDPOKERLIB_CLOSE_PROMOTIONS_VIEWS);
    }
  }
};

}  // namespace

CTalmirLobbyCombinedPromoView::CTalmirLobbyCombinedPromoView(tndpokerlib::IPromotionsHelperService* hub) : m_hub(hub) {}
CTalmirLobbyCombinedPromoView::~CTalmirLobbyCombinedPromoView() = default;

bool CTalmirLobbyCombinedPromoView::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                           const CTndVariant& definitions) {
  if (m_view || !m_wrapper.TakeParent(parent) || parent->GetStage() == nullptr) return false;
  m_wrapper.SetConfiguration(&definitions);
  libvint::IStage* stage = parent->GetStage();
  std::shared_ptr<libvint::CDisplayObject> root;
  {
    const tndpokerlib::CTndStageLock lock(stage);
    root = m_wrapper.BuildPage(stage, libvint::CDevice::GetInstance()->GetOrientation());
  }
  if (!root) return false;
  auto view = std::make_shared<CLobbyPromoView>(m_hub);
  if (!view->Create(root, definitions)) return false;
  m_view = std::move(view);
  return true;
}

bool CTalmirLobbyCombinedPromoView::IsShown() { return m_view && m_view->IsShown(); }

bool CTalmirLobbyCombinedPromoView::Show(bool show) {
  if (!m_view) return false;
  if (show) {
    const CTndVariant* item = tndpokerlib::TndFindKey(m_wrapper.GetShowData(), "showProviderItem");
    m_view->SetCurrentItemId(item != nullptr && item->GetType() == CTndVariant::TYPE_STRING ? item->GetStringRef()
                                                                                            : TTndString<char>());
  }
  return m_view->Show(show);
}

int32_t CTalmirLobbyCombinedPromoView::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                 const CTndVariant& data) {
  return m_view ? m_view->OnMessage(sender, id, data) : -1;
}

void CTalmirLobbyCombinedPromoView::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_view) m_view->SetOrientation(orientation, extra);
}

void CTalmirLobbyCombinedPromoView::Resize(int32_t orientation, libvint::IStage* stage) {
  if (m_view) m_view->Resize(orientation, stage);
}

std::shared_ptr<libvint::IDisplayObject> CTalmirLobbyCombinedPromoView::GetRootObject() {
  return m_view ? m_view->GetRootObject() : nullptr;
}
