#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The parts of the disconnection view on one stage; each may be missing.
struct STndDisconnectionViewLayout {
  libvint::CDisplayObject* root = nullptr;
  libvint::CDisplayObject* messageText = nullptr;
  libvint::CDisplayObject* attemptsText = nullptr;
  libvint::IAnimation* animation = nullptr;
};

// The overlay the lobby, the tables and the one-window mode show while the
// connection to the server is lost: a message, an animation and the number
// of reconnection attempts left, counted down from the connection's 109021
// messages. Its parts are the objects named after the parent given to
// Create ("TextMessage", "TextAttemptsLeft", "GenericAnimation"). Made
// shared and held by its host, registered as a window-message callback; runs
// on the window message thread, changing display objects under the stage
// lock.
class CTndDisconnectionView : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static std::shared_ptr<CTndDisconnectionView> MakeShared();

  CTndDisconnectionView();
  ~CTndDisconnectionView() override;

  // 109021 {"maxAttempts", "currentAttempt"} updates the attempts left, shown
  // or not; never consumed (-1).
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Empty texts and texts equal to the stored one are ignored.
  virtual void SetMessageText(const TTndString<char>& text);
  virtual void SetMessageTextId(const TTndString<char>& langId);
  // Makes the stage's layout record current, looking its parts up the first
  // time (and again while its root is missing).
  virtual void BuildLayout(libvint::IStage* stage);
  // 1 or more shows "common.message.reconnectionAttemptsLeft" with the
  // count; 0 or less hides the attempts text.
  virtual void SetAttemptsLeft(int32_t count);

  // False without a parent, its stage or its name; the view starts hidden.
  // `definitions` is not read.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // False without a stage or layout, or when nothing changes. Hiding stops
  // the animation and forgets the attempts left.
  bool Show(bool show) override;
  // Hides what is shown; the view stays shown and reappears on Resize.
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetAttemptsLeft() const { return m_attemptsLeft; }

 private:
  STndDisconnectionViewLayout* Current() const { return m_layouts.Current(); }
  void SetAnimationPlaying(bool playing);

  TTndString<char> m_viewName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndStageBindings<STndDisconnectionViewLayout> m_layouts;
  TTndString<char> m_messageText;
  TTndString<char> m_messageTextId;
  int32_t m_attemptsLeft = 0;
};

}  // namespace tndpokerlib
