#pragma once

#include <memory>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"

namespace tndtest {

// A table that owns its parameters, an empty game-state model, a settings
// cache and a close layer, and answers every other question with "no",
// zero or nothing: the stand-in that views and popups are built on in
// tests. A test's own table overrides what it plays. Used on the test
// thread.
class CNullPokerTable : public tndpokerlib::ITndPokerTable {
 public:
  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return m_parameters; }
  TTndString<char> GetInstanceId() const override { return m_parameters->instance; }
  tndpokerlib::CTndPokerDataTableState* GetDataTableState() override { return &m_state; }
  TTndString<char> FormatAmount(int64_t, int32_t, int32_t) override { return ""; }
  bool IsAutoTopUpEnabled() const override { return false; }
  void SetAutoTopUpEnabled(bool) override {}
  bool IsRailOrReplay() const override { return false; }
  bool IsReplayer() const override { return false; }
  bool IsPotLimit() const override { return false; }
  bool HasStateJump() const override { return false; }
  int64_t GetTableBigBlind() const override { return 0; }
  bool IsAmountInBigBlinds(bool) override { return false; }
  tndpokerlib::CTndPokerTableSettingsCache& GetSettingsCache() override { return m_settings; }
  int32_t GetThemedBackground(const CTndVariant&) override { return 0; }
  bool FindPlayerContainerByAlias(const TTndString<char>&,
                                  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>&) override {
    return false;
  }
  bool GetPlayerContainer(int32_t, std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer>&) override {
    return false;
  }
  libvint::IStage* GetCurrentGameStage() override { return nullptr; }
  void ActivateTable() override {}
  bool IsAttentionRequired() const override { return false; }
  void QueueServerMessage(const CTndObject&) override {}
  libvint::SPoint GetLastSeatPosition() const override { return {}; }
  uint32_t GetSeatViewCount() const override { return 0; }
  void SetTurnAlertEnabled(bool) override {}
  bool TakeRefreshMark1() override { return false; }
  bool TakeRefreshMark2() override { return false; }
  void OnConfirmedGameExitRequest(bool) override {}
  void UpdateTableTitle() override {}
  tndpokerlib::CTndOneTouchCloseUILayer& GetOneTouchCloseLayer() override { return m_layer; }
  void PresentTableMessageBox(const tndpokerlib::STableMessageBoxRequest&) override {}
  void OnTableMessageBoxTimeout() override {}
  bool CanRebuy() const override { return false; }
  bool IsAddOnAvailable() const override { return false; }
  bool GetRebuyOffer(const tndpokerlib::SMttRebuyAddonOffer**) const override { return false; }
  bool GetAddOnOffer(const tndpokerlib::SMttRebuyAddonOffer**) const override { return false; }
  bool IsMysteryProgressive() const override { return false; }
  bool IsBelowMaxBuyIn() override { return false; }
  int32_t GetHeroFaceDownSetting() const override { return 0; }
  bool HasHeroHoleCards() override { return false; }
  bool IsFlopDealt() override { return false; }
  bool IsTurnDealt() override { return false; }
  bool IsRiverDealt() override { return false; }
  bool IsAvatarVisible() override { return false; }
  int32_t GetTableKind() const override { return 0; }
  bool IsHudPopupShown() override { return false; }
  bool HasGameWithoutTable() const override { return false; }
  bool MayDropFromQueue() const override { return false; }
  bool IsBusy() const override { return false; }
  void CloseLeavingPopups() override {}

 protected:
  std::shared_ptr<CPokerTableParameters> m_parameters = std::make_shared<CPokerTableParameters>();
  tndpokerlib::CTndPokerDataTableState m_state;
  tndpokerlib::CTndPokerTableSettingsCache m_settings;
  tndpokerlib::CTndOneTouchCloseUILayer m_layer;
};

}  // namespace tndtest
