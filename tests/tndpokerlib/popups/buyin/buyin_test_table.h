#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/variant.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/shell/one_touch_close_ui_layer.h"
#include "tndpokerlib/shell/poker_manager_accessors.h"
#include "tndpokerlib/table/poker_data_table_state.h"
#include "tndpokerlib/table/poker_table.h"
#include "tndpokerlib/table/poker_table_settings_cache.h"

namespace buyintest {

// Until the cash table lands: a table that owns nothing but its parameters
// and forwards the server's buy-in messages to its popup as the cash table
// does ("onestep"/"buyin" -> ShowForBuyIn with the open parameters'
// "ticket"; "lowstack" -> ShowForTopUp; "buyin"/"ok" -> OnBuyInAccepted,
// any other "buyin" -> OnBuyInRejected). Amount styles: 2 and 3 the euro
// text, 5 empty (no local currency). Used on the test thread.
class CBuyInTestTable : public tndpokerlib::ITndPokerTable {
 public:
  CBuyInTestTable() { m_parameters = std::make_shared<CPokerTableParameters>(); }

  CPokerTableParameters& Parameters() { return *m_parameters; }
  void SetPopup(tndpokerlib::CTndPokerCashGameBuyInPopup* popup) { m_popup = popup; }

  // One server message {"tags", "payLoad"} as the cash table handles it.
  void Deliver(const CTndVariant& message) {
    CTndVariant* tags = nullptr;
    CTndVariant* payload = nullptr;
    if (m_popup == nullptr || !message.TryGet("tags", &tags) || tags->Count() == 0) return;
    if (!message.TryGet("payLoad", &payload)) payload = &m_empty;
    const std::string first = tags->GetVector()[0]->ToString().c_str();
    const std::string second = tags->Count() > 1 ? tags->GetVector()[1]->ToString().c_str() : "";
    if (first == "onestep" && second == "buyin") {
      CTndVariant* ticket = nullptr;
      const uint64_t id =
          m_parameters->specific.GetType() == CTndVariant::TYPE_MAP && m_parameters->specific.TryGet("ticket", &ticket)
              ? ticket->ToUInt64()
              : 0;
      m_popup->ShowForBuyIn(*payload, id);
    } else if (first == "lowstack") {
      m_popup->ShowForTopUp(*payload);
    } else if (first == "buyin" && second == "ok") {
      if (m_popup->IsFirstBuyIn()) ++firstBuyIns;
      m_popup->OnBuyInAccepted(*payload);
    } else if (first == "buyin") {
      m_popup->OnBuyInRejected(*payload);
    }
  }

  std::shared_ptr<const CPokerTableParameters> GetTableParameters() const override { return m_parameters; }
  TTndString<char> GetInstanceId() const override { return m_parameters->instance; }
  tndpokerlib::CTndPokerDataTableState* GetDataTableState() override { return &m_state; }
  TTndString<char> FormatAmount(int64_t amount, int32_t kind, int32_t) override {
    if (kind == 5) return "";
    const bool negative = amount < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    return TTndString<char>::Format("%s\xE2\x82\xAC%llu.%02llu", negative ? "-" : "",
                                    static_cast<unsigned long long>(magnitude / 100),
                                    static_cast<unsigned long long>(magnitude % 100));
  }
  bool IsAutoTopUpEnabled() const override { return autoTopUp; }
  void SetAutoTopUpEnabled(bool enabled) override { autoTopUp = enabled; }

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

  bool autoTopUp = false;
  int32_t firstBuyIns = 0;

 private:
  std::shared_ptr<CPokerTableParameters> m_parameters;
  tndpokerlib::CTndPokerCashGameBuyInPopup* m_popup = nullptr;
  tndpokerlib::CTndPokerDataTableState m_state;
  tndpokerlib::CTndPokerTableSettingsCache m_settings;
  tndpokerlib::CTndOneTouchCloseUILayer m_layer;
  CTndVariant m_empty;
};

}  // namespace buyintest
