#include "tndpokerlib/table/actions/poker_table_centred_notification_panel.h"

#include <string>

#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kTimer = 275;
constexpr size_t kMaxDots = 3;

}  // namespace

bool CTndPokerTableCentredNotificationPanel::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                                    const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  object->SetVisible(false);
  m_shown = false;
  m_stage = object->GetStage();
  BuildStageLayout(m_stage);
  return true;
}

void CTndPokerTableCentredNotificationPanel::BuildStageLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  if (layout.root.expired()) {
    layout.root = TndViewFindOnStageShared(stage, m_name);
    layout.message =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_name + "TextMessage"));
    layout.progress =
        std::dynamic_pointer_cast<libvint::CTextField>(TndViewFindOnStageShared(stage, m_name + "TextProgress"));
  }
  m_layout = &layout;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableCentredNotificationPanel::GetRootObject() {
  return m_layout ? m_layout->root.lock() : nullptr;
}

libvint::CTextField* CTndPokerTableCentredNotificationPanel::GetMessageText() const {
  return m_layout ? m_layout->message.lock().get() : nullptr;
}

libvint::CTextField* CTndPokerTableCentredNotificationPanel::GetProgressText() const {
  return m_layout ? m_layout->progress.lock().get() : nullptr;
}

void CTndPokerTableCentredNotificationPanel::StopTimer() {
  if (libvint::CTextField* progress = GetProgressText()) progress->SetTimer(0, false);
}

void CTndPokerTableCentredNotificationPanel::ShowMessage(const TTndString<char>& text) {
  if (text == m_message || m_stage == nullptr) return;
  m_message = text;
  const CTndStageLock lock(m_stage);
  if (!m_shown) BuildStageLayout(m_stage);
  if (libvint::CTextField* message = GetMessageText()) message->SetText(text);
  if (libvint::CTextField* progress = GetProgressText()) progress->SetTimer(kFirstTickMs, false);
  if (auto root = m_layout ? m_layout->root.lock() : nullptr) root->SetVisible(true);
  m_shown = true;
}

bool CTndPokerTableCentredNotificationPanel::Show(bool show) {
  if (show || !m_shown) return false;
  const CTndStageLock lock(m_stage);
  StopTimer();
  if (auto root = m_layout ? m_layout->root.lock() : nullptr) root->SetVisible(false);
  m_message.clear();
  m_shown = false;
  return true;
}

void CTndPokerTableCentredNotificationPanel::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  StopTimer();
  if (auto root = m_layout ? m_layout->root.lock() : nullptr) root->SetVisible(false);
}

void CTndPokerTableCentredNotificationPanel::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BuildStageLayout(stage);
  if (libvint::CTextField* message = GetMessageText()) message->SetText(m_message);
  if (libvint::CTextField* progress = GetProgressText()) progress->SetTimer(kFirstTickMs, false);
  if (auto root = m_layout ? m_layout->root.lock() : nullptr) root->SetVisible(true);
}

int32_t CTndPokerTableCentredNotificationPanel::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                          const CTndVariant&) {
  libvint::CTextField* progress = GetProgressText();
  if (id != kTimer || !m_shown || progress == nullptr || sender != progress) return -1;
  const CTndStageLock lock(m_stage);
  const size_t dots = progress->GetText().size() + 1;
  progress->SetText(TTndString<char>(std::string(dots <= kMaxDots ? dots : 1, '.')));
  progress->SetTimer(kTickMs, false);
  return 0;
}

}  // namespace tndpokerlib
