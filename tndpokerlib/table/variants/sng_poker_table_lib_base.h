#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/core/table_routes.h"

namespace libvint {
class CEventListener;
class IDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSngBuyInPopup;
class ITndPokerTournamentInfoPopup;
class ITndTournamentPlayAgainPopup;

// The game module of one sit-and-go table: the table core plus the buy-in
// (its own buy-in popup, or a direct join with a ticket or real money), the
// queue registration and the server's queue notices with the waiting screen
// and the queue errors, the running tournament's details (information popup,
// window title, stake line) and the result with the play-again popup. Made
// through the application's "sngPokerTable" subclass and owned by the game
// modules manager. Runs on its window's message thread under the module
// mutex, like the core; the tournament data listener, which the data store
// calls on its worker thread, only posts to that window.
class CSngPokerTableLibBase : public CTndPokerTableBase {
 public:
  static constexpr const char* kDesktopDefinitionPath = "app:/assets/table/sngPokerTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPath = "app:/assets/table/sngPokerTable.rdf.bin";
  static constexpr const char* kBuyInPopupObject = "sngBuyInPopup";
  static constexpr const char* kPlayAgainPopupObject = "tridoraPlayAgainPopup";
  static constexpr const char* kInfoPopupObject = "tournamentTableInfoPopup";
  // Posted by the tournament data listener to the table's own window.
  static constexpr uint32_t kTournamentDataUpdated = 0x7ffd0105;

  // The players still missing of a "notify"/"sngqueue" payload's first
  // queue entry [id, registered, seats, kind]: max(0, seats - registered),
  // positions past the entry's end counting as 0; false without an entry.
  static bool ReadMissingPlayers(const CTndVariant& payload, int32_t& registered, int32_t& missing);
  // The window title from the game, buy-in, seats, blinds, ante and
  // tournament id (empty or 0 for each one unknown), with the table's
  // formatter: the known parts joined by " - ", the id in brackets.
  static TTndString<char> ComposeTitle(ITndPokerTable& table, const TTndString<char>& game, int64_t buyIn,
                                       int64_t seats, int64_t smallBlind, int64_t bigBlind, int64_t ante,
                                       uint64_t tournamentId);

  CSngPokerTableLibBase();
  ~CSngPokerTableLibBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // ITndPokerTable.
  int32_t GetTableKind() const override { return 2; }
  void UpdateTableTitle() override;

  void ShowPlayAnotherDialog(const TTndString<char>& textId, const std::vector<TTndString<char>>& arguments,
                             STableMessageBoxRequest::TResultFunction result, const TTndString<char>& footer) override;
  void HidePromotionOverlays() override;

  // The sit-and-go table's own operations, in this order.
  virtual void JoinSngQueue(const CTndVariant& payload);
  virtual void SubscribeTournamentDetails();
  virtual void OnTournamentDataUpdated();

  // The names the sit-and-go table's callers know these by.
  void ShowBuyInPopup(bool force) { OnSngGameResolved(force ? 1 : 0); }
  void ClearForResult() { HidePromotionOverlays(); }
  void GetTableTitle() { UpdateTableTitle(); }

  // State the tests and the application read.
  bool IsBuyInPending() const { return m_buyInPending; }
  std::shared_ptr<CTndPokerSngBuyInPopup> GetBuyInPopup() const { return m_buyInPopup; }
  std::shared_ptr<ITndAppCommonUIView> GetInfoPopup() const { return m_infoPopup; }
  std::shared_ptr<ITndAppCommonUIView> GetPlayAgainPopup() const { return m_playAgainPopup; }
  bool IsSubscribedToTournament() const { return m_tournamentListener != nullptr; }
  // The title last given to the window.
  const TTndString<char>& GetTitle() const { return m_title; }

 protected:
  void OnTableLoaded() override;
  void ReleaseTableControls() override;
  void BuildUIStage(libvint::IStage* stage) override;
  void BuildModalStage(libvint::IStage* stage) override;
  int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                          const TTndString<char>& from) override;
  // The buy-in popup: `force` 0 from the game-type resolution (only while a
  // buy-in is pending), 1 when the player chose to play again.
  void OnSngGameResolved(int32_t force) override;

 private:
  CTndTableRoutes m_serverRoutes;
  int32_t OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnQueueNotice(const CTndVariant& payload);
  void ToggleInfoPopup();
  void HideInfoPopup();
  void CreatePlayAgainPopup(libvint::IStage* stage, int32_t kind);
  // Builds the view from the factory on the stage's object, adds it to the
  // stage kind's controls and the window's callbacks; null when it cannot.
  std::shared_ptr<ITndAppCommonUIView> InstallView(const STndTableControlFactories::TViewFactory& factory,
                                                   libvint::IStage* stage, const char* objectName, int32_t kind);
  void UpdateStakeLine();
  void DropTournamentListener();

  bool m_buyInPending = true;
  std::shared_ptr<CTndPokerSngBuyInPopup> m_buyInPopup;
  std::shared_ptr<ITndAppCommonUIView> m_infoPopup;
  std::shared_ptr<ITndAppCommonUIView> m_playAgainPopup;
  // The stage the play-again popup lives on.
  libvint::IStage* m_playAgainStage = nullptr;
  std::shared_ptr<libvint::CEventListener> m_tournamentListener;
  TTndString<char> m_title;
};

}  // namespace tndpokerlib
