#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CListView;
class CTween;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerNotificationsListPopupListDataProvider;
class ITndPokerDBNotificationsListTable;
class ITndPokerDBServerNotificationHelperTable;

// The player's inbox in the lobby: slides down over the lobby, lists the
// data store's server notifications and performs a row's click action.
// Opening asks the server for the latest list ("getnotis") and acknowledges
// the unread notifications it shows ("acknotis"). Made shared by the lobby's
// view factory on 110234, registered as its window's message callback; runs
// on that window's message thread, its slide ending on the thread that
// advances the juggler, every display change under the stage lock.
class CTndPokerNotificationsListPopup : public libvint::IWindowMessageCallback,
                                        public ITndAppCommonUIView,
                                        public ITndOneTouchCloseLayerUIItem,
                                        public std::enable_shared_from_this<CTndPokerNotificationsListPopup> {
 public:
  struct SLayout {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* header = nullptr;
    libvint::CListView* list = nullptr;
  };

  CTndPokerNotificationsListPopup();
  ~CTndPokerNotificationsListPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void OnSlideComplete(const CTndVariant& shown);
  // Performs the row tag's "notisAction"; false without one.
  virtual bool PerformAction(const CTndVariant& rowTag);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  void CloseByOutsideTouch() override;
  bool ContainsObject(libvint::IDisplayObject* object) override;

  libvint::IStage* GetStage() const { return m_stage.Get(); }
  std::shared_ptr<CTndPokerNotificationsListPopupListDataProvider> GetDataProvider() const { return m_provider; }
  // The juggler the slides run on; null (the default) means the stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }
  bool IsSliding() const { return m_tween != nullptr; }

 private:
  SLayout* Current() const { return m_layouts.Current(); }
  libvint::IJuggler* Juggler() const;
  void AcknowledgeUnread();
  void DropTween();

  void SetStage(libvint::IStage* stage);

  // The window owns the stage; a slide's end (on the render thread) or a
  // broadcast can come after it is gone.
  CTndStageReference m_stage;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_requestServerList = true;
  int32_t m_messagesPerRequest = 20;
  int32_t m_slideDurationMs = 200;
  TTndStageBindings<SLayout> m_layouts;
  std::shared_ptr<libvint::CTween> m_tween;
  std::shared_ptr<CTndPokerNotificationsListPopupListDataProvider> m_provider;
  ITndPokerDBNotificationsListTable* m_list = nullptr;
  ITndPokerDBServerNotificationHelperTable* m_helper = nullptr;
  int32_t m_savedListPosition = -1;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
