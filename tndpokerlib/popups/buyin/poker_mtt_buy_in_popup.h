#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/popups/buyin/buy_in_balance_visibility.h"
#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEditBox;
class CEventListener;
class CImage;
class CTextField;
class IEvent;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CCheckBox2;
class CPopupAvatarSelector;
class CSlider;
class CTndComboBoxHelper;
class CTndPokerMttBuyInPopupTicketsListDataProvider;

// The lobby's dialog of a registration for one multi-table tournament: its
// name, logo, game, start or running time, late registration, buy-in and fee
// times the chosen multiplier, the cash balance, a phase text; cash or one of
// the fitting tournament tickets; the password of a private tournament. It
// registers by sending "addPlayer"; the reply comes back as 108715 (closes)
// or 108716 (shows the error); Esc closes it as its close button does. Made
// once by the lobby on 111274 on the stage object "mttBuyInPopup", held
// shared and reused; runs on the lobby window's message thread, display
// changes under the stage lock.
class CTndPokerMttBuyInPopup : public ITndAppCommonUIView, public libvint::IWindowMessageCallback {
 public:
  static constexpr int32_t kMinimumPasswordLength = 4;
  static constexpr int32_t kTimerPeriodMs = 500;

  CTndPokerMttBuyInPopup();
  ~CTndPokerMttBuyInPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hiding acts: Open shows the popup.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  virtual void Open(uint64_t tournamentId, uint64_t ticketId);
  virtual void LoadTournament();
  virtual void ResetForm();
  virtual void RefreshTickets();
  // -1 puts the slider at its minimum.
  virtual void SetupMultiplierSlider(int32_t value);
  virtual void UpdateBuyInInfo();
  virtual void UpdateBalance();
  virtual void UpdateTimes();
  virtual void UpdateBuyInAvailability();
  virtual void OnSliderChange(libvint::IEvent* event);
  virtual void Register();
  virtual void LoadLogo();
  virtual bool ShowLogoIfLoaded();
  virtual void UpdatePhaseInfo();

  // The ids "addPlayer" carries: none by cash; else exactly
  // min(multiplier, usable tickets), the selected one first, then the
  // others in list order.
  static std::vector<uint32_t> TicketIdsToSend(const std::vector<uint32_t>& usable, uint32_t selected,
                                               int32_t multiplier);
  // The asset id of a logo "image": an http(s) URL below `baseUrl`, or a
  // plain relative name (resolved below it by the cached-files service),
  // gives TndTournamentImageTextureId of the whole link; anything else, a
  // last component "." or "..", nothing.
  static TTndString<char> LogoAssetId(const TTndString<char>& image, const TTndString<char>& baseUrl);

  uint64_t GetTournamentId() const { return m_tournamentId; }
  uint32_t GetSelectedTicketId() const { return m_selectedTicketId; }
  int32_t GetMultiplier() const { return m_multiplier; }
  bool PaysByCash() const { return m_payByCash; }
  const TTndString<char>& GetLogoAssetId() const { return m_logoAssetId; }
  bool IsLogoRequested() const { return m_logoRequested; }
  int64_t GetRealityCheckRequestId() const { return m_realityCheck.GetRequestId(); }

