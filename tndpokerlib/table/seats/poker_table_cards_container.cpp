#include "tndpokerlib/table/seats/poker_table_cards_container.h"

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/table/seats/poker_card_deck.h"
#include "tndpokerlib/media/poker_texture_services.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {

namespace {

constexpr int32_t kNoSituation = -1;

}  // namespace

CTndPokerTableCardsContainer::CTndPokerTableCardsContainer(ITndPokerTable* table) : m_table(table) {
  TndQueryPokerService(kTndPokerTextureServicesGuid, &m_textures);
}

// The state holds its listeners weakly, and the table may have destroyed it
// already: letting the listener go is enough, the state is not touched.
CTndPokerTableCardsContainer::~CTndPokerTableCardsContainer() = default;

bool CTndPokerTableCardsContainer::CardAnimations() const {
  return m_table == nullptr || m_table->GetSettingsCache().IsCardMovementAnimations();
}

bool CTndPokerTableCardsContainer::Create(const std::shared_ptr<libvint::IDisplayObject>& scene,
                                          const CTndVariant& definitions) {
  if (m_deck || !scene || scene->GetName().empty()) return false;
  m_sceneName = scene->GetName();
  m_deck = std::make_shared<CTndPokerCardDeck>();
  m_deck->ShowCards(false);
  m_deck->SetPileDepth(CTndPokerCardDeck::kBoardPileDepth);
  if (m_textures != nullptr) {
    m_deck->SetCardBackName(m_textures->GetCardBackName());
    if (!m_textures->GetCardDeckName().empty()) m_deck->SetCardDeckName(m_textures->GetCardDeckName());
  }
  m_cardAnimations = CardAnimations();
  m_deck->SetAnimationsEnabled(m_cardAnimations);
  m_deck->SetStepMessage(CTndPokerCardDeck::kStepFlop, VRM_TNDPOKERLIB_TABLE_FLOP_DEALT);
  m_deck->SetStepMessage(CTndPokerCardDeck::kStepTurn, VRM_TNDPOKERLIB_TABLE_TURN_DEALT);
  m_deck->SetStepMessage(CTndPokerCardDeck::kStepRiver, VRM_TNDPOKERLIB_TABLE_RIVER_DEALT);
  if (!m_deck->Create(scene, definitions)) {
    m_deck.reset();
    return false;
  }
  m_shown = scene->IsVisible();
  m_stage.Reset(scene->GetStage());
  m_orientation = TndViewDeviceOrientation();
  m_sceneRoots[static_cast<size_t>(m_orientation)] = TndViewObject(scene);
  AttachOrientation(m_orientation);
  CTndPokerDataTableState* state = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
  if (state != nullptr) {
    m_changeListener = libvint::CEventListener::Create(
        CTndPokerDataTableState::kCardsChangeEvent, [this](libvint::IEvent* event) { OnTableCardsDataChanged(event); });
    state->AddEventListener(m_changeListener);
  }
  return true;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTableCardsContainer::GetRootObject() {
  return m_sceneRoots[static_cast<size_t>(m_orientation)].lock();
}

libvint::CDisplayObject* CTndPokerTableCardsContainer::SceneRoot(int32_t orientation) const {
  if (orientation < 1 || orientation > 2) return nullptr;
  return m_sceneRoots[static_cast<size_t>(orientation)].lock().get();
}

bool CTndPokerTableCardsContainer::Show(bool show) {
  if (show == m_shown) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  m_shown = show;
  if (show) {
    AttachOrientation(m_orientation);
    OnTableCardsDataChanged(nullptr);
  }
  if (libvint::CDisplayObject* root = SceneRoot(m_orientation)) root->SetVisible(show);
  return true;
}

void CTndPokerTableCardsContainer::SetOrientation(int32_t orientation, int32_t extra) {
  if (m_deck) m_deck->SetOrientation(orientation, extra);
  if (!m_shown) return;
  if (libvint::CDisplayObject* root = SceneRoot(orientation)) root->SetVisible(false);
}

void CTndPokerTableCardsContainer::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (m_deck) m_deck->Resize(orientation, stage);
  if (orientation == 1 || orientation == 2) m_orientation = orientation;
  if (!m_shown) return;
  AttachOrientation(m_orientation);
  if (libvint::CDisplayObject* root = SceneRoot(m_orientation)) root->SetVisible(true);
}

void CTndPokerTableCardsContainer::AttachOrientation(int32_t orientation) {
  if (orientation < 1 || orientation > 2) return;
  auto& slot = m_sceneRoots[static_cast<size_t>(orientation)];
  if (slot.expired()) slot = TndViewFindOnStageShared(m_stage.Get(), m_sceneName);
  if (m_seatCount > 0) SetPlayerCount(m_seatCount);
}

void CTndPokerTableCardsContainer::SetPlayerCount(int32_t count) {
  m_seatCount = count;
  libvint::CDisplayObject* root = SceneRoot(m_orientation);
  if (root == nullptr) return;
  const CTndVariant* layout = TndRecord::MemberPointer(root->GetTag(), TTndString<char>::Format("%d", count).c_str());
  if (layout == nullptr) return;
  // The tag is the root's own: loading may replace it, so load a copy.
  const CTndVariant copy = *layout;
  root->LoadDefinition(copy);
}

int32_t CTndPokerTableCardsContainer::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (sender == nullptr && (id == VRM_TNDPOKERLIB_CARD_DECK_CHANGED || id == VRM_TNDPOKERLIB_CARD_BACK_CHANGED)) {
    RefreshDeck();
    return -1;
  }
  if (m_table == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_TABLE_SETTINGS_CHANGED) {
    const bool animations = CardAnimations();
    if (animations != m_cardAnimations) {
      m_cardAnimations = animations;
      RefreshDeck();
    }
    return -1;
  }
  if (m_deck && m_deck->OnMessage(sender, id, data) == 0) return 0;
  return -1;
}

