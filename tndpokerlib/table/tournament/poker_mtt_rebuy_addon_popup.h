#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/data/ipoker_db_tournament_tickets_table.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/buy_in_reality_check.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCheckBox2;
class CPopupAvatarSelector;
class CSlider;
class ITndPokerDBTournamentsDataTable;
class ITndPokerJurisdictionService;
class ITndPokerTable;
struct SMttRebuyAddonOffer;

// The dialog of a tournament table in which the player buys a rebuy (after
// busting, or under the stack limit) or the add-on: cash or tickets, a
// multiplier, the chips and the price, and for a rebuy after busting the
// time left. Confirming sends "mttrebuy" or "mttaddon"; closing it (its
// close button or Esc) after busting declines the rebuy. Made once per
// table through the factory entry "mttRebuyAddonPopup" on the modal stage's
// object of that name, held and shown by the tournament table, which keeps
// the offers. Runs on the table window's message thread; display changes
// under the stage lock.
class CTndPokerMttRebuyAddonPopup : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr int32_t kClosed = 0;
  static constexpr int32_t kRebuy = 1;
  static constexpr int32_t kAddOn = 2;
  // Funding bits of the tournament record's "rebuyFunding"/"addonFunding".
  static constexpr uint32_t kCashAllowed = 1;
  static constexpr uint32_t kTicketsAllowed = 2;
  // The multiplier the server may offer, whatever "maxmultiplier" says.
  static constexpr int32_t kMaxMultiplier = 100;

  explicit CTndPokerMttRebuyAddonPopup(ITndPokerTable& table);
  ~CTndPokerMttRebuyAddonPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void BindLayout(libvint::IStage* stage);
  virtual void LoadFundingRules();
  virtual void OnSliderChange();
  virtual void Reset();
  virtual void ReloadTickets();
  virtual void UpdateTexts();
  virtual void UpdateTimeLeft();
  virtual void SetupSlider(int32_t keep);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& context) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // What the tests and the table read.
  int32_t GetMode() const { return m_mode; }
  int32_t GetMultiplier() const { return m_multiplier; }
  bool PaysByCash() const { return m_payByCash; }
  size_t GetUsableTicketCount() const { return m_tickets.size(); }
  int64_t GetCheckId() const { return m_check.GetRequestId(); }
  uint32_t GetRebuyFunding() const { return m_rebuyFunding; }
  uint32_t GetAddOnFunding() const { return m_addOnFunding; }

  // multiplier × amount, false when it does not fit 64 bits.
  static bool MultiplyAmount(int32_t multiplier, int64_t amount, int64_t& out);

 private:
  struct SRebuyAddonLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* container = nullptr;
    libvint::CTextField* operationInfo = nullptr;
    libvint::CTextField* chipsInfo = nullptr;
    libvint::CDisplayObject* noTicketsInfo = nullptr;
    libvint::CDisplayObject* paymentLayout = nullptr;
    libvint::CDisplayObject* cashButton = nullptr;
    CCheckBox2* ticketButton = nullptr;
    libvint::CDisplayObject* sliderContainer = nullptr;
    libvint::CTextField* minCounter = nullptr;
    libvint::CTextField* maxCounter = nullptr;
    CSlider* slider = nullptr;
    libvint::CDisplayObject* valueContainer = nullptr;
    libvint::CTextField* inputValue = nullptr;
    libvint::CDisplayObject* buyInButton = nullptr;
    libvint::CTextField* timeLeft = nullptr;
    std::shared_ptr<libvint::CEventListener> sliderListener;
    // The slider the listener was added to, to take it off again.
    std::weak_ptr<libvint::CDisplayObject> listenedSlider;
    ~SRebuyAddonLayout();
  };

  bool Bind(libvint::IStage* stage, SRebuyAddonLayout& layout);
  SRebuyAddonLayout* Layout() const { return m_layouts.Current(); }
  const SMttRebuyAddonOffer* CurrentOffer() const;
  const SMttRebuyAddonOffer* RebuyOffer() const;
  bool IsBrokeRebuy() const;
  uint32_t Funding() const { return m_mode == kAddOn ? m_addOnFunding : m_rebuyFunding; }
  void RestartTimeLeftTimer();
  void StopTimeLeftTimer();
  void PostFromStage(uint32_t id, const CTndVariant& data);
  void Confirm();
  void Close();
  void SendDecline();
  void ShowGenericError();
  bool UpdateCompliance();
  int32_t OnClick(libvint::IDisplayObject* sender);
  TTndString<char> Localized(const char* id) const;
  TTndString<char> Money(int64_t amount) const;

  ITndPokerTable& m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_mode = kClosed;
  int32_t m_multiplier = 1;
  bool m_payByCash = true;
  std::vector<__STournamentTicketDBTableRecord__> m_tickets;
  TTndStageBindings<SRebuyAddonLayout> m_layouts;
  std::shared_ptr<CPopupAvatarSelector> m_avatarSelector;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  ITndPokerDBTournamentTicketsTable* m_ticketsTable = nullptr;
  std::vector<TTndString<char>> m_tags;
  uint32_t m_rebuyFunding = 0;
  uint32_t m_addOnFunding = 0;
  ITndPokerJurisdictionService* m_jurisdiction = nullptr;
  CTndBuyInRealityCheck m_check;
};

}  // namespace tndpokerlib
