#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_container.h"

#include "libvint/core/idisplay_object.h"
#include "libvint/core/istage.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/ipoker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_de.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_dk.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_ee.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_fr.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_nl.h"
#include "tndpokerlib/popups/compliance/poker_jurisdiction_ui_item_se.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

CTndPokerJurisdictionUIContainer::CTndPokerJurisdictionUIContainer() = default;
CTndPokerJurisdictionUIContainer::~CTndPokerJurisdictionUIContainer() = default;

bool CTndPokerJurisdictionUIContainer::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                              const CTndVariant&) {
  if (!root || root->GetStage() == nullptr) return false;
  m_stage = root->GetStage();
  m_root = root;
  EnsureItem();
  return true;
}

std::unique_ptr<CTndPokerJurisdictionUIItemBase> CTndPokerJurisdictionUIContainer::CreateItemForJurisdiction() {
  ITndPokerAppDB* store = TndGetPokerDataStore();
  auto* session = FindTable<ITndPokerTokenData>(store, kPokerTokenDataTableGuid);
  if (session == nullptr) return nullptr;
  const TTndString<char> code = session->GetJurisdiction();
  if (code == "SE") return std::make_unique<CTndPokerJurisdictionUIItemSE>();
  if (code == "DK") return std::make_unique<CTndPokerJurisdictionUIItemDK>();
  if (code == "FR") return std::make_unique<CTndPokerJurisdictionUIItemFR>();
  if (code == "DE") return std::make_unique<CTndPokerJurisdictionUIItemDE>();
  if (code == "NL") return std::make_unique<CTndPokerJurisdictionUIItemNL>();
  if (code == "EE") return std::make_unique<CTndPokerJurisdictionUIItemEE>();
  return nullptr;
}

bool CTndPokerJurisdictionUIContainer::EnsureItem() {
  if (m_item) return true;
  std::unique_ptr<CTndPokerJurisdictionUIItemBase> item = CreateItemForJurisdiction();
  if (!item) return false;
  m_item = std::move(item);
  const std::shared_ptr<libvint::IDisplayObject> stage = m_stage->GetStageObject().GetSharedPtr();
  if (!m_item->Create(stage, CTndVariant())) {
    DestroyItem();
    return false;
  }
  m_item->Show(true);
  return true;
}

void CTndPokerJurisdictionUIContainer::DestroyItem() { m_item.reset(); }

int32_t CTndPokerJurisdictionUIContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                    const CTndVariant& data) {
  if (m_stage == nullptr) return -1;
  if (m_item && m_item->OnMessage(sender, id, data) == 0) return 0;
  if (id == VRM_TNDPOKERLIB_XMPP_USER_CONNECTED) {
    EnsureItem();
  } else if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED) {
    DestroyItem();
  }
  return -1;
}

void CTndPokerJurisdictionUIContainer::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_item) m_item->SetOrientation(orientation, extra);
}

void CTndPokerJurisdictionUIContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (m_item) m_item->Resize(orientation, stage);
}

}  // namespace tndpokerlib
