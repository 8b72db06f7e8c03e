#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/tablecore/poker_replayer_table.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace libvint {
class IAnimateable;
}  // namespace libvint

namespace tndpokerlib {

class CCachedAssetsLoadingHelper;
class CTndHttpListener2;
class CTndPokerTableReplayUI;
class ITridoraTableBackgroundLabels;

// The hand replayer: a table module that plays one finished hand back step
// by step on the table core's views, with the replay bar "tableReplayUI".
// The hand comes from the local hand history or, when that does not hold it
// and the configuration allows it, from the server's "gethandreplay" reply.
// Made by the application's "replayerTable" factory and owned by the game
// modules manager. Runs on its window's message thread under the module
// mutex; the delayed step, the HTTP callbacks and ReplayHand from other
// threads only post to that window, so every step and every reply is
// handled there.
class CReplayerTableLibBase : public CTndPokerTableBase, public ITndPokerReplayerTable {
 public:
  static constexpr const char* kDesktopDefinitionPath = "app:/assets/table/replayerTable-Desktop.rdf.bin";
  static constexpr const char* kDefinitionPath = "app:/assets/table/replayerTable.rdf.bin";
  static constexpr const char* kReplayPath = "/poker/handhistory/gethandreplay";
  static constexpr int64_t kStepDelayMs = 800;
  static constexpr int32_t kNoBackground = 10000;
  // Posted to the own window: the replay is ready (nobody here reacts).
  // The replayer's own window messages: the delayed step fell due, a hand
  // was asked for from another thread, the server's reply arrived (a copy).
  // The knockout assets' load ended (loaded or cancelled).

  // The step the cursor lands on among the visible steps (`visible[i]` is
  // false for the steps never shown), or -1 when the replay has to stop
  // there. A hidden step is left backwards when the cursor moved backwards,
  // else forwards; a hidden last step gives the last visible one before it.
  // Moving backwards before the first visible step gives the first one.
  static int32_t ResolveVisibleStep(const std::vector<bool>& visible, int32_t cursor, int32_t previousCursor);
  // Neither "pturn" nor "manualtb", and not an empty record.
  static bool IsVisibleStep(const CTndObject& step);
  // The table colours of a jackpot hand from the definition's
  // "tridoraTableColors", by background and prize multiplier; a hand whose
  // colours are already set, or without prize pool or buy-in, keeps them.
  static void ApplyTridoraTableColors(const CTndVariant& colors,
                                      ITndPokerDBHandHistoryTable::CHandMessageHistory& hand);
  // The background and colours of the theme valid at the hand's time, from
  // its "tridoraData" property.
  static void ApplyThemeData(const CTndVariant& tridoraData, ITndPokerDBHandHistoryTable::CHandMessageHistory& hand);
  // Whether the step of hand `handId` carries the hero's record ("p" of six
  // elements or more) without the hero's cards in it.
  static bool LacksHeroCards(const CTndObject& step, uint64_t handId);
  // The hero's card text of the first of the steps before `cursor` that
  // holds one; empty when none does.
  static TTndString<char> EarlierHeroCards(const std::vector<std::shared_ptr<const CTndObject>>& steps, int32_t cursor);

  CReplayerTableLibBase();
  ~CReplayerTableLibBase() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool QueryInterface(const char* interfaceId, void** out) override;

  // ITndPokerReplayerTable: false while loading; otherwise the hand is
  // posted to the replayer's window and replaces the current one there.
  bool ReplayHand(uint64_t handId) override;

  // ITndPokerTable.
  bool IsReplayer() const override { return true; }
  int32_t GetThemedBackground(const CTndVariant& record) override;
  void UpdateTableTitle() override;
  void StoreHandMessage(const CTndObject& /*message*/) override {}

  // State the tests and the application read.
  uint64_t GetHandId() const { return m_handId; }
  int32_t GetCursor() const { return m_cursor; }
  std::shared_ptr<CTndPokerTableReplayUI> GetReplayBar() const { return m_replayBar; }
  std::shared_ptr<const ITndPokerDBHandHistoryTable::CHandMessageHistory> GetHandRecord() const { return m_hand; }
  const TTndString<char>& GetErrorPrefix() const { return m_errorPrefix; }
  std::shared_ptr<ITridoraTableBackgroundLabels> GetBackgroundLabels() const { return m_backgroundLabels; }
  bool IsLoadingKnockoutAssets() const { return m_knockoutLoader != nullptr; }

