#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// The hand replayer's transport bar: binds to the display objects of a
// definition on the table's UI stage (the root, e.g. "tableReplayUI", and
// the objects named by the root name plus "ButtonPlay", "HandIdText" ...),
// turns clicks on them into the replay messages 110220-110230 and shows the
// playback state the replayer gives it. Owned by the replayer table through a
// shared pointer; runs on the table window's message thread and changes
// display objects only under their stage's lock.
class CTndPokerTableReplayUI : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kClickMessage = 514;
  static constexpr const char* kHandIdTextId = "table.handId.hand";

  CTndPokerTableReplayUI() = default;
  ~CTndPokerTableReplayUI() override = default;

  // 0 when a click on one of the bar's buttons was consumed, else -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual bool IsStopped() const { return m_stopped; }
  // Shows the play button when stopped, the stop button otherwise.
  virtual void SetStopped(bool stopped);
  // Hand 0 hides the hand-id text.
  virtual void SetHandId(uint64_t handId);
  virtual void SetButtonsState(bool atStart, bool atEnd, bool hasPreviousHand, bool hasNextHand, bool hasFlop,
                               bool hasTurn, bool hasRiver);
  // Finds the bar's objects on the stage, once per stage.
  virtual void BindButtons(libvint::IStage* stage);
  virtual void RefreshHandIdText();
  virtual void UpdatePlayStop();

  // `parent` is the bar's root object, already on its stage; the definitions are not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  // Leaving the stage of an orientation: the root hides, the shown flag stays.
  void SetOrientation(int32_t orientation, int32_t extra) override;
  // Entering a stage: the bar binds to it and shows its state there.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // Where the hand-id text comes from; the engine's localizer when null (the default).
  void SetLocalizer(libvint::CLangLocalizer* localizer) { m_localizer = localizer; }

  // The name other parts of the client use for SetButtonsState.
  void SetControlStates(bool atStart, bool atEnd, bool hasPreviousHand, bool hasNextHand, bool hasFlop, bool hasTurn,
                        bool hasRiver) {
    SetButtonsState(atStart, atEnd, hasPreviousHand, hasNextHand, hasFlop, hasTurn, hasRiver);
  }

 private:
  // The bar's objects on one stage; null where the stage has none.
  struct SControls {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> previousHand;
    std::shared_ptr<libvint::CDisplayObject> nextHand;
    std::shared_ptr<libvint::CTextField> handIdText;
    std::shared_ptr<libvint::CDisplayObject> play;
    std::shared_ptr<libvint::CDisplayObject> stop;
    std::shared_ptr<libvint::CDisplayObject> previousStep;
    std::shared_ptr<libvint::CDisplayObject> nextStep;
    std::shared_ptr<libvint::CDisplayObject> gotoStart;
    std::shared_ptr<libvint::CDisplayObject> gotoEnd;
    std::shared_ptr<libvint::CDisplayObject> gotoFlop;
    std::shared_ptr<libvint::CDisplayObject> gotoTurn;
    std::shared_ptr<libvint::CDisplayObject> gotoRiver;
  };

  void Post(uint32_t id);
  void ApplyButtonsState();

  libvint::CLangLocalizer* m_localizer = nullptr;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  uint64_t m_handId = 0;
  std::map<libvint::IStage*, SControls> m_boundControls;
  SControls* m_controls = nullptr;
  bool m_stopped = true;
  bool m_hasPreviousHand = false;
  bool m_hasNextHand = false;
  bool m_stepBackAllowed = false;
  bool m_stepForwardAllowed = false;
  bool m_startAllowed = false;
  bool m_endAllowed = false;
  bool m_flopAllowed = false;
  bool m_turnAllowed = false;
  bool m_riverAllowed = false;
};

}  // namespace tndpokerlib
