#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"
#include "tndpokerlib/table/actions/poker_table_state_in_play.h"
#include "tndpokerlib/table/actions/poker_table_state_sitting_in.h"
#include "tndpokerlib/table/actions/poker_table_state_sitting_out.h"
#include "tndpokerlib/table/actions/poker_table_state_waiting_for_big_blind.h"
#include "tndpokerlib/table/poker_table_sit_out_ui_handler.h"
#include "tndpokerlib/controls/stage_reference.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CLangLocalizer;
class CListView;
class CTextField;
class CTween;
class IEvent;
class IJuggler;
class IWindow;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerTableLeaveSitOutListDataProvider;
class ITndPokerTable;

// The panel that slides down from the top of a table window on the leave
// button ("tableLeaveSitOutPopup"): the table's leave and sit-out options,
// the sit-out countdown box that tells a sitting-out hero when the server
// removes him, and the brief info label that replaces the box while the hero
// has to act. Owns the hero's sit-out states. One per table, owned by the
// table (shared); messages, Show and the handler calls run on the table
// window's message thread, the frame listeners and slide completions on its
// render thread. Both hold the popup weakly and work under the stage lock,
// which also guards the animating and shown flags.
class CTndPokerTableLeaveSitOutUI : public libvint::IWindowMessageCallback,
                                    public ITndAppCommonUIView,
                                    public ITndOneTouchCloseLayerUIItem,
                                    public ITndPokerTableSitOutUIHandler,
                                    public std::enable_shared_from_this<CTndPokerTableLeaveSitOutUI> {
 public:
  explicit CTndPokerTableLeaveSitOutUI(ITndPokerTable* table);
  ~CTndPokerTableLeaveSitOutUI() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual std::shared_ptr<CTndPokerTableLeaveSitOutListDataProvider> CreateListDataProvider();
  virtual bool BindStage(libvint::IStage* stage);
  virtual void OnSlideFinished(bool opening);
  virtual void OnRenderFrameStarts(libvint::IEvent* event);
  virtual void OnRenderFrameFinished(libvint::IEvent* event);
  virtual void OnContainerSlideFinished(bool opening);
  virtual void SetSeatState(int32_t code);
  virtual void UpdateCountdown(int64_t seconds);
  virtual void UpdateHeaderMode(bool force);
  virtual void ScheduleBriefInfo();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  libvint::IDisplayObject* GetSitInButton() override;
  libvint::IStage* GetStage() override { return m_stage.Get(); }
  void DisableSitOut() override;
  void ResetSitOut() override;
  uint64_t GetTableId() override;
  void ApplySitOutOption(int32_t mode) override;

  // Tests drive the slides with their own clock.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }

  int32_t GetSitOutMode() const { return m_sitOutMode; }
  bool IsAnimating() const { return m_animating; }
  int64_t GetRemovalDeadline() const { return m_deadline; }
  const CTndPokerTableStateBaseSitOutUI* GetCurrentState() const { return m_currentState; }
  const CTndPokerTableStateBaseSitOutUI* GetState(int32_t code) const;
  CTndPokerTableLeaveSitOutListDataProvider* GetOptionList() const { return m_options.get(); }

 private:
  struct SElements {
    libvint::CDisplayObject* root = nullptr;
    libvint::CListView* list = nullptr;
    libvint::CDisplayObject* box = nullptr;
    libvint::CDisplayObject* boxHeader = nullptr;
    libvint::CTextField* boxRemaining = nullptr;
    libvint::CDisplayObject* brief = nullptr;
    libvint::CTextField* briefText = nullptr;
    libvint::CDisplayObject* sitInButton = nullptr;
  };

  libvint::IWindow* Window() const;
  libvint::IJuggler* Juggler() const;
  float RootHeight() const;
  void StartPopupTween(int64_t durationMs, float target, bool opening);
  void StartBoxTween(int64_t durationMs, float target, bool opening);
  void DropTween(std::shared_ptr<libvint::CTween>& tween);
  void DropFrameListener(std::shared_ptr<libvint::CEventListener>& listener);
  void AttachAdapter();
  void DetachAdapter();
  bool BoxVisible() const;
  void ApplyDeferredCountdown();
  void OnOptionChosen(const CTndVariant& data);
  void OnAllTablesSitIn(bool sitIn);
  void OnSitOutMode(int32_t mode);
  void OnSitOutTime(const CTndVariant& data);
  void SwapToBriefInfo();
  void SetBoxMargin(float margin);
  bool SendSitIn();
  bool SendSitOut(int32_t mode);
  void PostThroughStage(uint32_t id);
  bool HeroHasChoice() const;

  ITndPokerTable* m_table;
  // The window owns the stage; a slide's end or a frame event can come
  // after it is gone. The window and its juggler are reached only through the
  // living stage: a popup released after its window takes nothing off it, and
  // what it leaves on a living window holds it weakly.
  CTndStageReference m_stage;
  CTndPokerTableStateSittingOut m_sittingOut;
  CTndPokerTableStateInPlay m_inPlay;
  CTndPokerTableStateSittingIn m_sittingIn;
  CTndPokerTableStateWaitingForBigBlind m_waitingForBigBlind;
  CTndPokerTableStateBaseSitOutUI* m_currentState = nullptr;
  TTndString<char> m_rootName;
  TTndString<char> m_briefInfoName;
  TTndString<char> m_boxName;
  int32_t m_orientation = 2;
  int32_t m_tableType = -1;
  int32_t m_sitOutMode = 99;
  bool m_ticking = false;
  std::shared_ptr<CTndPokerTableLeaveSitOutListDataProvider> m_options;
  bool m_animating = false;
  CTndVariant m_rootTopMargin;
  int32_t m_slideTimePerItem = 40;
  std::shared_ptr<libvint::CTween> m_popupTween;
  std::shared_ptr<libvint::CTween> m_boxTween;
  bool m_shown = false;
  std::map<libvint::IStage*, SElements> m_elementsByStage;
  SElements* m_elements = nullptr;
  int64_t m_deadline = 0;
  bool m_countdownDeferred = false;
  float m_boxStartMargin = 0.0f;
  bool m_pendingCountdown = true;
  int32_t m_briefInfoDelay = 3000;
  TTndString<char> m_sitOutHeaderTextId;
  TTndString<char> m_leaveHeaderTextId;
  std::shared_ptr<libvint::CEventListener> m_frameStartListener;
  std::shared_ptr<libvint::CEventListener> m_frameEndListener;
  libvint::CLangLocalizer* m_localizer = nullptr;
  libvint::IJuggler* m_jugglerOverride = nullptr;
  bool m_savedBoxVisible = false;
  bool m_savedBriefVisible = false;
  bool m_savedSitInVisible = false;
};

}  // namespace tndpokerlib
