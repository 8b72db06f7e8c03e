#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/callback_gate.h"
#include "tndpokerlib/table/formats/jackpot_sng_prize.h"
#include "tndpokerlib/table/poker_table_base.h"
#include "tndpokerlib/table/table_frame_step.h"
#include "tndpokerlib/table/core/table_routes.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IAnimateable;
class IDisplayObject;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerSNGQueueRecord;
class CTridoraBuyInPopup;
class ITndPokerDBSNGQueuesTable;
class ITndPokerDBTournamentTicketsTable;
class ITndPokerDBTournamentsDataTable;
class ITridoraBlindsPanel;
class ITridoraExtraFeatureLottery;
class ITridoraLottery;
class ITridoraLotteryWaitingScreenLayoutUI;
class ITridoraTableBackgroundLabels;
struct STournamentPlayAgainParams;

// The game module of one jackpot sit-and-go table: the table core plus the
// prize lottery before the first hand (with the extra-feature offer, the
// waiting-queue text, the blinds panel and the prize labels on the felt),
// its own buy-in popup and queue registration, the jackpot promotions and
// its play-again popup. Made through the application's "tridoraTable"
// subclass and owned by the game modules manager. Runs on its window's
// message thread under the module mutex, like the core; the tournament data
// listener, which the data store calls on its worker thread, only posts to
// that window.
//
// The promotion members are defined in tridora_table_lib_base_promotions.cpp,
// the queue and buy-in members in tridora_table_lib_base_queue.cpp.
class CTridoraTableLibBase : public CTndPokerTableBase {
 public:
  static constexpr const char* kDesktopDefinitionPathFormat = "app:/assets/table/%sTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPathFormat = "app:/assets/table/%sTable.rdf.bin";
  static constexpr const char* kBrandDefine = "BRAND_USES_QUORVEL";

  // Stage objects of the table definition.
  static constexpr const char* kLotteryObject = "tndpokerJPSNGLotteryGameGroup";
  static constexpr const char* kBackgroundLabelsObject = "3dscene_table_background_texts";
  static constexpr const char* kUILayoutObject = "tableUILayout";
  static constexpr const char* kWaitingQueueTextObject = "jpsngWaitingQueueText";
  static constexpr const char* kBlindsPanelObject = "jpsngBlindsPanel";
  static constexpr const char* kPlayAgainPopupObject = "tridoraPlayAgainPopup";
  static constexpr const char* kBuyInPopupObject = "tridoraBuyInPopup";
  static constexpr const char* kExtraFeatureLotteryObject = "tridoraExtraFeatureLottery";
  static constexpr const char* kBoostViewObject = "tridoraBoostPromoTableView";
  static constexpr const char* kBoostPrizePopupObject = "tridoraBoostPromoPrizePopup";
  static constexpr const char* kProgressNudgeObject = "tridora21TableProgressNudge";
  static constexpr const char* kTokenWinAnimationObject = "tridora21TokenWinAnimation";

  // Window messages of the jackpot table.
  // Posted by the tournament data listener to the table's own window.
  static constexpr uint32_t kTournamentDataUpdated = 0x7ffd0110;

  // The definition path for the application's defines and form factor:
  // brand word "quorvel" with kBrandDefine, else "tridora".
  static TTndString<char> DefinitionPathFor(const CTndVariant& defines, bool desktop);

  // "tridoraBuyInFactorForCelebrationPopup" of the definition's variables:
  // an integer (floats truncated, text read as decimal, a bool as 0 or 1);
  // absent, of another kind or not above 0 gives 5.
  static int32_t CelebrationFactorOf(const CTndVariant& variables);

  // What one set of lottery details gives the table, before any view sees
  // it. Missing or malformed parts read as absent: a missing or empty
  // "eliminationOrder", an index outside "modeList" or a "totalPrizes" that
  // is no record is no prize table; without a buy-in the theme's colours,
  // keyed by the prize in buy-ins, are not looked at.
  struct SLotteryReading {
    int32_t backgroundId = 9000;
    SJackpotSngPrize prize;
    SJackpotSngPrize modePrize;
    bool hasBackColor = false;
    uint32_t backColor = 0;
    bool hasTextColor = false;
    uint32_t textColor = 0;
    // "background", "prizePoolValue", "prizetype", "mainprizeCount" and the
    // colours found, as the hand history keeps them.
    CTndVariant tableData;
    // The "prizes" of "totalPrizes"; null without them.
    const CTndVariant* prizeEntries = nullptr;
  };
  // `theme` is the global theme's "tridoraData" or null. Pure; any thread.
  static SLotteryReading ReadLotteryDetails(const CTndVariant& details, const CTndVariant* theme, int64_t buyIn);
  // Appends the entry's prize once per place from "first" to "last"; a
  // negative prize, "last" below "first" or a range that would take the
  // list past 10000 places add nothing.
  static void AddPrizeRangeTo(const CTndVariant& entry, std::vector<int64_t>& places);

