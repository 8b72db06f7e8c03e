#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_background_ctrl.h"
#include "tndpokerlib/table/poker_table_cards_container.h"
#include "tndpokerlib/table/poker_table_chip_stack_pot.h"
#include "tndpokerlib/tablecore/poker_table_data_player_state.h"
#include "tndpokerlib/table/poker_table_player_action_ui.h"
#include "tndpokerlib/table/poker_table_seat_view.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace tabletest {

// The part of ITndAppCommonUIView every recording double shares: built on
// any root object, shown or hidden on request.
template <class TInterface>
class CRecordingView : public TInterface {
 public:
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant&) override {
    m_root = parent;
    return parent != nullptr;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override { return m_shown.exchange(show) != show; }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

 protected:
  std::shared_ptr<libvint::IDisplayObject> m_root;
  // Shown on the table's message thread, read by the test's.
  std::atomic<bool> m_shown = false;
};

// What a seat view was last told to show, from the seat state it was given.
class CRecordingSeatView : public CRecordingView<tndpokerlib::ITndPokerTableSeatView> {
 public:
  int32_t GetSeatIndex() const override { return m_seatIndex; }
  void SetSeatIndex(int32_t index) override { m_seatIndex = index; }
  int32_t GetServerSeat() const override { return m_serverSeat; }
  TTndString<char> GetPlayerAlias() const override { return name; }
  bool HasHoleCards() const override { return cards.size() == 2 && cards[1] != "none" && cards[1] != "unknown"; }
  void Update(const tndpokerlib::CTndPokerTableDataPlayerState& state) override {
    ++updates;
    m_serverSeat = state.GetServerSeat();
    name = state.GetName();
    status = state.GetStatus();
    stack = state.GetStack();
    bet = state.GetBet();
    dealer = state.IsDealer();
    cards = {state.GetHoleCard(0), state.GetHoleCard(1)};
  }
  void Build(const CTndVariant& common) override { built = common.GetType() == CTndVariant::TYPE_VECTOR; }
  void Configure(const CTndVariant& seatConfig, const CTndVariant&, int32_t holes, int32_t seats) override {
    holeCards = holes;
    seatCount = seats;
    m_shown = true;
    const CTndVariant* record = seatConfig.Count() > 0 ? seatConfig.GetVector()[0].get() : nullptr;
    CTndVariant* pos = nullptr;
    if (record != nullptr && record->TryGet("dealer_button_pos", &pos) && pos->Count() == 2) {
      m_dealerButton = {pos->GetVector()[0]->ToInt32(), pos->GetVector()[1]->ToInt32()};
    }
  }
  void SetDealerButton(const std::shared_ptr<libvint::IDisplayObject>&) override {}
  void SetPotPositions(const std::shared_ptr<const std::vector<libvint::SPoint>>& positions) override {
    potPositions = positions ? positions->size() : 0;
  }
  void SetLeaderIndicatorTexture(const TTndString<char>&) override {}
  void SetScaleFactor(float value) override { scale = value; }
  void ClearHand() override { ++clearedHands; }
  void DistributeWinnings() override { ++distributions; }
  void RefreshAmounts() override {}
  void SetConnectionState(int32_t state) override { connectionState = state; }
  void ShowLowBBWarning(bool show) override { lowBBWarnings.push_back(show); }
  void ShowEmote(const CTndVariant&) override { ++emotes; }
  void SetBounty(const TTndString<char>& text, bool) override { bounty = text; }
  libvint::SPoint GetDealerButtonPosition() override { return m_dealerButton; }
  libvint::SPoint GetDealFromPosition() override { return m_dealerButton; }

  std::string name;
  int32_t status = -1;
  int64_t stack = -1;
  int64_t bet = -1;
  bool dealer = false;
  std::vector<std::string> cards;
  bool built = false;
  int32_t holeCards = 0;
  int32_t seatCount = 0;
  size_t potPositions = 0;
  int updates = 0;
  int clearedHands = 0;
  int distributions = 0;
  int emotes = 0;
  int32_t connectionState = -1;
  std::vector<bool> lowBBWarnings;
  std::string bounty;
  float scale = 0.0f;

 private:
  int32_t m_seatIndex = -1;
  int32_t m_serverSeat = 0;
  libvint::SPoint m_dealerButton{};
};

class CRecordingPot : public CRecordingView<tndpokerlib::ITndPokerTableChipStackPot> {
 public:
  explicit CRecordingPot(bool main) : main(main) {}
  void SetAmount(int64_t value) override { amount = target = value; }
  void SetTargetAmount(int64_t value) override { target = value; }
  void AddAmount(int64_t value) override { amount = std::min(amount + value, target); }
  int64_t GetAmount() const override { return amount; }
  void SetScaleFactor(float value) override { scale = value; }

  const bool main;
  int64_t amount = 0;
  int64_t target = 0;
  float scale = 0.0f;
};

// The ids the table gave its background, in order, and how often it asked
// for the background again.
class CRecordingBackground : public CRecordingView<tndpokerlib::ITndPokerTableBackgroundCtrl> {
 public:
  void SetBackgroundId(int32_t id) override {
    const std::lock_guard lock(m_mutex);
    m_ids.push_back(id);
  }
  void ReapplyBackground() override { ++reapplied; }
  std::vector<int32_t> Ids() {
    const std::lock_guard lock(m_mutex);
    return m_ids;
  }

  std::atomic<int> reapplied{0};

 private:
  std::mutex m_mutex;
  std::vector<int32_t> m_ids;
};

