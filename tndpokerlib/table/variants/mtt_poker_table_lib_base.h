#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/tournament/mtt_rebuy_addon_offer.h"
#include "tndpokerlib/table/core/table_routes.h"

namespace libvint {
class CEventListener;
class CDisplayObject;
class IAnimateable;
class IDisplayObject;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndMttItmBubbleTableAnimation;
class ITndPokerDBTournamentsDataTable;
class ITndPokerMttBreakSimplePopup;
class ITndPokerMttNotificationSimplePopup;
class ITndPokerTournamentInfoPopup;

// The game module of one table of a multi-table tournament: the table core
// plus the tournament around the hands (the tournament record of the data
// store, the window title, the 3000 ms refresh, the opening notices, breaks
// with their two popups, rebuy and add-on offers, the in-the-money
// animations, bounties and the hand-history data of knockout tables). Made
// through the application's "mttPokerTable" subclass, which makes the
// advanced break popup, and owned by the game modules manager. Runs on its
// window's message thread under the module mutex; its delayed calls only
// post private messages to that window, so their work runs there too.
class CMttPokerTableLibBase : public CTndPokerTableBase {
 public:
  static constexpr const char* kDesktopDefinitionPath = "app:/assets/table/mttPokerTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPath = "app:/assets/table/mttPokerTable.rdf.bin";
  static constexpr int64_t kRefreshIntervalMs = 3000;
  static constexpr int64_t kItmReleaseDelayMs = 5000;
  // The delayed calls' own messages, posted from the table's stage.
  // Posted by the modal stage's layout listener of the break notice.

  // The title parts of a tournament record: "%s%s %s%s%s" of buy-in, name,
  // blinds, ante and suffix, as GetTableTitle sets it.
  struct STitleInput {
    int64_t buyIn = 0;
    int64_t smallBlind = 0;
    int64_t bigBlind = 0;
    int64_t ante = 0;
    TTndString<char> name;
    uint64_t tournamentId = 0;
    bool railOrReplay = false;
    // As the info line names it.
    TTndString<char> game;
  };
  // `format` formats an amount in a formatter style (0 or 2).
  static TTndString<char> ComposeTitle(const STitleInput& input,
                                       const std::function<TTndString<char>(int64_t, int32_t)>& format);
  // "mttOmaha" for a "game" of exactly "Omaha", else "mttTexas"; `current`
  // when "buyIn" is missing or below 1.
  static TTndString<char> KindKeyOf(const CTndVariant& record, const TTndString<char>& current);
  // Fills the offer from a notice; false, the offer untouched, when "type"
  // is missing or not of the family. `now` is the server time in seconds.
  static bool ReadOffer(const CTndVariant& payload, bool rebuy, int64_t now, STndMttRebuyAddonOffer& offer);
  // Whether the two rectangles, both non-empty, intersect.
  static bool Overlaps(const libvint::SRect& a, const libvint::SRect& b);

  CMttPokerTableLibBase();
  ~CMttPokerTableLibBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // ITndPokerTable.
  int32_t GetTableKind() const override { return 1; }
  bool CanRebuy() const override { return m_canRebuy; }
  bool IsAddOnAvailable() const override { return m_addOnAvailable; }
  bool GetRebuyOffer(const SMttRebuyAddonOffer** out) const override;
  bool GetAddOnOffer(const SMttRebuyAddonOffer** out) const override;
  int32_t GetThemedBackground(const CTndVariant& record) override;
  void OnConfirmedGameExitRequest(bool loggedOut) override;
  void UpdateTableTitle() override;
  void OnRailOfferResult(int32_t result) override;
  void StoreHandMessage(const CTndObject& message) override;

  // The names the tournament Parts know these operations by.
  void GetTableTitle() { UpdateTableTitle(); }
  void RequestMttHandHistory(int32_t action) { OnRailOfferResult(action); }
  TTndString<char> GetTableKindKey() const { return GetHudGameKey(); }

