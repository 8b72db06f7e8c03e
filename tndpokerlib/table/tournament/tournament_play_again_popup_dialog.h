#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/tournament/tournament_play_again_params.h"
#include "tndpokerlib/table/tournament/tournament_play_again_popup.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CCheckBox2;
class ITndPokerDBBalanceTable;
class ITndPokerDBHandHistoryTable;
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentTicketsTable;
class ITndPokerTable;
class ITndPokerTokenData;

// The dialog a tournament-type table shows when the player's tournament
// ends there: the place, what was won, a trophy for a win, the play-again
// question, the answer buttons, the offer to replay the last hand, the
// bonus-time button, a footer and, for a sit-and-go offered again, a buy-in
// area paid by cash or ticket. It only shows and reports: each answer goes
// to the callback of the record given to Open (0 yes, 1 no or cancel, 2
// replay, 3 bonus time, 4 buy in with {"id", "ticket"?}; Esc answers 1).
// Made by the sit-and-go, tournament and jackpot tables through the factory
// entry "tournamentPlayAgainPopup" on their "tridoraPlayAgainPopup" object
// and kept for the table's life. Runs on the table window's message thread;
// every display change under the stage lock.
class CTournamentPlayAgainPopup : public libvint::IWindowMessageCallback, public ITndTournamentPlayAgainPopup {
 public:
  static constexpr int32_t kAnswerYes = 0;
  static constexpr int32_t kAnswerNo = 1;
  static constexpr int32_t kAnswerReplay = 2;
  static constexpr int32_t kAnswerBonusTime = 3;
  static constexpr int32_t kAnswerBuyIn = 4;

  explicit CTournamentPlayAgainPopup(ITndPokerTable& table);
  ~CTournamentPlayAgainPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void Open(const STournamentPlayAgainParams& params) override;
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateTexts();
  virtual void OnChoice(int32_t choice);
  virtual void UpdateView();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& context) override;
  bool IsShown() override { return m_shown; }
  // Only hides: Open shows the dialog.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // What the tests read.
  uint32_t GetPlaceColor() const { return m_placeColor; }
  const std::vector<uint32_t>& GetPlaceColors() const { return m_placeColors; }
  bool PaysByCash() const { return m_payByCash; }
  const STournamentPlayAgainParams& GetParams() const { return m_params; }

  // The buy-in in the balance's currency: buy-in ÷ rate, truncated; false
  // for a rate that is not a positive finite number.
  static bool ConvertBuyIn(uint64_t buyIn, double rate, int64_t& out);

 private:
  struct SPlayAgainLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* trophyLayout = nullptr;
    libvint::CDisplayObject* trophyImage = nullptr;
    libvint::CDisplayObject* youWonText = nullptr;
    libvint::ITextField* youWonAmountText = nullptr;
    libvint::CDisplayObject* playAgainLayout = nullptr;
    libvint::ITextField* placeText = nullptr;
    libvint::CDisplayObject* questionText = nullptr;
    libvint::CDisplayObject* buttons = nullptr;
    libvint::CDisplayObject* yesButton = nullptr;
    libvint::CDisplayObject* noButton = nullptr;
    libvint::CDisplayObject* replayerContainer = nullptr;
    libvint::CDisplayObject* replayerStart = nullptr;
    libvint::CDisplayObject* bonusTimeContainer = nullptr;
    libvint::CDisplayObject* bonusTimeButton = nullptr;
    libvint::CDisplayObject* bottomArea = nullptr;
    libvint::CTextField* bottomText = nullptr;
    libvint::CImage* bottomImage = nullptr;
    libvint::CDisplayObject* buyInContainer = nullptr;
    libvint::CDisplayObject* paymentLayout = nullptr;
    libvint::CDisplayObject* cashButton = nullptr;
    CCheckBox2* ticketButton = nullptr;
    libvint::CDisplayObject* buyInCancel = nullptr;
    libvint::CDisplayObject* buyInConfirm = nullptr;
    libvint::CTextField* buyInValue = nullptr;
  };

  bool Bind(libvint::IStage* stage, SPlayAgainLayout& layout);
  SPlayAgainLayout* Layout() const { return m_layouts.Current(); }
  // The usable tickets of the offered sit-and-go's buy-in; empty without it.
  std::vector<uint32_t> UsableTicketIds();
  bool UpdateBuyInArea(SPlayAgainLayout& layout);
  void UpdateFooter(SPlayAgainLayout& layout);
  int32_t OnClick(libvint::IDisplayObject* sender);

  ITndPokerTable& m_table;
  libvint::IStage* m_stage = nullptr;
  TTndStageBindings<SPlayAgainLayout> m_layouts;
  bool m_shown = false;
  TTndString<char> m_name;
  std::vector<uint32_t> m_placeColors;
  STournamentPlayAgainParams m_params;
  uint32_t m_placeColor = 0;
  bool m_payByCash = false;
  ITndPokerDBHandHistoryTable* m_handHistory = nullptr;
  ITndPokerDBSNGQueuesTable* m_queues = nullptr;
  ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
  ITndPokerTokenData* m_tokenData = nullptr;
  ITndPokerDBBalanceTable* m_balance = nullptr;
};

}  // namespace tndpokerlib