void CTndPokerTableCardsContainer::RefreshDeck() {
  if (!m_deck) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (m_textures != nullptr) {
    m_deck->SetCardBackName(m_textures->GetCardBackName());
    if (!m_textures->GetCardDeckName().empty()) m_deck->SetCardDeckName(m_textures->GetCardDeckName());
  }
  m_deck->SetAnimationsEnabled(m_cardAnimations);
}

void CTndPokerTableCardsContainer::HighlightCards(const CTndVariant& cards) {
  if (!m_deck || cards.GetType() == CTndVariant::TYPE_EMPTY) return;
  m_deck->HighlightCards(cards.ToString());
}

void CTndPokerTableCardsContainer::ClearHighlights() {
  if (m_deck) m_deck->ClearHighlights();
}

void CTndPokerTableCardsContainer::ClearTableCards(bool animate) {
  m_rabbitStreets = {};
  if (m_deck) m_deck->ClearTableCards(animate);
}

void CTndPokerTableCardsContainer::ResetTable() {
  m_rabbitStreets = {};
  if (m_deck) m_deck->ResetTable();
}

bool CTndPokerTableCardsContainer::IsFlopDealt() { return m_deck && m_deck->IsFlopOnTable(); }
bool CTndPokerTableCardsContainer::IsTurnDealt() { return m_deck && m_deck->IsTurnOnTable(); }
bool CTndPokerTableCardsContainer::IsRiverDealt() { return m_deck && m_deck->IsRiverOnTable(); }

void CTndPokerTableCardsContainer::Reapply(const std::vector<TTndString<char>>& board, int32_t count) {
  if (count < 3 || count > 5) {
    m_deck->ResetTable();
    return;
  }
  m_deck->DealFlop({board[0], board[1], board[2]}, "", false, 0, -1, false);
  if (count >= 4) m_deck->DealTurn(board[3], "", false, 0, -1, false);
  if (count == 5) m_deck->DealRiver(board[4], "", false, 0, -1, false);
}

void CTndPokerTableCardsContainer::OnTableCardsDataChanged(libvint::IEvent* event) {
  if (!m_shown || !m_deck) return;
  CTndPokerDataTableState* state = nullptr;
  bool animate = true;
  if (event != nullptr) {
    state = dynamic_cast<CTndPokerDataTableState*>(event->GetTarget());
  } else {
    state = m_table != nullptr ? m_table->GetDataTableState() : nullptr;
    animate = m_animateOnRefresh;
  }
  if (state == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  const std::vector<TTndString<char>> board = state->GetBoardCards();
  const auto count = static_cast<int32_t>(board.size());
  const int32_t shown = m_deck->GetBoardCardCount();
  m_rabbitStreets = {};
  if (count == shown) {
    Reapply(board, count);
    return;
  }
  if (count == 0) {
    m_deck->ClearTableCards(true);
    return;
  }
  const std::shared_ptr<CTndPokerTableTagData> record = state->GetTagData();
  const bool replay = m_table != nullptr && m_table->IsReplayer();
  TTndString<char> situation;
  bool dealAnimated = false;
  int32_t timeMs = 0;
  if (record && record->GetStreetStep() > kNoSituation) {
    if (replay) {
      dealAnimated = animate && shown < count;
    } else {
      situation = TTndString<char>::Format("situation%d", record->GetStreetStep());
      dealAnimated = animate;
      timeMs = record->GetStreetDelay();
    }
  }
  if (count == 3) {
    m_deck->TakeBackRiver();
    m_deck->TakeBackTurn();
    m_deck->DealFlop({board[0], board[1], board[2]}, situation, dealAnimated, timeMs, -1, false);
  } else if (count == 4) {
    m_deck->TakeBackRiver();
    if (!m_deck->IsFlopOnTable() || replay)
      m_deck->DealFlop({board[0], board[1], board[2]}, situation, false, timeMs, -1, false);
    m_deck->DealTurn(board[3], situation, dealAnimated, timeMs, -1, false);
  } else if (count == 5) {
    if (!m_deck->IsFlopOnTable() || replay)
      m_deck->DealFlop({board[0], board[1], board[2]}, situation, false, timeMs, -1, false);
    if (!m_deck->IsTurnOnTable() || replay) m_deck->DealTurn(board[3], situation, false, timeMs, -1, false);
    m_deck->DealRiver(board[4], situation, dealAnimated, timeMs, -1, false);
  }
}

void CTndPokerTableCardsContainer::ShowRabbitHuntCards(int32_t street, const std::vector<TTndString<char>>& codes,
                                                       const TTndString<char>& animation) {
  if (!m_deck || street < 1 || street > 3) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  const bool animate = m_cardAnimations;
  if (street == 1 && codes.size() == 3) {
    m_deck->DealFlop(codes, animation, animate, 0, -1, false);
  } else if (street == 2 && codes.size() == 1) {
    m_deck->DealTurn(codes[0], animation, animate, 0, -1, false);
  } else if (street == 3 && codes.size() == 1) {
    m_deck->DealRiver(codes[0], animation, animate, 0, -1, false);
  } else {
    return;
  }
  m_rabbitStreets[static_cast<size_t>(street)] = true;
}

void CTndPokerTableCardsContainer::OnRabbitHuntTimeOver() {
  if (!m_deck) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  if (m_rabbitStreets[1]) {
    m_deck->ClearTableCards(m_cardAnimations);
  } else {
    if (m_rabbitStreets[3]) m_deck->TakeBackRiver();
    if (m_rabbitStreets[2]) m_deck->TakeBackTurn();
  }
  m_rabbitStreets = {};
}

}  // namespace tndpokerlib
