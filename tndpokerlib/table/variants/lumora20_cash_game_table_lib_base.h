#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/point.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/table/table_frame_step.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace libvint {
class CDisplayObject;
class IAnimateable;
class IDisplayObject;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class ILumora20ProgressToLevelUpView;
class ILumora20TableBigAllInPreFlopScene;
class ILumora20TableBigPotPostFlopScene;
class ITndPokerTableCardsContainer;
class ITndPokerTableChipStackPot;
class ITndPokerTableHandStrengthCtrl;
class ITndPokerTablePlayerContainer;
class CTndPokerTableTagData;

// The game module of one fast cash table: the cash table with the fast cash
// seat views, buy-in popup and waiting screen, a background chosen by the
// game's stakes, the level progress view fed by the server's "lumora20"
// messages, its own list of last played games, and two scripted scenes: the
// big-pot scene on the game stage, and the big all-in scene on the
// additional stage, which shows copies of the table's seats, pots, board and
// labels in place of the live ones while an all-in hand is played out. Made
// through the application's "lumora20CashGamesTable" subclass and owned by
// the game modules manager. Runs on its window's message thread under the
// module mutex, like the cash table; the per-frame step of the copies runs
// on the window's juggler under the additional stage's lock.
class CLumora20CashGameTableLibBase : public CCashGameTableLibBase {
 public:
  static constexpr const char* kDesktopDefinitionPath = "app:/assets/table/lumora20CashGameTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPath = "app:/assets/table/lumora20CashGameTable.rdf.bin";
  static constexpr const char* kLastPlayedKey = "lastPlayedLumora20";
  static constexpr const char* kThresholdConfigKey = "lumora20BigPotPostFlopTotalPotValueBBScenarioActivaton";
  static constexpr const char* kThresholdSettingsKey = "bigPotPostFlopTotalPotValueBBScenarioActivaton";
  static constexpr int32_t kDefaultBackgroundId = 4000;

  // The background of "stakesThemedData" (amounts in cents as decimal keys)
  // for a game of that minimum buy-in: the entry of exactly that key, else
  // of the greatest key below it, else of the smallest key. `current` when
  // the chosen entry has no "backgroundId" or there is no entry.
  static int32_t ChooseThemedBackground(const CTndVariant& stakesThemedData, int64_t minimumBuyIn, int32_t current);
  // The big-pot threshold in big blinds: the configuration's value when
  // given, else the settings' key, else `current`.
  static int64_t ChooseBigPotThreshold(const CTndVariant* configured, const CTndVariant& settings, int64_t current);
  // Whether a game-state message, as the model took it, starts the big-pot
  // scenes at the next refresh: a threshold above 0 and a big blind above
  // 0, no all-in scene, not yet shown in the hand, from the flop on, neither
  // a turn request nor the hand's end, and the collected pots reaching the
  // threshold in whole big blinds.
  struct SBigPotState {
    int64_t threshold = 0;
    bool allInRunning = false;
    bool shownInHand = false;
    int32_t street = 0;
    bool turnRequest = false;
    bool finished = false;
    int64_t bigBlind = 0;
    int64_t totalPot = 0;
  };
  static bool ShouldStartBigPot(const SBigPotState& state);
  // The positions of "playerSeatConfig" for a table of `seatCount` seats:
  // the first entry, in the keys' text order, whose decimal key is at least
  // the count; null when none has a non-empty array.
  static const CTndVariant* ChooseSeatPositions(const CTndVariant& playerSeatConfig, int32_t seatCount);

  CLumora20CashGameTableLibBase();
  ~CLumora20CashGameTableLibBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // ITndPokerTable.
  bool IsBelowMaxBuyIn() override;
  int32_t GetThemedBackground(const CTndVariant& record) override;
  bool IsFlopDealt() override;
  bool IsTurnDealt() override;
  bool IsRiverDealt() override;

  // The scenes' view of the table, in this order after the cash table's.
  virtual bool GetSeatCopy(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out);
  virtual std::shared_ptr<ITndPokerTableCardsContainer> GetCardsCopy();
  virtual std::shared_ptr<ITndPokerTableHandStrengthCtrl> GetHandStrengthControl();
  virtual std::shared_ptr<ITndPokerTableHandStrengthCtrl> GetHandStrengthCopy();
  virtual std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> GetPots();
  virtual std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> GetPotCopies();
  virtual libvint::IDisplayObject* GetTotalPotLabel();
  virtual libvint::IDisplayObject* GetTotalPotLabelCopy();
  virtual std::shared_ptr<ITndPokerTableCardsContainer> GetCardsContainer();
  virtual libvint::IDisplayObject* GetChatButtonCopy();