  // The launch promotion's jackpot for a buy-in: the jackpot's multiplier,
  // else the SNG record's, else 1000, through TndJackpotPrizePool.
  static int64_t JackpotValueOf(int64_t buyIn, uint32_t jackpotMultiplier, float sngMultiplier);

  CTridoraTableLibBase();
  ~CTridoraTableLibBase() override;

  // IGameModule.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void ShowGameModuleStages(bool show) override;
  bool Start(libvint::IStage* stage, const CPokerTableParameters* parameters) override;

  // ITndPokerTable.
  int32_t GetThemedBackground(const CTndVariant& record) override;
  void OnConfirmedGameExitRequest(bool loggedOut) override;
  void UpdateTableTitle() override;
  int32_t GetTableKind() const override { return 3; }
  bool HasGameWithoutTable() const override;
  bool MayDropFromQueue() const override;
  void StoreHandMessage(const CTndObject& message) override;
  void ShowPlayAnotherDialog(const TTndString<char>& textId, const std::vector<TTndString<char>>& arguments,
                             STableMessageBoxRequest::TResultFunction result, const TTndString<char>& footer) override;
  void HidePromotionOverlays() override;
  void OnSngResultDialogResult(int32_t result) override;
  // Asks the bonus-time promotion to verify the finished sit-and-go's token
  // (the tournament id); true while its answer is awaited.
  bool AcceptsBonusTime(const TTndString<char>& instance, int32_t sngId, const CTndVariant& token) override;

  // The jackpot table's own operations, in this order.
  virtual void JoinSngQueue(const CTndVariant& joinData);
  virtual void RefreshTournamentData(libvint::IEvent* event);
  virtual void UpdateTitleLabel();
  virtual void ApplyLotteryDetails(const CTndVariant& details);
  virtual void AddPrizeRange(const CTndVariant& entry);
  virtual void OnBeforeLotteryStart() {}
  virtual void ApplyFooterEntry(const CTndVariant& entry, TTndString<char>& footerText,
                                STournamentPlayAgainParams& record);
  virtual bool CreateExtraFeatureLottery();

  // The names the jackpot table's callers know these by.
  void ShowBuyInPopup(bool force) { OnSngGameResolved(force ? 1 : 0); }
  void ClearForResult() { HidePromotionOverlays(); }
  void ResetTable() { HidePromotionOverlays(); }
  void GetTableTitle() { UpdateTableTitle(); }
  void ParseLotteryDetails(const CTndVariant& details) { ApplyLotteryDetails(details); }
  void JoinQueue(const CTndVariant& joinData) { JoinSngQueue(joinData); }
  void RequestSngHandHistory(int32_t choice) { OnSngResultDialogResult(choice); }
  bool IsNoTableNudgeShown() { return IsNudgeSlotFree(); }
  TTndString<char> GetTableKindKey() const { return GetHudGameKey(); }
  bool IsWaitingInQueue() const { return HasGameWithoutTable(); }
  // Hands the instance id to the lottery and the progress nudge.
  void UpdateInstance();

