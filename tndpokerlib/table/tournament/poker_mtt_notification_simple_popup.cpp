#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

CTndPokerMttNotificationSimplePopup::CTndPokerMttNotificationSimplePopup() : m_localizer(libvint::TndFindLocalizer()) {}

CTndPokerMttNotificationSimplePopup::~CTndPokerMttNotificationSimplePopup() = default;

bool CTndPokerMttNotificationSimplePopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                 const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  m_stage = object->GetStage();
  m_shown = false;
  BindLayout(m_stage);
  return true;
}

void CTndPokerMttNotificationSimplePopup::BindLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  std::unique_ptr<SNoticeLayout>& record = m_layouts[stage];
  if (!record) record = std::make_unique<SNoticeLayout>();
  if (!record->root) {
    record->root = TndViewFindOnStageShared(stage, m_name);
    record->text = std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_name + "Text"));
    record->remainingText =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_name + "TextRemaining"));
  }
  m_layout = record.get();
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerMttNotificationSimplePopup::GetRootObject() {
  return m_layout != nullptr ? m_layout->root : nullptr;
}

bool CTndPokerMttNotificationSimplePopup::ShowNotification(const CTndVariant& message) {
  const CTndVariant* type =
      message.GetType() == CTndVariant::TYPE_MAP ? TndRecord::MemberPointer(message, "type") : nullptr;
  if (type == nullptr || type->GetType() != CTndVariant::TYPE_STRING) return false;
  int32_t kind = kKindNone;
  if (type->GetStringRef() == "waitforplayers") kind = kKindWaitForPlayers;
  if (type->GetStringRef() == "handforhand") kind = kKindHandForHand;
  if (kind == kKindNone || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  m_kind = kind;
  BindLayout(m_stage);
  if (m_layout->root) m_layout->root->SetTimer(0, false);
  UpdateText();
  m_shown = true;
  if (m_layout->root) m_layout->root->SetVisible(true);
  return true;
}

void CTndPokerMttNotificationSimplePopup::UpdateText() {
  if (m_layout == nullptr || !m_layout->text) return;
  if (m_kind == kKindNone) {
    m_layout->text->SetVisible(false);
    return;
  }
  const char* id =
      m_kind == kKindWaitForPlayers ? "table.tournament.notify.waitForPlayers" : "table.tournament.notify.handForHand";
  m_layout->text->SetText(m_localizer != nullptr ? m_localizer->GetText(id, false) : TTndString<char>());
  if (m_layout->remainingText) m_layout->remainingText->SetVisible(false);
  m_layout->text->SetVisible(true);
}

bool CTndPokerMttNotificationSimplePopup::Show(bool show) {
  // The notice opens only with a server notice to show.
  if (show || show == m_shown || m_layout == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (m_layout->root) {
    m_layout->root->SetTimer(0, false);
    m_layout->root->SetVisible(false);
  }
  m_kind = kKindNone;
  m_shown = false;
  return true;
}

void CTndPokerMttNotificationSimplePopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr || !m_layout->root) return;
  const CTndStageLock lock(m_stage);
  m_layout->root->SetTimer(0, false);
  m_layout->root->SetVisible(false);
}

void CTndPokerMttNotificationSimplePopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (stage == nullptr || !m_shown) return;
  const CTndStageLock lock(stage);
  BindLayout(stage);
  UpdateText();
  if (m_layout->root) m_layout->root->SetVisible(true);
}

int32_t CTndPokerMttNotificationSimplePopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                       const CTndVariant&) {
  if (!m_shown || m_layout == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_TABLE_NEW_HAND && sender != nullptr) {
    Show(false);
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED && sender == nullptr) {
    const CTndStageLock lock(m_stage);
    UpdateText();
  }
  return -1;
}

}  // namespace tndpokerlib