  // The names the scenes' own description gives the same accessors.
  bool GetPlayerCopy(int32_t index, std::shared_ptr<ITndPokerTablePlayerContainer>& out) {
    return GetSeatCopy(index, out);
  }
  std::shared_ptr<ITndPokerTableHandStrengthCtrl> GetHandStrengthCtrl() { return GetHandStrengthControl(); }
  libvint::IDisplayObject* GetTotalPotCopy() { return GetTotalPotLabelCopy(); }

  // State the tests and the application read.
  int32_t GetBackgroundId() const { return m_backgroundId; }
  int64_t GetBigPotThreshold() const { return m_bigPotThreshold; }
  bool IsAllInSceneRunning() const { return m_allInRunning; }
  bool WasBigPotShown() const { return m_bigPotShown; }
  std::shared_ptr<ILumora20ProgressToLevelUpView> GetLevelUpView() const { return m_levelUpView; }
  size_t GetSeatCopyCount() const { return m_seatCopies.size(); }
  // Whether the seat (its game-state index) won chips at the current hand's
  // end, as its "finished" message said: a table update after it clears
  // the seats' winnings in the game state.
  bool WonInHand(int32_t seat) const;
  // Whether the seat (its game-state index) was in play or all in at the
  // current hand's all-in flop; the hand's later messages may have changed
  // its status before the scene starts.
  bool PlaysAllIn(int32_t seat);