// The board: follows the model's card events as the real one does.
class CRecordingBoard : public CRecordingView<tndpokerlib::ITndPokerTableCardsContainer> {
 public:
  explicit CRecordingBoard(tndpokerlib::ITndPokerTable& table) : m_table(table) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    tndpokerlib::CTndPokerDataTableState* model = m_table.GetDataTableState();
    if (model == nullptr) return false;
    m_listener = libvint::CEventListener::Create(
        tndpokerlib::CTndPokerDataTableState::kCardsChangeEvent, [this](libvint::IEvent*) {
          cards.clear();
          for (const auto& card : m_table.GetDataTableState()->GetBoardCards()) {
            cards.push_back(card);
          }
        });
    model->AddEventListener(m_listener);
    return CRecordingView::Create(parent, definitions);
  }
  void SetPlayerCount(int32_t count) override { players = count; }
  bool IsFlopDealt() override { return cards.size() >= 3; }
  bool IsTurnDealt() override { return cards.size() >= 4; }
  bool IsRiverDealt() override { return cards.size() >= 5; }
  void Clear() override { cards.clear(); }
  void ShowRabbitHuntCards(int32_t street, const std::vector<TTndString<char>>&, const TTndString<char>&) override {
    rabbitHuntStreets.push_back(street);
  }
  void OnRabbitHuntTimeOver() override { ++rabbitHuntTimeOvers; }

  std::vector<std::string> cards;
  int32_t players = 0;
  std::vector<int32_t> rabbitHuntStreets;
  int rabbitHuntTimeOvers = 0;

 private:
  tndpokerlib::ITndPokerTable& m_table;
  std::shared_ptr<libvint::CEventListener> m_listener;
};

// The action controls: on the hero's turn (the model's turn event with a
// list of choices) they offer the choices and ask for the turn alert.
class CRecordingActionUI : public CRecordingView<tndpokerlib::ITndPokerTablePlayerActionUI> {
 public:
  explicit CRecordingActionUI(tndpokerlib::ITndPokerTable& table) : m_table(table) {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override {
    tndpokerlib::CTndPokerDataTableState* model = m_table.GetDataTableState();
    if (model == nullptr) return false;
    m_listener = libvint::CEventListener::Create(tndpokerlib::CTndPokerDataTableState::kPlayerTurnEvent,
                                                 [this](libvint::IEvent*) { OnTurn(); });
    model->AddEventListener(m_listener);
    // As the real panel does, nothing of it shows before a turn: the
    // asset set's panel would cover the table's pictures.
    if (auto* root = dynamic_cast<libvint::CDisplayObject*>(parent.get())) root->SetVisible(false);
    return CRecordingView::Create(parent, definitions);
  }
  void HideActions() override {
    ++hidden;
    heroTurn = false;
  }
  void SetManualTimeBankButton(const std::shared_ptr<ITndAppCommonUIView>&) override {}

  // Written on the table's message thread, read by the test's.
  std::atomic<bool> heroTurn{false};
  std::atomic<int> heroTurns{0};
  std::atomic<int> hidden{0};

 private:
  void OnTurn() {
    const auto tag = m_table.GetDataTableState()->GetTagData();
    const tndpokerlib::CTndPokerTableTagPturn* turn = tag ? tag->GetPturn() : nullptr;
    if (turn == nullptr || turn->GetAllowedActions().empty()) return;
    heroTurn = true;
    ++heroTurns;
    m_table.SetTurnAlertEnabled(true);
  }

  tndpokerlib::ITndPokerTable& m_table;
  std::shared_ptr<libvint::CEventListener> m_listener;
};

// The server-notifications popup: keeps the flash records handed to it.
class CRecordingNotificationsPopup : public CRecordingView<tndpokerlib::ITndAppCommonUIView>,
                                     public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != tndpokerlib::VRM_TNDPOKERLIB_SHOW_NOTIFICATION) return -1;
    records.push_back(data);
    return 0;
  }

  std::vector<CTndVariant> records;
};

// The doubles the factories made, in the order they were made.
struct SViewDoubles {
  std::shared_ptr<CRecordingNotificationsPopup> notifications;
  std::vector<std::shared_ptr<CRecordingSeatView>> seats;
  std::vector<std::shared_ptr<CRecordingPot>> pots;
  std::shared_ptr<CRecordingBoard> board;
  std::shared_ptr<CRecordingActionUI> actions;
};

// Factories that make recording doubles into `doubles`.
inline tndpokerlib::STndTableControlFactories RecordingFactories(const std::shared_ptr<SViewDoubles>& doubles) {
  tndpokerlib::STndTableControlFactories factories;
  factories.playerContainer = [doubles](tndpokerlib::ITndPokerTable&) {
    auto seat = std::make_shared<CRecordingSeatView>();
    doubles->seats.push_back(seat);
    return seat;
  };
  factories.chipStackPot = [doubles](tndpokerlib::ITndPokerTable&, bool main) {
    auto pot = std::make_shared<CRecordingPot>(main);
    doubles->pots.push_back(pot);
    return pot;
  };
  factories.cardsContainer = [doubles](tndpokerlib::ITndPokerTable& table) {
    doubles->board = std::make_shared<CRecordingBoard>(table);
    return doubles->board;
  };
  factories.serverNotificationsPopup = [doubles](tndpokerlib::ITndPokerTable&) {
    doubles->notifications = std::make_shared<CRecordingNotificationsPopup>();
    return doubles->notifications;
  };
  factories.playerActionUI = [doubles](tndpokerlib::ITndPokerTable& table) {
    doubles->actions = std::make_shared<CRecordingActionUI>(table);
    return doubles->actions;
  };
  return factories;
}

}  // namespace tabletest
