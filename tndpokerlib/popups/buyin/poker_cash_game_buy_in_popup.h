#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/popups/buyin/buy_in_balance_visibility.h"
#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/poker_cash_game_buy_in_popup_tickets_list_data_provider.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CEventListener;
class CLangLocalizer;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CCheckBox2;
class CSlider;
class CPopupAvatarSelector;
class CTndComboBoxHelper;
class CTndPokerCurrencyFormatter;
class CToggle;
class ITndCommonDBUserSettingsTable;
class ITndPokerDBBalanceTable;
class ITndPokerDBCashGamesTicketsTable;
class ITndPokerJurisdictionService;
class ITndPokerTable;
class ITndPokerTablesManager;

// The dialog in which the player chooses how much to bring to a cash table:
// on taking a seat (first buy-in, "onestep") or while seated (top-up,
// "buyin"), paid in cash or from a cash-game ticket, within the game's range
// and the funds, once the jurisdiction's reality check allows. Made by its
// cash table (which it belongs to and which outlives it) on the object
// "cashGameBuyInPopup" of the table's stage; the table forwards the server's
// buy-in messages and its window's messages. Esc closes it as its close
// button does. Runs on the table window's message thread; display changes
// under the stage lock.
class CTndPokerCashGameBuyInPopup : public ITndAppCommonUIView,
                                    public libvint::IWindowMessageCallback,
                                    public ITndCashGameBuyInTicketsSource {
 public:
  explicit CTndPokerCashGameBuyInPopup(ITndPokerTable* table);
  ~CTndPokerCashGameBuyInPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void ShowForBuyIn(const CTndVariant& request, uint64_t ticketId);
  virtual void ShowForTopUp(const CTndVariant& request);
  virtual void SetTableStack(int64_t amount);
  virtual void OnBuyInAccepted(const CTndVariant& reply);
  virtual void OnBuyInRejected(const CTndVariant& reply);
  virtual int64_t GetRequestedBuyIn() const { return m_requestedBuyIn; }
  virtual int64_t GetMaxAmount() const { return m_maxToBuy; }
  virtual int64_t GetAvailableFunds();
  virtual void RecalculateLimits();
  virtual bool IsFirstBuyIn() const { return m_mode == 0; }

  std::vector<std::shared_ptr<CTndVariant>> GetTicketRecords() const override { return m_tickets; }

  // The other names the table core knows these by.
  void ShowOneStepOffer(const CTndVariant& request, uint64_t ticketId) { ShowForBuyIn(request, ticketId); }
  void ShowLowStackRequest(const CTndVariant& request) { ShowForTopUp(request); }

  int64_t GetMinToBuy() const { return m_minToBuy; }
  bool PaysWithCash() const { return m_payWithCash; }
  uint64_t GetSelectedTicketId() const { return m_selectedTicketId; }
  int64_t GetRealityCheckRequestId() const { return m_realityCheck.GetRequestId(); }
  int64_t GetSliderValue() const;
  bool IsBuyInEnabled() const;
  CPopupAvatarSelector* GetAvatarSelector() const { return m_avatarSelector.get(); }
  CTndComboBoxHelper* GetTicketCombo() const { return m_ticketCombo.get(); }

 protected:
  struct SChildren {
    virtual ~SChildren() = default;
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outsideTouchArea = nullptr;
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* movableArea = nullptr;
    libvint::CDisplayObject* ticketSelectionContainer = nullptr;
    libvint::CDisplayObject* ticketSelector = nullptr;
    libvint::CTextField* stakesText = nullptr;
    libvint::CTextField* gameTypeText = nullptr;
    libvint::CDisplayObject* ticketBalanceContainer = nullptr;
    libvint::CTextField* ticketBalanceText = nullptr;
    libvint::CDisplayObject* cashBalanceContainer = nullptr;
    libvint::CTextField* cashBalanceText = nullptr;
    libvint::CDisplayObject* balanceHiddenIndicator = nullptr;
    libvint::CDisplayObject* paymentMethodLayout = nullptr;
    libvint::CDisplayObject* cashButton = nullptr;
    CCheckBox2* ticketButton = nullptr;
    libvint::CDisplayObject* sliderContainer = nullptr;
    libvint::CDisplayObject* minContainer = nullptr;
    libvint::CDisplayObject* maxContainer = nullptr;
    libvint::CTextField* minText = nullptr;
    libvint::CTextField* maxText = nullptr;
    CSlider* slider = nullptr;
    std::shared_ptr<libvint::CEventListener> sliderListener;
    libvint::CDisplayObject* valueContainer = nullptr;
    libvint::CTextField* inputText = nullptr;
    libvint::CEditBox* inputBox = nullptr;
    libvint::CDisplayObject* buyInButton = nullptr;
    libvint::CDisplayObject* depositButton = nullptr;
    libvint::CDisplayObject* autoTopUpContainer = nullptr;
    CToggle* autoTopUpToggle = nullptr;
    libvint::CTextField* autoTopUpStatusText = nullptr;
    libvint::CTextField* footerText = nullptr;
  };

  virtual bool LoadConfiguration(const CTndVariant& record, const CTndVariant& definitions);
  virtual void BindLayout(libvint::IStage* stage);
  virtual std::unique_ptr<SChildren> NewChildrenRecord() { return std::make_unique<SChildren>(); }
  virtual void BindExtraChildren(libvint::IStage*, SChildren*) {}
  virtual void ApplyAvatarSelectionLayout(bool withAvatar);
  virtual bool ApplyTypedAmount();
  virtual void OnSliderChange(libvint::IEvent* event);
  virtual void LoadCashGameRecord();
  virtual void UpdateGameTexts();
  virtual void UpdateCashBalance();
  virtual void UpdatePaymentSection();
  virtual void UpdateFooter();
  virtual void RefreshTicketValue(uint64_t ticketId);
  virtual void ShowPlainAmount(int64_t amount);
  virtual void UpdateAutoTopUpToggle();
  virtual int64_t GetMinimumAmount() const;
  virtual int64_t GetChosenAmount();
  virtual float GetDefaultFraction();
  virtual void SetSliderPosition(float fraction, bool remember);
  virtual void Confirm();

  SChildren* Children() const { return m_current; }
  // Text of the table's amount style (2 money, 3 input and minimum, 5 local currency).
  TTndString<char> Amount(int64_t amount, int32_t style) const;
  libvint::CLangLocalizer* Localizer() const;
  void PostFromStage(uint32_t id, const CTndVariant& data);
  bool IsFastCash() const { return m_fastCash; }
  bool IsOpenedByLowStack() const { return m_openedByLowStack; }

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_mode = 1;
  int64_t m_maxToBuy = 0;
  int64_t m_minToBuy = 0;
  int64_t m_buyRangeMin = 0;
  int64_t m_buyRangeMax = 0;
  __SCashGameDBTableRecord__ m_cashGame;

 private:
  bool ReadRange(const CTndVariant& request, const char* key, int64_t& low, int64_t& high) const;
  void EvaluateRealityCheck(bool& enabled);
  void CloseEmbeddedLists();
  int32_t OnClick(libvint::IDisplayObject* sender);
  bool FromOwnStage(libvint::IDisplayObject* sender) const;
  ITndPokerJurisdictionService* Jurisdiction() const;
  ITndPokerTablesManager* TablesManager() const;

  CTndBuyInBalanceVisibility m_balanceVisibility;
  bool m_openedByLowStack = false;
  bool m_payWithCash = true;
  bool m_firstBuyInWithCash = true;
  bool m_fastCash = true;
  uint64_t m_selectedTicketId = 0;
  bool m_autoTopUpAvailable = false;
  std::vector<std::shared_ptr<CTndVariant>> m_tickets;
  int64_t m_selectedTicketValue = -1;
  int64_t m_seatTicketValue = -1;
  int64_t m_pendingTopUp = 0;
  int64_t m_requestedBuyIn = 0;
  int64_t m_targetStack = 0;
  int64_t m_tableStack = 0;
  int64_t m_realBuyRangeMin = -1;
  int64_t m_realBuyRangeMax = -1;
  std::shared_ptr<CTndPokerCashGameBuyInPopupTicketsListDataProvider> m_ticketsProvider;
  std::map<libvint::IStage*, std::unique_ptr<SChildren>> m_layouts;
  SChildren* m_current = nullptr;
  std::shared_ptr<CPopupAvatarSelector> m_avatarSelector;
  std::unique_ptr<CTndComboBoxHelper> m_ticketCombo;
  ITndPokerDBBalanceTable* m_balance = nullptr;
  ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  ITndPokerDBCashGamesTicketsTable* m_cashGameTickets = nullptr;
  ITndCommonDBUserSettingsTable* m_userSettings = nullptr;
  CTndBuyInRealityCheck m_realityCheck;
  int64_t m_savedSliderValue = 0;
};

}  // namespace tndpokerlib
