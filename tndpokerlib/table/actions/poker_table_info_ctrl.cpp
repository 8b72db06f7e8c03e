#include "tndpokerlib/table/actions/poker_table_info_ctrl.h"

#include <cinttypes>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/ipoker_app_one_window_mode_manager.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kLanguageLoaded = 4108;
// The fast cash format of the table state.
constexpr int32_t kFastCashFormat = 2;
constexpr int32_t kVariantOmaha = 1;
constexpr int32_t kVariantTexas = 0;

libvint::ITextField* TextOf(libvint::CDisplayObject* object) {
  return object == nullptr ? nullptr
                           : static_cast<libvint::ITextField*>(object->QueryKind(libvint::kQueryKindTextField));
}

// Ids in decimal digits, whatever the process locale.
TTndString<char> Decimal(uint64_t id) { return TTndString<char>::Format("%" PRIu64, id); }

// A hand line's word and number stand apart: a text that ends in its own
// mark ("Hand #") takes the number at once, a bare word ("Hand") a space
// first, as the replay bar writes it.
TTndString<char> HandLine(const TTndString<char>& word, uint64_t id) {
  const bool apart = word.empty() || word.back() == ' ' || word.back() == '#';
  return apart ? word + Decimal(id) : word + " " + Decimal(id);
}

}  // namespace

CTndPokerTableInfoCtrl::CTndPokerTableInfoCtrl(ITndPokerTable* table)
    : m_table(table),
      m_localizer(libvint::CBoss::GetInstance() ? libvint::CBoss::GetInstance()->GetLocalizer(nullptr) : nullptr),
      m_handHistory(FindTable<ITndPokerDBHandHistoryTable>(TndGetPokerDataStore(), kHandHistoryTableGuid)),
      m_oneWindowManager(TndGetOneWindowModeManager()) {}

// The state holds the listener weakly: dropping it is the whole goodbye, and
// the table (and its state) may be gone before a holder lets this go.
CTndPokerTableInfoCtrl::~CTndPokerTableInfoCtrl() = default;

bool CTndPokerTableInfoCtrl::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || object->GetStage() == nullptr) return false;
  BindStage(object->GetStage());
  Refresh();
  // The state holds its listeners weakly; this control holds its own.
  m_handChangedListener = libvint::CEventListener::Create(
      CTndPokerDataTableState::kHandChangedEvent, [this](libvint::IEvent* event) { OnTableHandChanged(event); });
  if (CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr) {
    state->AddEventListener(m_handChangedListener);
  }
  m_stage = object->GetStage();
  return true;
}

void CTndPokerTableInfoCtrl::BindStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  const bool known = m_elementsByStage.count(stage) != 0;
  SElements& elements = m_elementsByStage[stage];
  if (!known) {
    elements.currentHand = TndViewFindOnStageShared(stage, "textCurrentHandId");
    elements.previousHand = TndViewFindOnStageShared(stage, "textPreviousHandId");
    elements.replayerButton = TndViewFindOnStageShared(stage, "buttonOpenReplayerTable");
    elements.gameType = TndViewFindOnStageShared(stage, "textGameTypeInfo");
    elements.stake = TndViewFindOnStageShared(stage, "textGameStakeInfo");
  }
  m_elements = &elements;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableInfoCtrl::GetRootObject() {
  const auto root = m_elements ? m_elements->currentHand.lock() : nullptr;
  return root ? root->GetSharedPtr() : nullptr;
}

TTndString<char> CTndPokerTableInfoCtrl::Localized(const char* id) const {
  return m_localizer == nullptr ? TTndString<char>() : m_localizer->GetText(id, false);
}

void CTndPokerTableInfoCtrl::Write(const std::weak_ptr<libvint::CDisplayObject>& element,
                                   const TTndString<char>& text) {
  if (libvint::ITextField* field = TextOf(element.lock().get())) field->SetText(text);
}

bool CTndPokerTableInfoCtrl::IsReplayerButtonAllowed() const {
  if (m_table == nullptr || m_table->IsReplayer() || m_table->IsRailTable() || m_previousHandId == 0) return false;
  if (m_handHistory == nullptr || !m_handHistory->HasHand(m_previousHandId, false)) return false;
  return m_oneWindowManager == nullptr ||
         m_oneWindowManager->GetActiveTablesCount() < m_oneWindowManager->GetMaxActiveTables();
}

