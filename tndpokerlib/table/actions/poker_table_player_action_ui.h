#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/poker_table_player_action_ui.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class IEvent;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTablePlayerActionUIStateBase;
class CTndPokerTablePlayerBetUI;
class ITndPokerTable;

// The hero's action panel of one table: fold, call, check, bet and raise
// with their amount labels, the fold-to-any-bet and wait-for-the-big-blind
// boxes, the bet entry of one of the layouts the definition offers, the
// right-click and function-key shortcuts and the post-early question. On
// each "event_table_player_turn" the street state of the round shows what
// the server allows; the player's choice goes to the table window as
// 109198-109201, posted through the panel's stage. Built on "tableActionUI"
// of the UI-layout stage, whose tag "configurationId" names the record of
// "supportedBetUILayouts". Owned by its table (shared), which outlives it;
// runs on the table window's message thread, changing display objects
// under the stage lock.
class CTndPokerTablePlayerActionUI : public libvint::IWindowMessageCallback, public ITndPokerTablePlayerActionUI {
 public:
  // One bet-entry layout of the definition.
  struct SBetUILayout {
    TTndString<char> id;
    TTndString<char> containerId;
    // 1: the entry with the keypad.
    int32_t layoutClass = 0;
    std::unique_ptr<CTndPokerTablePlayerBetUI> betUI;
    const CTndVariant* layoutObjectsUpdates = nullptr;
    const CTndVariant* betUICreateParams = nullptr;
  };

  // The panel's parts on one stage; absent when the definition lacks them.
  struct SActionControls {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> fold;
    std::weak_ptr<libvint::CDisplayObject> call;
    std::weak_ptr<libvint::CDisplayObject> callAmountText;
    std::weak_ptr<libvint::CDisplayObject> check;
    std::weak_ptr<libvint::CDisplayObject> bet;
    std::weak_ptr<libvint::CDisplayObject> betAmountText;
    std::weak_ptr<libvint::CDisplayObject> raise;
    std::weak_ptr<libvint::CDisplayObject> raiseAmountText;
    std::weak_ptr<libvint::CDisplayObject> foldToAnyBet;
    std::weak_ptr<libvint::CDisplayObject> waitForBB;
  };

  explicit CTndPokerTablePlayerActionUI(ITndPokerTable* table);
  ~CTndPokerTablePlayerActionUI() override;

  // 0 for a click, right click or key it carried out; -1 otherwise, also for
  // the state messages it follows.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Kept weakly; told the hero's time-bank seconds on a time-bank turn.
  void SetManualTimeBankButton(const std::shared_ptr<ITndAppCommonUIView>& button) override;
  void HideActions() override;
  virtual void BindStage(libvint::IStage* stage);
  virtual void OnPlayerTurn(libvint::IEvent* event);
  // The proposed bet's label: the bet's text before anyone bet this round,
  // the raise's after; the bet button shows exactly when roundBets < 1.
  virtual void SetBetAmountLabel(int64_t roundBets, int64_t total);
  // The same label's text alone, as the bet entry's amount changes; the
  // buttons keep their visibility.
  void SetBetAmountText(int64_t roundBets, int64_t total);
  virtual void RefreshTurn();
  virtual CTndPokerTablePlayerActionUIStateBase* GetStreetState();
  // The answer to the post-early question: the first button posts early.
  virtual void OnEarlyBBConfirmation(int32_t button, const CTndVariant& data);
  virtual void SelectBetLayout(int64_t index, libvint::IStage* stage);
  virtual std::unique_ptr<CTndPokerTablePlayerBetUI> CreateBetUI(const SBetUILayout& layout,
                                                                 const CTndVariant& configurations);
  virtual void OnFoldToAnyBetClicked(libvint::CDisplayObject& box);
  virtual void BetOrRaise();
  virtual void Check();
  virtual void Call();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& configurations) override;
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  ITndPokerTable* GetTable() const { return m_table; }
  libvint::IStage* GetStage() const { return m_stage; }
  const SActionControls* GetControls() const { return m_controls; }
  CTndPokerTablePlayerBetUI* GetCurrentBetUI() const { return m_currentBetUI; }
  const std::vector<SBetUILayout>& GetLayouts() const { return m_layouts; }
  int64_t GetCurrentLayoutIndex() const { return m_currentLayoutIndex; }
  int32_t GetCurrentRound() const { return m_currentRound; }
  // The part of the current controls, or null.
  static std::shared_ptr<libvint::CDisplayObject> Part(const std::weak_ptr<libvint::CDisplayObject>& part);
  // Posts through the panel's stage, so that the table sees its own sender.
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  // Posts the hero's answer to the turn the server offered last, once: a
  // second click queued behind the first (a double click) reaches the panel
  // before the table hid it, and would answer the same request again.
  void PostAction(uint32_t id, const CTndVariant& data);

 private:
  void ReadLayouts(const CTndVariant& configurations);
  void ReadShortcutSettings();
  void ApplySettingsChanges(const CTndVariant& changes);
  int32_t OnClick(libvint::IDisplayObject* sender, const CTndVariant& data);
  int32_t OnRightClick();
  int32_t OnKeyDown(const CTndVariant& data);
  int32_t FoldShortcut();
  void OnWaitForBBClicked(libvint::CDisplayObject& box);
  void OnPostEarlyState(const CTndVariant& data);
  void PostFold(bool withPosition, const CTndVariant& click);
  void ApplyLayoutObjectsUpdates(const SBetUILayout& layout);
  void SetButtonsHidden();
  void UncheckFoldToAnyBet(bool hide);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_viewName;
  int32_t m_currentRound = 0;
  CTndVariant m_configurations;
  std::vector<SBetUILayout> m_layouts;
  CTndPokerTablePlayerBetUI* m_currentBetUI = nullptr;
  int64_t m_currentLayoutIndex = 0;
  bool m_simpleCalculatorSetting = false;
  bool m_earlyBBDialogOpen = false;
  std::map<int32_t, std::unique_ptr<CTndPokerTablePlayerActionUIStateBase>> m_streetStates;
  std::map<libvint::IStage*, std::unique_ptr<SActionControls>> m_controlsByStage;
  SActionControls* m_controls = nullptr;
  int64_t m_savedBetValue = 0;
  bool m_savedBetShown = false;
  bool m_savedWaitForBBVisible = false;
  bool m_savedWaitForBBChecked = false;
  std::weak_ptr<ITndAppCommonUIView> m_timeBankButton;
  std::shared_ptr<libvint::CEventListener> m_turnListener;
  bool m_rightClickAllowed = false;
  bool m_rightClickFold = false;
  bool m_keyboardAllowed = false;
  bool m_keyboardShortcuts = false;
  bool m_instantBet = false;
  // Set once the offered turn is answered; a new turn clears it.
  bool m_turnAnswered = false;
  // Held weakly by answers that may come after the panel is gone.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tndpokerlib