  // State the tests and the application read.
  bool IsOnBreak() const { return m_onBreak; }
  bool IsBreakPopupOpenedAtLoad() const { return m_breakPopupOpenedAtLoad; }
  bool IsDuringHandMode() const { return m_duringHand; }
  bool IsAdvancedPending() const { return m_advancedPending; }
  bool IsAdvancedShown() const { return m_advancedShown; }
  bool IsRebuyAvailable() const { return m_rebuyAvailable; }
  bool IsInTheMoney() const { return m_inTheMoney; }
  bool IsOnTheBubble() const { return m_onTheBubble; }
  bool HasBounties() const { return m_hasBounties; }
  int64_t GetHeroStack() const { return m_heroStack; }
  const TTndString<char>& GetTournamentName() const { return m_tournamentName; }
  const TTndString<char>& GetItmAssetGroup() const { return m_itmAssetGroup; }
  int64_t GetAdvancedDelayMs() const { return m_advancedDelayMs; }
  int64_t GetBreakEndMarginSeconds() const { return m_breakEndMargin; }
  bool GetOpenAdvancedAtLoad() const { return m_openAdvancedAtLoad; }
  int64_t GetCoinRainDelayMs() const { return m_coinRainDelayMs; }
  int32_t GetDefaultMysteryBackground() const { return m_defaultMysteryBackground; }
  bool HasRefreshCall() const { return static_cast<bool>(m_refreshCall); }
  bool HasItmReleaseCall() const { return static_cast<bool>(m_itmReleaseCall); }