 protected:
  void CreateStages() override;
  void OnTableLoaded() override;
  void BuildGameStage(libvint::IStage* stage) override;
  void BuildUIStage(libvint::IStage* stage) override;
  void RefreshTableView() override;
  // A tournament hand's seats are the tournament's seat views.
  std::shared_ptr<ITndPokerTablePlayerContainer> CreatePlayerContainer(int32_t seat, libvint::IStage* stage) override;
  // Then gives the hero back the cards an earlier step showed, when the
  // applied step has none.
  void UpdateGameState(const CTndObject& message) override;

  virtual void StepReplay();
  virtual void ScheduleNextStep();
  // True when the replay has to stop: nothing was applied.
  virtual bool ApplyCurrentStep();
  virtual void UpdateReplayControls();
  virtual void PostHandBountiesOnce();
  // False when no request could be sent.
  virtual bool RequestHandReplay();
  virtual void OnHttpOperationCompleted(int32_t httpStatus, const TTndString<char>& body);
  virtual void OnHttpOperationFailed(int32_t transferCode, int32_t httpStatus);
  virtual void ShowReplayError(const TTndString<char>& code);
  virtual void RefreshSeatViews();
  virtual void LoadHandFromHistory(bool force);
  virtual void ApplyBackgroundReplacement(ITndPokerDBHandHistoryTable::CHandMessageHistory& hand);
  // Starts loading the knockout assets of a mystery progressive hand; false
  // when the hand is none or a load already runs. The stages are built once
  // the load ends.
  virtual bool LoadJackpotKnockoutAssets();

  // The HTTP client the request goes through; the pool's by default.
  virtual std::shared_ptr<CTndHttpListener2> TakeHttpClient();
  // The language the request asks for when the user set none.
  virtual TTndString<char> GetApplicationLanguage();

 private:
  // A tournament replay's title without its game; empty when nothing of it
  // is known.
  TTndString<char> TournamentTitle(const CPokerTableParameters& parameters);
  // The tournament record's blinds as "small/big"; empty without both.
  TTndString<char> TournamentBlinds(const CTndVariant& record);
  void ReplaceHand(uint64_t handId);
  void SetHandRecord(std::shared_ptr<const ITndPokerDBHandHistoryTable::CHandMessageHistory> hand);
  int32_t StepCount() const;
  bool IsAtEnd() const;
  int32_t OnReplayControl(uint32_t id);
  void GoToHand(bool next);
  void ApplyReply(const CTndVariant& reply);
  void FinishPreparation();
  void BuildStagesAfterReply();
  void OnKnockoutAssetsEnded();
  void ShowBackgroundLabels();
  void ReleaseHttpClient();
  ITndPokerDBHandHistoryTable* HandHistory() const;
  void RestoreHeroHoleCards(const CTndObject& message);

  uint64_t m_handId = 0;
  TTndString<char> m_tableName;
  int32_t m_cursor = 0;
  int32_t m_previousCursor = 0;
  TTndString<char> m_errorPrefix = "replayerTable.errorMessage.";
  TTndString<char> m_defaultErrorCode = "UNKNOWN";
  std::shared_ptr<const ITndPokerDBHandHistoryTable::CHandMessageHistory> m_hand;
  // Whether each step of the hand is ever shown; made once per hand.
  std::vector<bool> m_visibleSteps;
  std::shared_ptr<libvint::IAnimateable> m_stepTimer;
  std::shared_ptr<CTndPokerTableReplayUI> m_replayBar;
  std::shared_ptr<CTndHttpListener2> m_httpClient;
  TTndString<char> m_replyTableName;
  bool m_bountiesPending = true;
  // The prize texts on the felt of a jackpot hand; null on tables without them.
  std::shared_ptr<ITridoraTableBackgroundLabels> m_backgroundLabels;
  // From LoadJackpotKnockoutAssets until its end is handled.
  std::unique_ptr<CCachedAssetsLoadingHelper> m_knockoutLoader;
};

}  // namespace tndpokerlib
