#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/table/formats/tridora_lottery_waiting_screen_layout_ui.h"

#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace tndpokerlib {

namespace {

TTndString<char> Localized(const char* id) {
  libvint::CLangLocalizer* texts = libvint::CBoss::GetInstance()->GetLocalizer(nullptr);
  return texts ? texts->GetText(id, false) : TTndString<char>();
}

}  // namespace

CTridoraLotteryWaitingScreenLayoutUI::CTridoraLotteryWaitingScreenLayoutUI()
    : m_queuesTable(FindTable<ITndPokerDBSNGQueuesTable>(TndGetPokerDataStore(), kSngQueuesTableGuid)) {}

bool CTridoraLotteryWaitingScreenLayoutUI::Create(const std::shared_ptr<libvint::IDisplayObject>& object,
                                                  const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> root = TndViewObject(object);
  if (!root || root->GetStage() == nullptr) return false;
  m_shown = false;
  m_stage = root->GetStage();
  const CTndStageLock lock(m_stage);
  BuildLayout(m_stage);
  return true;
}

void CTridoraLotteryWaitingScreenLayoutUI::BuildLayout(libvint::IStage* stage) {
  SLayout& layout = m_layouts[stage];
  if (layout.status.expired()) {
    layout.status = TndViewFindOnStageShared(stage, "jpsngWaitingQueueText");
    layout.stakeInfo = TndViewFindOnStageShared(stage, "jpsngLotteryGameTypeStakeInfo");
    layout.gameType = TndViewFindOnStageShared(stage, "jpsngLotteryTextGameTypeInfo");
    layout.stake = TndViewFindOnStageShared(stage, "jpsngLotteryTextGameStakeInfo");
    // The panel offers no way to close the waiting screen.
    if (libvint::CDisplayObject* close = TndViewFindOnStage(stage, "jpsng_button_close_lottery_waiting_screen")) {
      close->SetVisible(false);
    }
  }
  m_layout = &layout;
}

libvint::ITextField* CTridoraLotteryWaitingScreenLayoutUI::TextOf(
    const std::weak_ptr<libvint::CDisplayObject>& object) {
  auto held = object.lock();
  return held ? static_cast<libvint::ITextField*>(held->QueryKind(libvint::kQueryKindTextField)) : nullptr;
}

std::shared_ptr<libvint::IDisplayObject> CTridoraLotteryWaitingScreenLayoutUI::GetRootObject() {
  return m_layout ? m_layout->status.lock() : nullptr;
}

int32_t CTridoraLotteryWaitingScreenLayoutUI::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) {
  return -1;
}

void CTridoraLotteryWaitingScreenLayoutUI::ApplyVisibility(bool visible) {
  if (m_layout == nullptr) return;
  if (visible) {
    if (libvint::ITextField* status = TextOf(m_layout->status)) status->SetText(m_statusText);
    if (libvint::ITextField* gameType = TextOf(m_layout->gameType)) gameType->SetText(m_gameTypeText);
    if (libvint::ITextField* stake = TextOf(m_layout->stake)) stake->SetText(m_stakeText);
  }
  TndSetShown(m_layout->status, visible);
  TndSetShown(m_layout->stakeInfo, visible);
}

bool CTridoraLotteryWaitingScreenLayoutUI::Show(bool visible) {
  if (visible == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (visible) BuildLayout(m_stage);
  m_shown = visible;
  ApplyVisibility(visible);
  return true;
}

void CTridoraLotteryWaitingScreenLayoutUI::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  TndSetShown(m_layout->status, false);
  TndSetShown(m_layout->stakeInfo, false);
}

void CTridoraLotteryWaitingScreenLayoutUI::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BuildLayout(stage);
  ApplyVisibility(true);
}

void CTridoraLotteryWaitingScreenLayoutUI::SetStatusText(const TTndString<char>& text) {
  if (m_stage == nullptr || m_layout == nullptr || TextOf(m_layout->status) == nullptr) return;
  m_statusText = text;
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  TextOf(m_layout->status)->SetText(text);
}

void CTridoraLotteryWaitingScreenLayoutUI::SetQueue(int32_t queueId) {
  if (queueId == m_queueId) return;
  m_queueId = queueId;
  m_gameTypeText.clear();
  m_stakeText.clear();
  const TndSngQueueRecordPtr record = m_queuesTable ? m_queuesTable->GetQueue(static_cast<uint32_t>(queueId)) : nullptr;
  if (record) {
    const TTndString<char> game = record->GetGame();
    if (game == "HoldEm") m_gameTypeText = Localized("common.gameType.texas");
    if (game == "Omaha") m_gameTypeText = Localized("common.gameType.omaha");
    CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
    const int64_t buyIn = static_cast<int64_t>(record->GetBuyIn());
    const TTndString<char> amount = formatter ? formatter->FormatAmount(buyIn, 1) : TTndString<char>();
    m_stakeText = TTndString<char>::Format("%s %s", amount.c_str(), Localized("common.tableType.jpsng").c_str());
  }
  if (!m_shown || m_stage == nullptr || m_layout == nullptr) return;
  const CTndStageLock lock(m_stage);
  if (libvint::ITextField* gameType = TextOf(m_layout->gameType)) gameType->SetText(m_gameTypeText);
  if (libvint::ITextField* stake = TextOf(m_layout->stake)) stake->SetText(m_stakeText);
}

}  // namespace tndpokerlib