 protected:
  // The core's operations the tournament table changes.
  void LoadTableAssets() override;
  void BuildUIStage(libvint::IStage* stage) override;
  void BuildModalStage(libvint::IStage* stage) override;
  void OnTableLoaded() override;
  std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerContainer(int32_t seat, libvint::IStage* stage) override;
  void EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage) override;
  bool OnTableMessage(const CTndObject& message, const TTndString<char>& tag, const TTndString<char>& tag1) override;
  int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                          const TTndString<char>& from) override;
  void OnTableUpdate(const CTndVariant& payload) override;
  void RefreshTableView() override;
  int32_t UpdateBounties(const CTndVariant& bounties) override;
  int32_t UpdateJPPKOBounties(const CTndVariant& bounties) override;
  int32_t OnRefreshRequest(const CTndVariant& data) override;
  TTndString<char> GetHudGameKey() const override { return m_tableKindKey; }
  // The end of the player's tournament in the play-again popup this table
  // built; false without one (the core's box then shows it).
  bool ShowTournamentResultPopup(const TTndString<char>& text, const std::vector<TTndString<char>>& arguments,
                                 STableMessageBoxRequest::TResultFunction result) override;
  void ReleaseTableControls() override;

  // The tournament table's own operations, in this order.
  virtual bool ParseRebuyAddonOffer(const CTndVariant& payload, bool rebuy);
  virtual bool ComputeCanRebuy();
  virtual void StartTournamentInfoRefresh();
  virtual void RefreshTournamentInfo();
  virtual void ShowOpenTableResult(int32_t result, int32_t context);
  virtual void OnAdvancedBreakPopupDelayElapsed();
  virtual void ShowBreakSimplePopup(const CTndVariant& notice);
  virtual void CreateBreakSimplePopup();
  // False here: the application's subclass makes the advanced popup.
  virtual bool CreateAdvancedBreakPopup() { return false; }
  virtual void UpdateBreakPopupOverlap();
  virtual void ReleaseItmAnimations();
  virtual void ReleaseItmAnimationsIfDisabled();
  virtual void StartCoinRain();

  // For the subclass's advanced popup: it is kept here once made.
  std::shared_ptr<ITndAppCommonUIView> GetAdvancedBreakPopup() const { return m_advancedPopup; }
  void SetAdvancedBreakPopup(const std::shared_ptr<ITndAppCommonUIView>& popup) { m_advancedPopup = popup; }
  // Builds the view on the stage's object, registers it with the stage kinds
  // and as a message callback; false (nothing kept) when it cannot be built.
  bool InstallView(const std::shared_ptr<ITndAppCommonUIView>& view, libvint::IStage* stage, const char* rootName,
                   std::initializer_list<int32_t> kinds);
  uint64_t TournamentId() const;
  // The tournament record; false without the table or the record.
  bool ReadTournament(CTndVariant& record) const;
  std::shared_ptr<ITndPokerMttBreakSimplePopup> GetBreakSimplePopup() const { return m_breakPopup; }
  std::shared_ptr<ITndAppCommonUIView> GetRebuyAddonPopup() const { return m_rebuyPopup; }
  std::shared_ptr<ITndPokerTournamentInfoPopup> GetTournamentInfoPopup() const { return m_infoPopup; }
  std::shared_ptr<ITndPokerMttNotificationSimplePopup> GetNotificationPopup() const { return m_notificationPopup; }

 private:
  void DeclareServerRoutes();
  CTndTableRoutes m_serverRoutes;
  int32_t HandleOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnBreakNotice(const CTndVariant& payload);
  bool OnTournamentNotice(const CTndVariant& payload);
  void OnRebuyNotice();
  void OnAddOnNotice();
  void OnRebuyError(const TTndString<char>& status, const CTndVariant& payload);
  void OnAddOnError(const TTndString<char>& status, const CTndVariant& payload);
  void OnBounties(const CTndVariant& payload);
  void OnBountyReveal(const CTndVariant& payload);
  void OnInMoneyStatus(const CTndVariant& payload);
  void OnSettingsChanged(const CTndVariant& changes);
  void OnNewHand();
  void OpenAdvancedBreakPopup();
  void OnAdvancedPopupHidden();
  void OnBreakNoticeClicked();
  void OpenRebuyAddonPopup();
  void ToggleTournamentInfoPopup();
  void OpenJackpotTable(const CTndVariant& sngId);
  void BreakAtLoad(const CTndVariant& record, bool haveRecord);
  void WatchModalLayout(libvint::IStage* stage);
  bool IsRebuyPopupShown();
  bool IsHandInProgress();
  // A delayed call that posts `id` from the table's stage.
  std::shared_ptr<libvint::IAnimateable> PostLater(uint32_t id, int64_t delayMs, int32_t repeat);
  void DropCall(std::shared_ptr<libvint::IAnimateable>& call);
  libvint::IJuggler* LiveJuggler() const;
  void SetStagePopupShown(const std::shared_ptr<ITndAppCommonUIView>& popup, libvint::IStage* stage, bool show);

  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  std::shared_ptr<ITndPokerMttNotificationSimplePopup> m_notificationPopup;
  std::shared_ptr<ITndPokerMttBreakSimplePopup> m_breakPopup;
  std::shared_ptr<ITndAppCommonUIView> m_advancedPopup;
  std::shared_ptr<ITndAppCommonUIView> m_rebuyPopup;
  std::shared_ptr<ITndPokerTournamentInfoPopup> m_infoPopup;
  std::shared_ptr<ITndMttItmBubbleTableAnimation> m_bubble;
  std::shared_ptr<ITndAppCommonUIView> m_coinRain;
  std::shared_ptr<ITndAppCommonUIView> m_playAgainPopup;
  libvint::IStage* m_playAgainStage = nullptr;
  std::shared_ptr<libvint::IAnimateable> m_advancedDelayCall;
  bool m_canRebuy = false;
  bool m_rebuyAvailable = false;
  bool m_addOnAvailable = false;
  STndMttRebuyAddonOffer m_rebuyOffer;
  STndMttRebuyAddonOffer m_addOnOffer;
  int64_t m_heroStack = 0;
  std::shared_ptr<libvint::IAnimateable> m_refreshCall;
  bool m_onBreak = false;
  bool m_breakPopupOpenedAtLoad = false;
  bool m_openAdvancedAtLoad = false;
  bool m_duringHand = false;
  bool m_infoPopupWasVisible = false;
  bool m_advancedAskedByPlayer = false;
  int64_t m_advancedDelayMs = 0;
  int64_t m_breakEndMargin = 0;
  bool m_advancedPending = false;
  bool m_advancedShown = false;
  TTndString<char> m_tournamentName;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  bool m_inTheMoney = false;
  bool m_onTheBubble = false;
  TTndString<char> m_itmAssetGroup;
  int64_t m_coinRainDelayMs = 1000;
  int32_t m_defaultMysteryBackground = 0;
  CTndVariant m_bounties;
  bool m_hasBounties = false;
  std::shared_ptr<libvint::IAnimateable> m_itmReleaseCall;
  std::shared_ptr<libvint::IAnimateable> m_coinRainCall;
  TTndString<char> m_tableKindKey;
  std::weak_ptr<libvint::CDisplayObject> m_stageRef;
};

}  // namespace tndpokerlib