const char* CTndPokerTableInfoCtrl::GameTypeTextId(const CTndPokerDataTableState& state) {
  const int32_t variant = state.GetGameVariant();
  if (state.GetTableFormat() == kFastCashFormat) {
    return variant == kVariantOmaha ? "common.variant.lumoraOmaha" : "common.variant.lumoraTexas";
  }
  if (variant == kVariantOmaha) return "table.gameType.omaha";
  if (variant == kVariantTexas) return "table.gameType.texas";
  return nullptr;
}

void CTndPokerTableInfoCtrl::ResolveGameType() {
  if (!m_gameTypeText.empty() || m_table == nullptr) return;
  CTndPokerDataTableState* state = m_table->GetDataTableState();
  if (state == nullptr) return;
  // Another variant leaves it empty, to be tried again on the next refresh.
  if (const char* id = GameTypeTextId(*state)) m_gameTypeText = Localized(id);
}

void CTndPokerTableInfoCtrl::Refresh() {
  if (m_elements == nullptr) return;
  m_currentHandText.clear();
  if (const auto current = m_elements->currentHand.lock()) {
    if (m_currentHandId != 0 && TextOf(current.get()) != nullptr) {
      m_currentHandText = HandLine(Localized("table.handId.hand"), m_currentHandId);
      TextOf(current.get())->SetText(m_currentHandText);
    }
    current->SetVisible(m_currentHandId != 0);
  }
  m_previousHandText.clear();
  if (const auto previous = m_elements->previousHand.lock()) {
    const bool shown = m_table != nullptr && !m_table->IsReplayer() && m_previousHandId != 0;
    if (shown) {
      m_previousHandText = HandLine(Localized("table.handId.previous"), m_previousHandId);
      if (libvint::ITextField* field = TextOf(previous.get())) field->SetText(m_previousHandText);
    }
    previous->SetVisible(shown);
  }
  if (const auto button = m_elements->replayerButton.lock()) button->SetVisible(IsReplayerButtonAllowed());
  ResolveGameType();
  Write(m_elements->gameType, m_gameTypeText);
  Write(m_elements->stake, m_stakeText);
}

void CTndPokerTableInfoCtrl::RefreshLocked() {
  if (m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  Refresh();
}

void CTndPokerTableInfoCtrl::OnTableHandChanged(libvint::IEvent* event) {
  CTndPokerDataTableState* state = m_table ? m_table->GetDataTableState() : nullptr;
  if (state == nullptr || event == nullptr || event->GetTarget() != static_cast<libvint::IEventDispatcher*>(state)) {
    return;
  }
  if (m_currentHandId != 0) m_previousHandId = m_currentHandId;
  m_currentHandId = state->GetHandId();
  RefreshLocked();
}

void CTndPokerTableInfoCtrl::SetStakeText(const TTndString<char>& text) {
  m_stakeText = text;
  RefreshLocked();
}

void CTndPokerTableInfoCtrl::Reset() {
  m_currentHandId = 0;
  m_previousHandId = 0;
  m_gameTypeText.clear();
  m_stakeText.clear();
  RefreshLocked();
}

void CTndPokerTableInfoCtrl::Resize(int32_t, libvint::IStage* stage) {
  if (stage != nullptr) {
    const CTndStageLock lock(stage);
    BindStage(stage);
    Refresh();
  }
  m_stage = stage;
}

void CTndPokerTableInfoCtrl::RequestReplayer() {
  if (m_previousHandId == 0 || m_table == nullptr) return;
  const auto parameters = m_table->GetTableParameters();
  CTndVariant payload;
  payload.SetKey("handId", m_previousHandId);
  payload.SetKey("instanceId", "rp" + m_table->GetInstanceId());
  payload.SetKey("sngTournamentId", parameters ? parameters->extraTournamentId : uint64_t{0});
  payload.SetKey("mttTournamentId", parameters ? parameters->mttTournamentId : uint64_t{0});
  payload.SetKey("cashgameId", parameters ? parameters->cashGameId : int32_t{0});
  if (libvint::CBoss* boss = libvint::CBoss::GetInstance())
    boss->PostMessage(VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, payload);
}

int32_t CTndPokerTableInfoCtrl::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (m_stage == nullptr || m_elements == nullptr) return -1;
  if (sender == nullptr) {
    if (id == kLanguageLoaded || id == VRM_TNDPOKERLIB_TABLE_OPENED || id == VRM_TNDPOKERLIB_OPEN_TABLES_CHANGED)
      RefreshLocked();
    return -1;
  }
  const auto button = m_elements->replayerButton.lock();
  if (id != kLeftButtonUp || !button || sender != static_cast<libvint::IDisplayObject*>(button.get())) return -1;
  RequestReplayer();
  return 0;
}

}  // namespace tndpokerlib
