#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/popups/buyin/buy_in_balance_visibility.h"
#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCheckBox2;
class CPopupAvatarSelector;

// The dialog in which the player confirms a sit-and-go registration: one
// queue's buy-in, game, stack, level length, prizes, balance and total; cash
// or tournament tickets; several tables at once in the lobby, or the next
// cheaper or dearer queue of the kind at a table; the table limits and the
// jurisdiction's reality check. It sends nothing: per table it posts 111271
// {"id", "ticket" when a ticket pays} and its owner joins; Esc closes it as
// its close button does. Made once by the lobby (on 111269, lobby mode 1) or
// a sit-and-go table (table mode) on the stage object "sngBuyInPopup", held
// shared and reused; runs on the owner's window message thread, display
// changes under the stage lock.
class CTndPokerSngBuyInPopup : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  CTndPokerSngBuyInPopup();
  ~CTndPokerSngBuyInPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hiding acts: Open shows the popup.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void Open(uint32_t sngId, int32_t mode);
  virtual void Refresh();
  virtual void UpdatePlayAvailability(int64_t ticketCount);
  virtual void SelectTablesButton(libvint::CDisplayObject* button);
  virtual void UpdateTotalBuyIn();
  virtual void UpdateBalance();
  virtual void ApplyAvatarSelectionLayout(bool withAvatar);

  // The other name the sit-and-go tables know Open by (table mode).
  void ShowForSng(uint32_t sngId, int32_t mode) { Open(sngId, mode); }

  uint32_t GetSngId() const { return m_sngId; }
  int32_t GetNumberOfTables() const { return m_numberOfTables; }
  bool PaysByCash() const { return m_payByCash; }
  int64_t GetTicketCount() const { return m_ticketCount; }
  int64_t GetRealityCheckRequestId() const { return m_realityCheck.GetRequestId(); }

 protected:
  // What the jackpot popup changes of this one.
  virtual const char* NumberOfTablesSettingKey() const { return "sngBuyInPopupNumberOfTables"; }
  virtual uint32_t JoinMessageId() const { return VRM_TNDPOKERLIB_JOIN_SNG; }
  virtual uint32_t CanceledMessageId() const { return VRM_TNDPOKERLIB_SNG_BUYIN_CANCELED; }
  // The queues a step button moves through, by buy-in.
  virtual std::vector<uint32_t> SameKindQueueIds();
  // The step buttons in lobby mode.
  virtual bool StepsInLobby() const { return false; }

  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* prevBuyIn = nullptr;
    libvint::CDisplayObject* nextBuyIn = nullptr;
    libvint::CImage* gameTypeIndicator = nullptr;
    libvint::CTextField* sngGameTypeText = nullptr;
    libvint::CTextField* buyInValueText = nullptr;
    libvint::CTextField* gameTypeText = nullptr;
    libvint::CTextField* prize1 = nullptr;
    libvint::CTextField* prize2 = nullptr;
    libvint::CDisplayObject* prize2Container = nullptr;
    libvint::CTextField* chipsValue = nullptr;
    libvint::CTextField* blindLevelValue = nullptr;
    libvint::CTextField* balanceValue = nullptr;
    libvint::CDisplayObject* balanceHiddenIndicator = nullptr;
    libvint::CTextField* totalBuyIn = nullptr;
    libvint::CTextField* totalBuyInNative = nullptr;
    libvint::CDisplayObject* rakeInfoContainer = nullptr;
    libvint::CTextField* rakeInfo = nullptr;
    libvint::CDisplayObject* cashButton = nullptr;
    CCheckBox2* ticketButton = nullptr;
    libvint::CDisplayObject* playButton = nullptr;
    libvint::CDisplayObject* lobbyLayout = nullptr;
    libvint::CDisplayObject* balanceLayout = nullptr;
    libvint::CDisplayObject* paymentLayout = nullptr;
    libvint::CDisplayObject* gameSelectionLayout = nullptr;
    libvint::CDisplayObject* movableArea = nullptr;
    std::vector<libvint::CDisplayObject*> tablesButtons;
    libvint::CDisplayObject* selectedTablesButton = nullptr;
    // The jackpot popup's own parts.
    libvint::CTextField* prizePool = nullptr;
    libvint::CTextField* startingStack = nullptr;
    libvint::CDisplayObject* gameTypeSelector = nullptr;
    std::vector<libvint::CDisplayObject*> boostElements;
  };

  bool Bind(libvint::IStage* stage, SControls& controls);
  void BindControls(libvint::IStage* stage);
  SControls* Controls() const { return m_controls.Current(); }
  void PostFromStage(uint32_t id, const CTndVariant& data);
  std::vector<uint32_t> UsableTicketIds();
  void Play();
  int32_t OnClick(libvint::IDisplayObject* sender);
  bool IsLobbyMode() const { return m_mode == 1; }

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  uint32_t m_sngId = 0;
  int32_t m_numberOfTables = 0;
  bool m_payByCash = true;
  int32_t m_mode = 0;
  CTndBuyInBalanceVisibility m_balanceVisibility;
  TTndStageBindings<SControls> m_controls;
  std::shared_ptr<CPopupAvatarSelector> m_avatarSelector;
  int64_t m_ticketCount = 0;
  int64_t m_buyIn = 0;
  TTndString<char> m_jurisdiction;
  TndSngQueueRecordPtr m_queue;
  CTndBuyInRealityCheck m_realityCheck;
  TTndString<char> m_tournamentType;
  TTndString<char> m_game;
  int32_t m_minimumPlayers = 0;
};

}  // namespace tndpokerlib
