#include "tndpokerlib/table/core/table_chat_button.h"

#include <algorithm>
#include <cstdint>

#include "libvint/core/device.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_table_chat_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/tablecore/table_values.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace tndpokerlib {

namespace {

constexpr int64_t kMsPerSecond = 1000;

ITndPokerTableChatService* ChatService() {
  ITndPokerTableChatService* chat = nullptr;
  TndQueryPokerService(kPokerTableChatServiceGuid, &chat);
  return chat;
}

// Sitting in (5) and waiting for the big blind (6) keep the button away.
bool HeroPlays(const CTndPokerTableDataPlayerState& hero) { return hero.GetStatus() != 5 && hero.GetStatus() != 6; }

}  // namespace

CTndTableChatButton::CTndTableChatButton(CTndPokerTableBase& table) : m_table(table) {}

bool CTndTableChatButton::UpdateChatButton() {
  if (!m_table.m_chatButton) return false;
  // The render thread draws the button under its stage's lock.
  const CTndStageLock lock(m_table.m_chatButton->GetStage());
  bool shown = false;
  ITndPokerTableChatService* chat = ChatService();
  if (!m_table.IsRailOrReplay() && chat != nullptr && chat->IsActive() &&
      m_table.m_chatButton->GetTimerInterval() == 0) {
    if (const CTndPokerTableDataPlayerState* hero =
            m_table.m_gameState ? m_table.m_gameState->GetHeroPlayerState() : nullptr) {
      shown = m_chatButtonShown || HeroPlays(*hero);
      m_chatButtonShown = shown;
      if (shown) m_table.m_chatButton->SetSelected(chat->IsTableMuted(m_table.GetInstanceId()));
    }
  }
  m_table.m_chatButton->SetVisible(shown);
  return shown;
}

void CTndTableChatButton::PositionChatButton(libvint::IDisplayObject* object) {
  auto* target = dynamic_cast<libvint::CDisplayObject*>(object != nullptr ? object : m_table.m_chatButton.get());
  const CTndVariant* positions = TndRecord::MemberPointer(&m_table.m_additionalCommonConfig, "posChatButton");
  if (target == nullptr || positions == nullptr || positions->GetType() != CTndVariant::TYPE_VECTOR) return;
  const size_t element = libvint::CDevice::GetInstance()->GetOrientation() == 1 ? 0 : 1;
  if (element >= positions->Count() || !positions->GetVector()[element]) return;
  const int32_t holeCards = m_table.m_gameState ? m_table.m_gameState->GetHoleCardCount() : 0;
  const CTndVariant* point = TndRecord::MemberPointer(positions->GetVector()[element].get(),
                                                      TTndString<char>::Format("%d", holeCards).c_str());
  if (point == nullptr || point->GetType() != CTndVariant::TYPE_VECTOR || point->Count() < 2) return;
  const TndVariantVector& xy = point->GetVector();
  if (!xy[0] || !xy[1]) return;
  // Through the margins as well: the stage's next layout would put it back.
  TndViewMoveTo(*target, xy[0]->ToInt32(), xy[1]->ToInt32());
}

void CTndTableChatButton::OnChatButtonClick() {
  if (!m_table.m_chatButton) return;
  const CTndStageLock lock(m_table.m_chatButton->GetStage());
  if (!m_table.m_chatButton->IsVisible()) return;
  m_table.m_chatButton->PostMessage(VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP, CTndVariant());
  m_table.m_chatButton->SetVisible(false);
}

void CTndTableChatButton::StartChatCooldown() {
  ITndPokerTableChatService* chat = ChatService();
  if (!m_table.m_chatButton || chat == nullptr) return;
  libvint::IStage* stage = m_table.m_chatButton->GetStage();
  if (stage != nullptr) stage->GetStageObject().Lock();
  m_chatCooldownStart = TndGetServerTime();
  m_table.m_chatButton->SetTimer(TndTableDelayMs(chat->GetItemVisibilityTime()), false);
  if (stage != nullptr) stage->GetStageObject().Unlock();
}

void CTndTableChatButton::ResumeChatCooldown(libvint::IStage* stage) {
  ITndPokerTableChatService* chat = ChatService();
  auto button = std::dynamic_pointer_cast<libvint::CDisplayObject>(
      stage == nullptr ? nullptr : stage->FindObjectByNameShared("pokerTableChatOpenButton"));
  if (!button) return;
  m_table.m_chatButton = button;
  if (chat == nullptr || m_chatCooldownStart == 0) return;
  const int64_t elapsed = TndGetServerTime() - m_chatCooldownStart;
  const int64_t cooldown = chat->GetItemVisibilityTime();
  if (elapsed >= cooldown) return;
  const int64_t left = std::clamp<int64_t>((cooldown - std::max<int64_t>(elapsed, 0)) * kMsPerSecond, 0, INT32_MAX);
  button->SetTimer(static_cast<int32_t>(left), false);
}

}  // namespace tndpokerlib
