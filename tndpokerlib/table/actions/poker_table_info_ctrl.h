#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/poker_table_info_ctrl.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CLangLocalizer;
class IEvent;
class IStage;
class ITextField;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerDataTableState;
class ITndPokerAppOneWindowModeManager;
class ITndPokerDBHandHistoryTable;
class ITndPokerTable;

// Fills the table window's information line: the current and previous hand
// ids ("table.handId.hand", "table.handId.previous" followed by the id), the
// game type, the stake, and the button that opens the previous hand in the
// replayer (111195 to every window). Owns no display objects: it writes into
// "textCurrentHandId", "textPreviousHandId", "buttonOpenReplayerTable",
// "textGameTypeInfo" and "textGameStakeInfo" of the table's stage. The hand
// ids move on the table state's "event_table_hand_changed". Made shared by
// its table; runs on the table window's message thread, redrawing under the
// stage lock.
class CTndPokerTableInfoCtrl : public libvint::IWindowMessageCallback, public ITndPokerTableInfoCtrl {
 public:
  explicit CTndPokerTableInfoCtrl(ITndPokerTable* table);
  ~CTndPokerTableInfoCtrl() override;

  // Language (4108) and table list changes (109208, 109209) redraw and
  // answer -1; a click on the replayer button asks for the replayer, 0.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetStakeText(const TTndString<char>& text) override;
  void Reset() override;
  virtual void BindStage(libvint::IStage* stage);
  // Rewrites every line from the held ids and texts; call with the stage locked.
  virtual void Refresh();
  virtual void OnTableHandChanged(libvint::IEvent* event);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return true; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  uint64_t GetCurrentHandId() const { return m_currentHandId; }
  uint64_t GetPreviousHandId() const { return m_previousHandId; }
  const TTndString<char>& GetGameTypeText() const { return m_gameTypeText; }
  // The language id of the game the line names; null for a variant it
  // does not name.
  static const char* GameTypeTextId(const CTndPokerDataTableState& state);

 private:
  // Held weakly: the stage owns them. Texts are their text interfaces.
  struct SElements {
    std::weak_ptr<libvint::CDisplayObject> currentHand;
    std::weak_ptr<libvint::CDisplayObject> previousHand;
    std::weak_ptr<libvint::CDisplayObject> replayerButton;
    std::weak_ptr<libvint::CDisplayObject> gameType;
    std::weak_ptr<libvint::CDisplayObject> stake;
  };

  TTndString<char> Localized(const char* id) const;
  bool IsReplayerButtonAllowed() const;
  void ResolveGameType();
  void RequestReplayer();
  void RefreshLocked();
  static void Write(const std::weak_ptr<libvint::CDisplayObject>& element, const TTndString<char>& text);

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  std::shared_ptr<libvint::CEventListener> m_handChangedListener;
  std::map<libvint::IStage*, SElements> m_elementsByStage;
  SElements* m_elements = nullptr;
  uint64_t m_currentHandId = 0;
  uint64_t m_previousHandId = 0;
  TTndString<char> m_currentHandText;
  TTndString<char> m_previousHandText;
  TTndString<char> m_gameTypeText;
  TTndString<char> m_stakeText;
  libvint::CLangLocalizer* m_localizer = nullptr;
  ITndPokerDBHandHistoryTable* m_handHistory = nullptr;
  ITndPokerAppOneWindowModeManager* m_oneWindowManager = nullptr;
};

}  // namespace tndpokerlib
