#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/actions/poker_table_hand_ranking_popup_list_data_provider.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/escape_key.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;

}  // namespace

CTndPokerTableHandRankingPopup::CTndPokerTableHandRankingPopup() = default;

CTndPokerTableHandRankingPopup::~CTndPokerTableHandRankingPopup() {
  if (auto list = m_list.lock()) list->SetDataProvider(nullptr);
}

bool CTndPokerTableHandRankingPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& popup,
                                            const CTndVariant& definitions) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(popup);
  if (!object || object->GetStage() == nullptr || definitions.GetType() != CTndVariant::TYPE_MAP ||
      definitions.Count() == 0 || object->GetName().empty())
    return false;
  m_name = object->GetName();
  auto provider = std::make_shared<CTndPokerTableHandRankingPopupListDataProvider>();
  if (!provider->LoadConfig(definitions)) return false;
  provider->SetOrientation(TndViewDeviceOrientation());
  m_provider = provider;
  CTndPokerTextureServices* textures = nullptr;
  if (TndQueryPokerService(kTndPokerTextureServicesGuid, &textures))
    m_provider->SetCardDeck(textures->GetCardDeckPath());
  m_stage = object->GetStage();
  m_orientation = TndViewDeviceOrientation();
  m_shown = false;
  return BindDisplayObjects(m_stage, object);
}

bool CTndPokerTableHandRankingPopup::BindDisplayObjects(libvint::IStage* stage,
                                                        const std::shared_ptr<libvint::CDisplayObject>& popup) {
  if (stage == nullptr || !popup) return false;
  m_popup = popup;
  if (m_closeMessages.empty()) {
    const CTndVariant* ids = TndRecord::MemberPointer(popup->GetTag(), "listenCloseMessages");
    if (ids != nullptr && ids->GetType() == CTndVariant::TYPE_VECTOR) {
      for (const TndVariantPtr& id : ids->GetVector()) {
        if (id) m_closeMessages.insert(TndViewReadInt(id.get(), 0));
      }
    }
  }
  auto list = std::dynamic_pointer_cast<libvint::CListView>(stage->FindObjectByNameShared("tableHandRankingPopupList"));
  if (!list) return false;
  m_list = list;
  m_closeButton = TndViewFindOnStage(stage, "tableHandRankingPopupCloseButton");
  m_infoButton = TndViewFindOnStage(stage, "tableHandRankingPopupInfoButton");
  list->SetDataProvider(m_provider);
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableHandRankingPopup::GetRootObject() { return m_popup.lock(); }

libvint::CListView* CTndPokerTableHandRankingPopup::GetList() const { return m_list.lock().get(); }

bool CTndPokerTableHandRankingPopup::Show(bool show) {
  std::shared_ptr<libvint::CDisplayObject> popup = m_popup.lock();
  if (!popup) return false;
  if (show && !m_shown) {
    const int32_t orientation = TndViewDeviceOrientation();
    const CTndStageLock lock(m_stage);
    if (orientation != m_orientation) {
      if (auto list = m_list.lock()) list->SetDataProvider(nullptr);
      m_provider->SetOrientation(orientation);
      m_orientation = orientation;
      if (!BindDisplayObjects(m_stage, TndViewFindOnStageShared(m_stage, m_name))) return false;
      popup = m_popup.lock();
    }
    popup->SetVisible(true);
    m_shown = true;
    popup->PostMessage(VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED, CTndVariant());
    return true;
  }
  {
    const CTndStageLock lock(m_stage);
    popup->SetVisible(false);
  }
  m_shown = false;
  popup->PostMessage(VRM_TNDPOKERLIB_HAND_RANKING_POPUP_CLOSED, CTndVariant());
  return true;
}

void CTndPokerTableHandRankingPopup::SetOrientation(int32_t orientation, int32_t) {
  if (orientation != m_orientation || !m_shown) return;
  const CTndStageLock lock(m_stage);
  if (auto popup = m_popup.lock()) popup->SetVisible(false);
  if (auto list = m_list.lock()) list->SetDataProvider(nullptr);
}

void CTndPokerTableHandRankingPopup::Resize(int32_t orientation, libvint::IStage* stage) {
  if (stage != nullptr && orientation != m_orientation && m_shown) {
    const CTndStageLock lock(stage);
    m_provider->SetOrientation(orientation);
    const std::shared_ptr<libvint::CDisplayObject> popup = TndViewFindOnStageShared(stage, m_name);
    if (BindDisplayObjects(stage, popup)) {
      m_orientation = orientation;
      popup->SetVisible(true);
    }
  }
  m_stage = stage;
}

int32_t CTndPokerTableHandRankingPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (m_stage == nullptr) return -1;
  if (m_shown && TndIsEscapeKeyDown(sender, id, data)) {
    Show(false);
    return 0;
  }
  if (id == kClick && m_shown && sender != nullptr) {
    if (sender == m_closeButton) {
      Show(false);
      return 0;
    }
    if (sender == m_infoButton) return 0;
  }
  if (id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED && sender == nullptr) {
    m_provider->SetCardDeck(data.GetType() == CTndVariant::TYPE_STRING ? data.GetStringRef() : TTndString<char>());
  }
  if (m_closeMessages.count(static_cast<int32_t>(id)) != 0 && m_shown) Show(false);
  return -1;
}

}  // namespace tndpokerlib
