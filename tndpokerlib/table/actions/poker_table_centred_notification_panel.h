#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The table's waiting notice in the middle of the table ("table.seatedWhenHandEnds"
// and the like, translated by the table) with one to three cycling dots: the
// first step 250 ms after showing, then one a second, on the progress text's
// timer. Shown only through ShowMessage; Show(false) hides it and forgets the
// text. Parts: the root's name + "TextMessage", + "TextProgress". Owned by its
// table (shared); runs on the table window's message thread under the stage lock.
class CTndPokerTableCentredNotificationPanel : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr int32_t kFirstTickMs = 250;
  static constexpr int32_t kTickMs = 1000;

  CTndPokerTableCentredNotificationPanel() = default;
  ~CTndPokerTableCentredNotificationPanel() override = default;

  // The progress text's timer (275) steps the dots; nothing else is handled.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void ShowMessage(const TTndString<char>& text);
  virtual void BuildStageLayout(libvint::IStage* stage);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Only hides: false for true.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  const TTndString<char>& GetMessage() const { return m_message; }
  libvint::CTextField* GetMessageText() const;
  libvint::CTextField* GetProgressText() const;

 private:
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CTextField> message;
    std::weak_ptr<libvint::CTextField> progress;
  };

  void StopTimer();

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  TTndString<char> m_message;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
};

}  // namespace tndpokerlib
