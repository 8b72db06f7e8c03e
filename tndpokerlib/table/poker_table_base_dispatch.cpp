#include <iterator>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/popups/full_screen_msg_box.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/hud_stats_popup_view.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/core/table_message_router.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/table_window_messages.h"
#include "tndpokerlib/tiling/ipoker_game_modules_tiling_manager.h"
#include "tndpokerlib/tiling/poker_tables_priority_queue.h"

namespace tndpokerlib {

namespace {

bool Has(const CTndVariant& data, const char* key) {
  CTndVariant* value = nullptr;
  return data.TryGet(key, &value);
}

const CTndVariant& Member(const CTndVariant& data, const char* key) {
  CTndVariant* value = nullptr;
  return data.TryGet(key, &value) ? *value : TndEmptyVariant();
}

}  // namespace

bool CTndPokerTableBase::IsOwnStage(libvint::IDisplayObject* sender) {
  if (sender == nullptr) return true;
  auto* object = dynamic_cast<libvint::CDisplayObject*>(sender);
  libvint::IStage* stage = object == nullptr ? nullptr : object->GetStage();
  if (stage == nullptr) return true;
  for (libvint::IStage* own : {GetLandscapeStage(), GetPortraitStage(), m_uiStages.landscape.Get(),
                               m_uiStages.portrait.Get(), m_modalStages.landscape.Get(), m_modalStages.portrait.Get(),
                               m_additionalStages.landscape.Get(), m_additionalStages.portrait.Get()}) {
    if (own != nullptr && own == stage) return true;
  }
  return false;
}

int32_t CTndPokerTableBase::OnMessageAfterCore(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data,
                                               const std::function<int32_t()>& own) {
  if (IsClosing()) return 0;
  {
    const std::lock_guard lock(GetModuleMutex());
    if (!IsOwnSender(sender)) return -1;
  }
  if (CTndPokerTableBase::OnMessage(sender, id, data) == 0) return 0;
  const std::lock_guard lock(GetModuleMutex());
  if (IsClosing()) return 0;
  return own();
}

int32_t CTndPokerTableBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_closing) return 0;
  std::unique_lock lock(GetModuleMutex());
  if (!IsOwnStage(sender)) return -1;
  if (CTndAppGameModuleBase::OnMessage(sender, id, data) == 0) return 0;
  return m_router->Route(lock, sender, id, data);
}

bool CTndPokerTableBase::IsPopupShown(const char* rootName) {
  const auto popup = MadePopup(rootName);
  return popup && popup->IsShown();
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::MadePopup(const char* rootName) const {
  for (const SPopupSlot& slot : m_popups) {
    if (std::string_view(slot.rootName) == rootName) return slot.view;
  }
  return nullptr;
}

void CTndPokerTableBase::OpenHudStatsPopup(ITndAppCommonUIView& popup, const CTndVariant& data) {
  if (const auto hover = MadePopup("tableLayoutStageContainerDynamicPopups")) hover->Show(false);
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(&popup);
  if (hud != nullptr) {
    hud->SetPlayer(Has(data, "idxPlayer") ? Member(data, "idxPlayer").ToInt32() : -1);
    if (Has(data, "showNotes") && Member(data, "showNotes").ToBool()) {
      hud->OpenNotesPage(m_desktop && Has(data, "focusNotesEditor") && Member(data, "focusNotesEditor").ToBool());
    }
  }
  popup.Show(true);
}

bool CTndPokerTableBase::IsHudPopupShown() {
  const auto popup = MadePopup("tableHUDStatsPopup");
  return popup && popup->IsShown();
}

bool CTndPokerTableBase::IsNoteEditorFocused() {
  auto* hud = dynamic_cast<ITndHUDStatsPopupView*>(MadePopup("tableHUDStatsPopup").get());
  return hud != nullptr && hud->IsNoteEditorFocused();
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::EnsurePopup(SPopupSlot& slot) {
  if (slot.view) return slot.view;
  const bool chat = std::string_view(slot.rootName) == "tableChatPopup";
  const char* rootName = slot.rootName;
  if (std::string_view(rootName) == "loyaltyBriefInfoPopup" && Member(m_variables, "useLoyalty2026").ToBool()) {
    rootName = "loyalty2026BriefInfoPopup";
  }
  libvint::IStage* stage = slot.kind == kComponentModal ? GetModalStage() : GetUILayoutStage();
  slot.view = MakeView(slot.factory, stage, rootName, slot.kind);
  if (!slot.view && chat) slot.view = MakeView(slot.factory, GetModalStage(), rootName, kComponentModal);
  return slot.view;
}

std::shared_ptr<ITndAppCommonUIView> CTndPokerTableBase::MakeView(
    STndTableControlFactories::TViewFactory STndTableControlFactories::*factory, libvint::IStage* stage,
    const char* rootName, int32_t kind, const std::function<void(ITndAppCommonUIView& view)>& prepare) {
  const STndTableControlFactories::TViewFactory& make = m_factories.*factory;
  if (!make || stage == nullptr) return nullptr;
  std::shared_ptr<ITndAppCommonUIView> view = make(*this);
  if (!view) return nullptr;
  if (prepare) prepare(*view);
  stage->GetStageObject().Lock();
  const std::shared_ptr<libvint::IDisplayObject> root = stage->FindObjectByNameShared(rootName);
  const bool created = root && view->Create(root, DefinitionVariant());
  stage->GetStageObject().Unlock();
  if (!created) return nullptr;
  AddModuleComponent(view);
  AttachComponent(view, kind);
  if (auto callback = std::dynamic_pointer_cast<libvint::IWindowMessageCallback>(view)) AddMessageCallback(callback);
  return view;
}

}  // namespace tndpokerlib