 private:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* outerTouchArea = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CImage* logo = nullptr;
    libvint::CTextField* name = nullptr;
    libvint::CDisplayObject* startsContainer = nullptr;
    libvint::CTextField* starts = nullptr;
    libvint::CDisplayObject* runningContainer = nullptr;
    libvint::CTextField* running = nullptr;
    libvint::CDisplayObject* lateRegContainer = nullptr;
    libvint::CTextField* lateReg = nullptr;
    libvint::CDisplayObject* registrationClosed = nullptr;
    libvint::CTextField* gameType = nullptr;
    libvint::CDisplayObject* cashBalanceContainer = nullptr;
    libvint::CTextField* cashBalance = nullptr;
    libvint::CDisplayObject* balanceHiddenIndicator = nullptr;
    libvint::CDisplayObject* buyInInfoContainer = nullptr;
    libvint::CTextField* buyInInfo = nullptr;
    libvint::CDisplayObject* rakeInfoContainer = nullptr;
    libvint::CTextField* rakeInfo = nullptr;
    libvint::CDisplayObject* noTicketsContainer = nullptr;
    libvint::CDisplayObject* ticketSelectionContainer = nullptr;
    libvint::CDisplayObject* ticketSelector = nullptr;
    libvint::CDisplayObject* paymentLayout = nullptr;
    libvint::CDisplayObject* cashButton = nullptr;
    CCheckBox2* ticketButton = nullptr;
    libvint::CTextField* errorMessage = nullptr;
    libvint::CDisplayObject* passwordContainer = nullptr;
    libvint::CEditBox* password = nullptr;
    libvint::CDisplayObject* sliderContainer = nullptr;
    libvint::CTextField* minCounter = nullptr;
    libvint::CTextField* maxCounter = nullptr;
    CSlider* slider = nullptr;
    std::shared_ptr<libvint::CEventListener> sliderListener;
    libvint::CDisplayObject* valueContainer = nullptr;
    libvint::CTextField* inputValue = nullptr;
    libvint::CDisplayObject* buyInButton = nullptr;
    libvint::CDisplayObject* depositButton = nullptr;
    libvint::CDisplayObject* phaseContainer = nullptr;
    libvint::CTextField* phaseText = nullptr;
  };

  bool Bind(libvint::IStage* stage, SControls& controls);
  void BindControls(libvint::IStage* stage);
  SControls* Controls() const { return m_controls.Current(); }
  void PostFromStage(uint32_t id, const CTndVariant& data);
  int32_t OnClick(libvint::IDisplayObject* sender);
  int32_t OnOwnStageMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t OnBroadcast(uint32_t id, const CTndVariant& data);
  void ShowRegistrationError(const CTndVariant& data);
  void StartTimer();
  void StopTimers();
  void ReleaseLogo();
  bool IsClosed(int64_t now) const;
  bool CashAllowed() const { return m_cashAllowed; }
  bool PaysByTicket() const { return !m_payByCash; }
  std::vector<uint32_t> UsableTicketIds();

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  uint64_t m_tournamentId = 0;
  uint32_t m_selectedTicketId = 0;
  CTndVariant m_record;
  std::vector<TTndString<char>> m_tags;
  bool m_cashAllowed = true;
  bool m_ticketsAllowed = true;
  bool m_passwordProtected = false;
  int32_t m_maximumMultiplier = 1;
  int64_t m_buyIn = 0;
  // An unknown buy-in (no "buyIn" in the record) keeps the buy-in disabled.
  bool m_buyInKnown = false;
  bool m_payByCash = true;
  CTndBuyInBalanceVisibility m_balanceVisibility;
  uint64_t m_startTime = 0;
  uint64_t m_registrationCloses = 0;
  int32_t m_multiplier = 1;
  std::vector<__STournamentTicketDBTableRecord__> m_usableTickets;
  bool m_logoRequested = false;
  TTndString<char> m_logoAssetId;
  std::shared_ptr<CTndPokerMttBuyInPopupTicketsListDataProvider> m_ticketsProvider;
  CTndVariant m_phaseWithDate;
  CTndVariant m_phaseNoDate;
  int64_t m_timeZoneOffset = 0;
  TTndStageBindings<SControls> m_controls;
  std::shared_ptr<CPopupAvatarSelector> m_avatarSelector;
  std::unique_ptr<CTndComboBoxHelper> m_ticketCombo;
  std::unique_ptr<CCachedAssetsLoadingHelper> m_logoLoader;
  CTndBuyInRealityCheck m_realityCheck;
  TTndString<char> m_savedPassword;
};

}  // namespace tndpokerlib
