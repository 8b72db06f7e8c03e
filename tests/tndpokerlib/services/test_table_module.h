#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/json.h"
#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/game_modules_manager.h"
#include "libvint/core/igame_module.h"
#include "libvint/core/istage.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_replayer_table.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"

namespace tndpokerlib::testing {

// A table game module for the tables manager's tests: it keeps the open
// parameters, records the messages it is given (under its own lock, as a
// real table's queue), reports ready when the test says so (or at once from
// Load when asked), and answers the questions the manager asks as the test
// sets them. Also a replayer when its parameters carry a hand.
class CTestTableModule : public libvint::IGameModule, public ITndPokerTable, public ITndPokerReplayerTable {
 public:
  // Settings for the next modules made, shared by the test.
  struct SBehaviour {
    std::atomic<bool> readyAtLoad{false};
    std::atomic<bool> failInitialize{false};
    std::atomic<bool> failLoad{false};
  };

  explicit CTestTableModule(SBehaviour* behaviour) : m_behaviour(behaviour) {}

  // IGameModule
  bool Initialize(libvint::IStage* stage, void* params) override {
    if (m_behaviour->failInitialize || params == nullptr) return false;
    m_stage = stage;
    auto parameters = std::make_shared<CPokerTableParameters>(*static_cast<const CPokerTableParameters*>(params));
    const std::lock_guard lock(m_parametersMutex);
    m_parameters = std::move(parameters);
    m_state.SetTableType(tableType.load());
    return true;
  }
  bool Load(const TLoadedCallback&, void*) override {
    if (m_behaviour->failLoad) return false;
    if (m_behaviour->readyAtLoad) Ready();
    return true;
  }
  bool ConfirmExit() override { return true; }
  void ShowGameModuleStages(bool) override {}
  void GetStages(std::vector<libvint::IStage*>& stages) override {
    if (m_stage) stages.push_back(m_stage);
  }
  libvint::IStage* GetActiveStage() override { return m_stage; }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) override {
    if (id == VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST && sender != nullptr) ++closeRequests;
    return -1;
  }
  bool QueryInterface(const char* interfaceId, void** out) override {
    if (std::strcmp(interfaceId, ITndPokerTable::kInterfaceId) == 0) {
      *out = static_cast<ITndPokerTable*>(this);
      return true;
    }
    if (std::strcmp(interfaceId, ITndPokerReplayerTable::kInterfaceId) == 0 && GetTableParameters() &&
        GetTableParameters()->replayHandId != 0) {
      *out = static_cast<ITndPokerReplayerTable*>(this);
      return true;
    }
    return false;
  }

  // Tells the game-modules manager that the module has loaded.
  void Ready() {
    libvint::CBoss::GetInstance()->GetGameModulesManager()->NotifyGameReady(GetTableParameters()->moduleId);
  }