  // State the tests and the application read.
  std::shared_ptr<ITridoraLottery> GetLottery() const { return m_lottery; }
  std::shared_ptr<ITridoraExtraFeatureLottery> GetExtraFeatureLottery() const { return m_extraLottery; }
  std::shared_ptr<ITridoraLotteryWaitingScreenLayoutUI> GetWaitingQueueText() const { return m_waitingText; }
  std::shared_ptr<ITridoraTableBackgroundLabels> GetBackgroundLabels() const { return m_backgroundLabels; }
  std::shared_ptr<ITridoraBlindsPanel> GetBlindsPanel() const { return m_blindsPanel; }
  std::shared_ptr<ITndAppCommonUIView> GetPlayAgainPopup() const { return m_playAgainPopup; }
  std::shared_ptr<CTridoraBuyInPopup> GetBuyInPopup() const { return m_buyInPopup; }
  int32_t GetBackgroundId() const { return m_backgroundId; }
  uint32_t GetTableBackColor() const { return m_tableBackColor; }
  uint32_t GetTableBackTextColor() const { return m_tableBackTextColor; }
  int32_t GetLotteryRunningTime() const { return m_lotteryRunningTime; }
  int32_t GetTotalIntroTime() const { return m_totalIntroTime; }
  int64_t GetHelloTime() const { return m_helloTime; }
  const SJackpotSngPrize& GetPrizeRecord() const { return m_prize; }
  const std::vector<int64_t>& GetPrizePerPlace() const { return m_prizePerPlace; }
  const CTndVariant& GetTableDataRecord() const { return m_tableData; }
  bool IsResumedAfterPause() const { return m_resumedAfterPause; }
  int64_t GetBuyIn() const { return m_buyIn; }
  bool IsBuyInPopupPending() const { return m_buyInPopupPending; }
  int32_t GetCelebrationFactor() const { return m_celebrationFactor; }
  const TTndString<char>& GetTableTypeText() const { return m_tableTypeText; }
  bool IsFlash() const { return m_flash; }
  bool IsBoostActive() const { return m_boostActive; }
  int32_t GetBoostAnimationTime() const { return m_boostAnimationTime; }
  int32_t GetBoostPrizeId() const { return m_boostPrizeId; }
  bool IsUILayoutVisible() const { return m_uiLayoutVisible; }
  bool HasTournamentListener() const { return m_tournamentListener != nullptr; }
  // The window title and the title label text last set.
  const TTndString<char>& GetTitle() const { return m_title; }
  const TTndString<char>& GetTitleLabel() const { return m_titleLabel; }
  // The prize texts last given to the background labels.
  const TTndString<char>& GetPrizeText() const { return m_prizeText; }
  const TTndString<char>& GetPlacesText() const { return m_placesText; }
  const TTndString<char>& GetCountText() const { return m_countText; }

  // Queue, buy-in and promotion helpers (tridora_table_lib_base_queue.cpp,
  // tridora_table_lib_base_promotions.cpp).
  // The first queue entry [SNG id, registered, seats, ...] of a
  // "notify"/"sngqueue" payload: its SNG id and the players still awaited,
  // max(0, seats - registered); positions past the entry's end count as 0.
  // False when the payload lists no queue.
  static bool ReadAwaitedPlayers(const CTndVariant& payload, int32_t& sngId, int32_t& awaited);
  // The extra parameters of "joinSNGQueues" under the current settings:
  // {"disableExtra": true} when the player switched the extra feature off
  // and the configuration leaves the choice to the player, else empty.
  static CTndObject JoinExtraParameters();

 protected:
  // The core's operations the jackpot table changes.
  void OnAppPause() override;
  void OnAppResume() override;
  void OnOrientationLeave(int32_t orientation) override;
  void ShowStagesByDeviceOrientation(int32_t orientation) override;
  void ReleaseTableControls() override;
  bool CreateDataTableState() override;
  void OnBeforeAssetsLoad() override;
  // With the boost active, the definition's boost groups join the core's.
  void LoadExtraAssets(SAssetGroups& groups) override;
  void CreateStages() override;
  void OnTableLoaded() override;
  void BuildAdditionalStages() override;
  void BuildGameStage(libvint::IStage* stage) override;
  void BuildUIStage(libvint::IStage* stage) override;
  void BuildModalStage(libvint::IStage* stage) override;
  void UpdateTableButtons(int32_t orientation, libvint::IStage* stage) override;
  int32_t OnServerMessage(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status,
                          const TTndString<char>& from) override;
  void ResolveGameType() override;
  void OnSngGameResolved(int32_t force) override;
  bool IsNudgeSlotFree() override;
  TTndString<char> GetHudGameKey() const override;
  void SetStageScale(float scale) override;

  // Per frame, from the table's animateable on its window's juggler. Not
  // virtual: the step runs on the render thread until this class's destructor
  // stops it, after a derived table's destructor has begun, so it must not
  // look at the table's virtual table.
  void UpdateAnimations(int64_t elapsedMs);
  void UpdateAdditionalStage(int64_t elapsedMs);

  // Builds the view on the stage's object; registers it as a control of the
  // stage kind and, when it takes window messages, as a message callback.
  // False (nothing registered) when the object or the build fails.
  bool InstallView(const std::shared_ptr<ITndAppCommonUIView>& view, libvint::IStage* stage, const char* objectName,
                   int32_t kind, bool messageCallback = true);
  ITndPokerDBSNGQueuesTable* SngQueuesTable() const { return m_sngQueues; }
  ITndPokerDBTournamentsDataTable* TournamentsTable() const { return m_tournaments; }
  ITndPokerDBTournamentTicketsTable* TournamentTicketsTable() const { return m_tickets; }
  // The SNG queue record of the open parameters' SNG id, or null.
  std::shared_ptr<CTndPokerSNGQueueRecord> FindSngQueueRecord() const;

