#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/table/tournament/poker_mtt_notification_simple_popup_view.h"

namespace libvint {
class CDisplayObject;
class CLangLocalizer;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

// The one-line tournament notice of a tournament table's modal stage: the
// table waits for players, or the tournament plays hand for hand. It stays
// until the next hand starts and never opens through Show. Made and held
// (shared) by the tournament table; runs on the table window's message
// thread, every change of display objects under the stage lock.
class CTndPokerMttNotificationSimplePopup : public ITndPokerMttNotificationSimplePopup,
                                            public libvint::IWindowMessageCallback {
 public:
  static constexpr int32_t kKindNone = -1;
  static constexpr int32_t kKindWaitForPlayers = 2;
  static constexpr int32_t kKindHandForHand = 3;

  CTndPokerMttNotificationSimplePopup();
  ~CTndPokerMttNotificationSimplePopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  bool TakeNotice(const CTndVariant& payload) override { return ShowNotification(payload); }

  // The record of a "notify"/"tour" message; false, nothing changed, for a
  // "type" other than "waitforplayers" and "handforhand".
  virtual bool ShowNotification(const CTndVariant& message);
  virtual void BindLayout(libvint::IStage* stage);
  virtual void UpdateText();

  int32_t GetKind() const { return m_kind; }

 private:
  struct SNoticeLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CTextField> text;
    std::shared_ptr<libvint::CTextField> remainingText;
  };

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_kind = kKindNone;
  std::map<libvint::IStage*, std::unique_ptr<SNoticeLayout>> m_layouts;
  SNoticeLayout* m_layout = nullptr;
  libvint::CLangLocalizer* m_localizer = nullptr;
};

}  // namespace tndpokerlib