 protected:
  void CreateBuyInPopup() override;
  void CreatePlayersWaitingScreen(libvint::IStage* stage, int32_t kind) override;
  std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerContainer(int32_t seat, libvint::IStage* stage) override;
  void ReadTableSettings(const CTndVariant& config) override;
  bool OnTableMessage(const CTndObject& message, const TTndString<char>& tag, const TTndString<char>& tag1) override;
  // After the core applied the message: the scenes' steps it brings.
  void UpdateGameState(const CTndObject& message) override;
  void RememberLastPlayed() override;
  void RefreshTableView() override;
  int32_t OnRefreshRequest(const CTndVariant& data) override;
  void BuildGameStage(libvint::IStage* stage) override;
  void BuildAdditionalStage(libvint::IStage* stage) override;
  void UpdatePlayerContainers() override;
  bool ShowEmote(const CTndVariant& payload) override;
  void OnConnectionStateChanged(int32_t state) override;
  bool UpdateChatButton() override;
  bool ShowsTotalPot() const override { return !m_allInRunning; }
  void LeaveOrientationAdditionalComponents(int32_t orientation) override;
  void EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage) override;
  void SetStageScale(float scale) override;
  void SetAdditionalStageScale(float scale) override;
  void ReleaseTableControls() override;

  // The scenes' side of the table, in this order after the accessors.
  virtual std::shared_ptr<ITndPokerTablePlayerContainer> CreateSeatCopy(int32_t index, libvint::IStage* stage);
  virtual void LayoutSeatCopies(int32_t seatCount);
  // The table's winning-cards highlight applied to the cards copy.
  virtual void UpdateCardsCopy();
  // At once: the amounts without the chips' flight, as when the scene
  // starts with its seats already past their bets.
  virtual void UpdatePotCopies(bool atOnce);
  virtual void RedrawPotCopies();
  // Once per frame, with the milliseconds since the last: the copies'
  // frame step and the table group copy kept centred on the stage. Not
  // virtual: the step runs on the render thread until this class's destructor
  // stops it, after a derived table's destructor has begun, so it must not
  // look at the table's virtual table.
  void UpdateAdditionalStage(int64_t elapsedMs);

  // The names the scenes' own description gives these operations.
  std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerCopy(int32_t index, libvint::IStage* stage) {
    return CreateSeatCopy(index, stage);
  }
  void BuildAdditionalGameStage(libvint::IStage* stage) { BuildAdditionalStage(stage); }
  void ApplyViewportScale(float scale) { SetStageScale(scale); }
  void ApplyCopiesViewportScale(float scale) { SetAdditionalStageScale(scale); }

 private:
  // What the game-state messages of the current hand asked of the scenes,
  // noted as each message is applied: the messages applied in one drain
  // share one refresh, which sees only the last one's state.
  struct SHandSteps {
    uint64_t hand = 0;
    // The all-in flop came; the scene started for it.
    bool allInFlop = false;
    bool allInStarted = false;
    // Since the last refresh, after the all-in flop.
    bool turnRequest = false;
    bool finished = false;
    bool tableUpdate = false;
    // A message met the big-pot trigger since the last refresh.
    bool bigPot = false;
    // The last total above 0 (pots and current bets) among the hand's
    // messages: the scene's total copy keeps it when the hand's end comes
    // with the streets in one refresh.
    int64_t lastTotal = 0;
    // The seats that won chips at "finished", and those in play or all in
    // at the all-in flop.
    std::vector<int32_t> winners;
    std::vector<int32_t> allInSeats;
  };
  void NoteHandSteps(CTndPokerDataTableState& state, const CTndPokerTableTagData& tag);
  // The scenes shown for a hand that is no longer the current one end.
  void EndScenesOfEarlierHands();
  // A table update that comes while the all-in scene shows the hand, or is
  // about to, waits until the scene has hidden itself or another message
  // comes: applied at once it would empty the board and the seats that the
  // scene's copies show. True when the message is held.
  bool HoldTableUpdate(const CTndObject& message);
  void ApplyHeldTableUpdate();
  // The seat view the fast cash entry makes, else the plain one.
  std::shared_ptr<ITndPokerTablePlayerContainer> MakeSeatView();
  void StartAllInScene();
  void StopAllInScene();
  void HideBigPotScenes();
  // The all-in scene's steps of one refresh, with the additional stage locked.
  // Started: the scene began at this refresh.
  void DriveAllInScene(bool started);
  int32_t OnChatButtonCopyClick();
  int32_t OfferToSeatCopies(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void FindCopyObjects(libvint::IStage* stage);
  // With the stage locked: the frame step keeps it placed, and a layout
  // change places it before the scene centres its objects against it.
  void PlaceGameGroupCopy();
  void StartFrameStep(libvint::IStage* stage);
  // With the stage locked.
  void SetFrameStage(libvint::IStage* stage, int32_t orientation);
  void StopFrameSteps() override;

  int32_t m_backgroundId = kDefaultBackgroundId;
  SHandSteps m_handSteps;
  std::unique_ptr<CTndObject> m_heldTableUpdate;
  // The hands the shown scenes belong to.
  uint64_t m_bigPotHand = 0;
  uint64_t m_allInHand = 0;
  bool m_bigPotShown = false;
  int64_t m_bigPotThreshold = 0;
  bool m_allInRunning = false;
  std::map<int32_t, std::shared_ptr<ILumora20TableBigPotPostFlopScene>> m_bigPotScenes;
  std::shared_ptr<ILumora20TableBigAllInPreFlopScene> m_allInScene;
  std::shared_ptr<ILumora20ProgressToLevelUpView> m_levelUpView;
  std::shared_ptr<libvint::CDisplayObject> m_gameGroupCopy;
  std::shared_ptr<libvint::CDisplayObject> m_totalPotLabelCopy;
  libvint::ITextField* m_totalPotTextCopy = nullptr;
  std::shared_ptr<ITndPokerTableCardsContainer> m_cardsCopy;
  std::vector<std::shared_ptr<ITndPokerTablePlayerContainer>> m_seatCopies;
  std::vector<std::shared_ptr<ITndPokerTableChipStackPot>> m_potCopies;
  std::shared_ptr<ITndPokerTableHandStrengthCtrl> m_handStrengthCopy;
  std::shared_ptr<libvint::CDisplayObject> m_chatButtonCopy;
  bool m_totalPotCopyVisible = false;
  // Where the pot copies stand: the seat copies' chips fly there.
  std::shared_ptr<const std::vector<libvint::SPoint>> m_potCopyPositions;
  // The table size the seat copies were last laid out for.
  int32_t m_copiesSeatCount = -1;
  CTndTableFrameStep m_frameStep;
  // What the frame step reads on the render thread, which must never take
  // the module mutex: the stage it locks, and under that lock the
  // orientation and designed size of the stage.
  CTndStageReference m_frameStage;
  int32_t m_frameOrientation = kOrientationLandscape;
  SDesignedViewport m_frameDesigned;
};

}  // namespace tndpokerlib