  // Queue and buy-in (tridora_table_lib_base_queue.cpp).
  // "notify"/"sngqueue"; always consumed.
  void OnSngQueueNotice(const CTndVariant& payload);

  // Promotions (tridora_table_lib_base_promotions.cpp), called from the
  // draw's sequence.
  // "hello"/"init" with an active draw: the boost values.
  void ReadBoostValues(const CTndVariant& payload);
  // At the reveal: the token-wheel nudge (under the UI-layout stage's lock,
  // only when no table nudge shows) and the boost view.
  void ShowProgressNudgeAtReveal();
  void ShowBoostViewAtReveal();
  // When the table's UI shows after the draw.
  void StartPromotionsAtTableUI();
  void OnBoostViewHidden();
  void OnTokenTierReached(const CTndVariant& data);
  void OnTokenWinAnimationStarted();
  void OnTokenWinAnimationDone();
  void OnJackpotCountdownNudgeShown();
  // The play-again popup's answer: join again (4) with the choice's data,
  // else the table's choice handler.
  void OnPlayAgainChoice(int32_t choice, const CTndVariant& data);
  // The widgets made on demand wait hidden on the UI-layout stage (the
  // creator shows every object).
  void HidePromotionWidgetObjects(libvint::IStage* stage);

  // Fields, in the table's order.
  std::shared_ptr<ITridoraLottery> m_lottery;
  std::shared_ptr<ITridoraExtraFeatureLottery> m_extraLottery;
  int32_t m_backgroundId = -1;
  uint32_t m_tableBackColor = 0;
  uint32_t m_tableBackTextColor = 0;
  int32_t m_lotteryRunningTime = 0;
  int32_t m_totalIntroTime = 0;
  int64_t m_helloTime = 0;
  SJackpotSngPrize m_prize;
  std::vector<int64_t> m_prizePerPlace;
  CTndVariant m_tableData;
  bool m_resumedAfterPause = false;
  bool m_feltPrizeCovered = false;
  int64_t m_buyIn = 0;
  bool m_buyInPopupPending = true;
  int32_t m_celebrationFactor = 5;
  TTndString<char> m_tableTypeText;
  TTndString<char> m_flashTag;
  bool m_flash = false;
  libvint::CDisplayObject* m_uiLayout = nullptr;
  std::shared_ptr<ITridoraLotteryWaitingScreenLayoutUI> m_waitingText;
  std::shared_ptr<ITridoraTableBackgroundLabels> m_backgroundLabels;
  std::shared_ptr<ITridoraBlindsPanel> m_blindsPanel;
  std::shared_ptr<CTridoraBuyInPopup> m_buyInPopup;
  std::shared_ptr<ITndAppCommonUIView> m_boostView;
  std::shared_ptr<ITndAppCommonUIView> m_boostPrizePopup;
  std::shared_ptr<ITndAppCommonUIView> m_progressNudge;
  std::shared_ptr<ITndAppCommonUIView> m_tokenWinAnimation;
  ITndPokerDBSNGQueuesTable* m_sngQueues = nullptr;
  ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  ITndPokerDBTournamentTicketsTable* m_tickets = nullptr;
  std::shared_ptr<libvint::CEventListener> m_tournamentListener;
  bool m_boostActive = false;
  int32_t m_boostAnimationTime = 0;
  int32_t m_boostPrizeId = 0;
  bool m_uiLayoutVisible = false;
  // The core's play-again popup slot and the stage it lives on.
  std::shared_ptr<ITndAppCommonUIView> m_playAgainPopup;
  libvint::IStage* m_playAgainStage = nullptr;

 private:
  CTndTableRoutes m_serverRoutes;
  int32_t OnOwnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OnHello(const CTndVariant& payload);
  void OnBackgroundReady();
  void OnNewHand();
  void OnPrizeStep(const CTndVariant& data);
  void RevealTable(uint32_t id);
  void ShowTableUI();
  bool OnExtraFeatureReply(const CTndVariant& payload, const TTndString<char>& tag, const TTndString<char>& status);
  void RebuildTypeText();
  void SetWaitingTextShown(bool shown, const TTndString<char>* text = nullptr);
  // The felt's prize hides while the draw's scene lies over the felt.
  void SetFeltPrizeCovered(bool covered);
  void DropTournamentListener();
  void StartFrameStep();
  void StopFrameSteps() override;

  TTndString<char> m_title;
  TTndString<char> m_titleLabel;
  TTndString<char> m_prizeText;
  TTndString<char> m_placesText;
  TTndString<char> m_countText;
  // 109393 goes out on the first stage build only.
  bool m_loadedStepPosted = false;
  CTndTableFrameStep m_frameStep;
};

}  // namespace tndpokerlib
