#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/popups/compliance/ipriority_errors_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class ITndPokerDBTimeLimitFr;

// The blocking box of the French server refusals the player must resolve
// (TndPriorityErrorKind: no playing-time limit, no betting limit, excluded).
// A playing-time error outranks the others until the box hides; OK opens
// the kind's configured deep link; every box of every window closes
// together (110348). The lobby, the one-window container and each table
// hold one on "priorityErrorsFrMsgBox". Owned by its owner; runs on the
// owner's window message thread, changes under the stage lock.
class CPriorityErrorsFrMessageBox : public libvint::IWindowMessageCallback, public ITndPriorityErrorsView {
 public:
  struct SControls {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* ok = nullptr;
    libvint::CTextField* info = nullptr;
  };

  CPriorityErrorsFrMessageBox();
  ~CPriorityErrorsFrMessageBox() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // False, the kind unchanged, while a playing-time error shows, for the kind
  // shown, or for a playing-time error once the player has a limit.
  bool SetErrorKind(int32_t kind) override;
  virtual void FindControls(libvint::IStage* stage);
  virtual void UpdateInfoText();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetErrorKind() const { return m_kind; }

 private:
  SControls* Current() const { return m_controls.Current(); }
  bool HasTimeLimit() const;

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndString<char> m_layoutPrefix;
  CTndVariant m_definitions;
  TTndStageBindings<SControls> m_controls;
  ITndPokerDBTimeLimitFr* m_timeLimit = nullptr;
  int32_t m_kind = 0;
  CTndVariant m_errorCodeVariables;
};

}  // namespace tndpokerlib