  // The messages given so far, as "tag" or "tag:instance" of the payLoad.
  std::vector<std::string> Received() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_received;
  }
  std::vector<std::string> Bodies() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_bodies;
  }

  // Runs `work` holding the table's own lock, as table code would.
  template <class TWork>
  void WithLock(TWork work) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    work();
  }

  // ITndPokerReplayerTable
  bool ReplayHand(uint64_t handId) override {
    if (replayerBusy) return false;
    replayedHands.push_back(handId);
    return true;
  }

  // ITndPokerTable: what the manager asks.
  // Set on the window's message thread, read by the test's as well.
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override {
    const std::lock_guard lock(m_parametersMutex);
    return m_parameters;
  }
  TTndString<char> GetInstanceId() const override {
    const auto parameters = GetTableParameters();
    return parameters ? parameters->instance : "";
  }
  CTndPokerDataTableState* GetDataTableState() override {
    m_state.SetTableType(tableType.load());
    return &m_state;
  }
  bool IsRailOrReplay() const override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return GetTableParameters()->rail || GetTableParameters()->replayHandId != 0;
  }
  bool IsReplayer() const override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return GetTableParameters()->replayHandId != 0;
  }
  libvint::IStage* GetCurrentGameStage() override { return m_stage; }
  void ActivateTable() override { ++broughtForward; }
  bool IsAttentionRequired() const override { return needsPlayer; }
  void QueueServerMessage(const CTndObject& message) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    CTndVariant payLoad;
    message.Get("payLoad", payLoad);
    CTndVariant tags;
    message.Get("tags", tags);
    std::string text = tags.GetType() == CTndVariant::TYPE_VECTOR && tags.Count() > 0 ? tags.GetVector()[0]->ToString()
                                                                                      : std::string("?");
    CTndVariant marker;
    if (payLoad.GetType() == CTndVariant::TYPE_MAP) {
      CTndVariant* found = nullptr;
      if (payLoad.TryGet("n", &found)) text += "#" + std::string(found->ToString());
    }
    m_received.push_back(text);
    m_bodies.push_back(std::string(TndObjectToJson(message)));
    if (slowQueue) std::this_thread::yield();
  }
  void OnConfirmedGameExitRequest(bool) override { ++exitRequests; }
  bool HasGameWithoutTable() const override {
    return GetTableParameters()->tableId == 0 &&
           (GetTableParameters()->cashGameId > 0 || GetTableParameters()->sngId > 0);
  }
  bool MayDropFromQueue() const override { return closeWhenUnknown; }
  bool IsBusy() const override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return busy;
  }

  // ITndPokerTable: the rest answers neutral values.
  bool IsPotLimit() const override { return false; }
  bool HasStateJump() const override { return false; }
  int64_t GetTableBigBlind() const override { return 0; }
  bool IsAmountInBigBlinds(bool) override { return false; }
  CTndPokerTableSettingsCache& GetSettingsCache() override { return m_settings; }
  int32_t GetThemedBackground(const CTndVariant&) override { return 0; }
  bool FindPlayerContainerByAlias(const TTndString<char>&, std::shared_ptr<ITndPokerTablePlayerContainer>&) override {
    return false;
  }
  bool GetPlayerContainer(int32_t, std::shared_ptr<ITndPokerTablePlayerContainer>&) override { return false; }
  libvint::SPoint GetLastSeatPosition() const override { return {}; }
  uint32_t GetSeatViewCount() const override { return 0; }
  TTndString<char> FormatAmount(int64_t, int32_t, int32_t) override { return ""; }
  void SetTurnAlertEnabled(bool) override {}
  bool TakeRefreshMark1() override { return false; }
  bool TakeRefreshMark2() override { return false; }
  void UpdateTableTitle() override {}
  CTndOneTouchCloseUILayer& GetOneTouchCloseLayer() override { return m_layer; }
  void PresentTableMessageBox(const STableMessageBoxRequest&) override {}
  void OnTableMessageBoxTimeout() override {}
  bool CanRebuy() const override { return false; }
  bool IsAddOnAvailable() const override { return false; }
  bool GetRebuyOffer(const SMttRebuyAddonOffer**) const override { return false; }
  bool GetAddOnOffer(const SMttRebuyAddonOffer**) const override { return false; }
  bool IsMysteryProgressive() const override { return false; }
  bool IsBelowMaxBuyIn() override { return false; }
  bool IsAutoTopUpEnabled() const override { return false; }
  void SetAutoTopUpEnabled(bool) override {}
  int32_t GetHeroFaceDownSetting() const override { return 0; }
  bool HasHeroHoleCards() override { return false; }
  bool IsFlopDealt() override { return false; }
  bool IsTurnDealt() override { return false; }
  bool IsRiverDealt() override { return false; }
  bool IsAvatarVisible() override { return false; }
  int32_t GetTableKind() const override { return -1; }
  bool IsHudPopupShown() override { return false; }
  void CloseLeavingPopups() override {}

  // What the test sets.
  std::atomic<int32_t> tableType{0};
  std::atomic<bool> needsPlayer{false};
  bool busy = false;
  std::atomic<bool> replayerBusy{false};
  std::atomic<bool> closeWhenUnknown{true};
  std::atomic<bool> slowQueue{false};
  // What the manager did.
  std::atomic<int32_t> broughtForward{0};
  std::atomic<int32_t> exitRequests{0};
  std::atomic<int32_t> closeRequests{0};
  std::vector<uint64_t> replayedHands;

 private:
  SBehaviour* m_behaviour;
  mutable std::recursive_mutex m_mutex;
  libvint::IStage* m_stage = nullptr;
  mutable std::mutex m_parametersMutex;
  std::shared_ptr<const CPokerTableParameters> m_parameters;
  CTndPokerDataTableState m_state;
  CTndPokerTableSettingsCache m_settings;
  CTndOneTouchCloseUILayer m_layer;
  std::vector<std::string> m_received;
  std::vector<std::string> m_bodies;
};

}  // namespace tndpokerlib::testing
