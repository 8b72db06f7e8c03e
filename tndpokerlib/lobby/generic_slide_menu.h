#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CListView;
class CTween;
class IEvent;
class IJuggler;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndGenericSlideMenuDataProvider;

// A menu that slides in from one edge of its stage and lists the entries of
// its definitions whose filter passes. A click on an entry opens its link
// and/or posts its action, then slides the menu out. The container is the
// stage object named like the menu object; its tag gives the margins, the
// edge, the slide time and the list view's path. Made shared by its module
// and registered as its window's message callback; runs on that window's
// message thread, the slide completions on the thread that advances the
// juggler, each under the stage lock.
class CTndGenericSlideMenu : public libvint::IWindowMessageCallback,
                             public ITndAppCommonUIView,
                             public ITndOneTouchCloseLayerUIItem,
                             public std::enable_shared_from_this<CTndGenericSlideMenu> {
 public:
  struct SLayout {
    libvint::CDisplayObject* container = nullptr;
    libvint::CListView* listView = nullptr;
    float marginStart = 0.0f;
    float marginNormal = 0.0f;
    // 0 left, 1 top, 2 right, 3 bottom.
    int32_t marginAt = 0;
  };

  CTndGenericSlideMenu();
  ~CTndGenericSlideMenu() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual uint32_t GetShownMessageId() const { return m_shownMessageId; }
  virtual void SetShownMessageId(uint32_t id) { m_shownMessageId = id; }
  virtual uint32_t GetHiddenMessageId() const { return m_hiddenMessageId; }
  virtual void SetHiddenMessageId(uint32_t id) { m_hiddenMessageId = id; }
  virtual std::shared_ptr<CTndGenericSlideMenuDataProvider> CreateDataProvider();
  virtual void PrepareForStage(libvint::IStage* stage);
  virtual void OnContainerPrepared(libvint::IStage* stage, SLayout& layout);
  virtual void RefreshItems();
  virtual void OnSlideFinished(bool shown);
  virtual void OnItemClicked(libvint::IEvent* event);
  virtual void StartSlide(bool show);

  // False without a stage or definitions, without "itemsDefPrefix" and
  // "menuListPattern" in the object's tag, without a name, or when the
  // provider cannot load the items.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject, const CTndVariant& definitions) override;
  // True once a slide-in finished.
  bool IsShown() override;
  // Starts a slide; false when already in that state or sliding to it, or
  // without a layout. A slide the other way turns back from where it is.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  void CloseByOutsideTouch() override;
  bool ContainsObject(libvint::IDisplayObject* object) override;

  std::shared_ptr<CTndGenericSlideMenuDataProvider> GetDataProvider() const { return m_provider; }
  // The juggler the slides run on; null (the default) means the stage window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_jugglerOverride = juggler; }
  bool IsSliding() const { return m_tween != nullptr; }

 private:
  SLayout* Current() const { return m_layouts.Current(); }
  libvint::IJuggler* Juggler() const;
  TTndString<char> MarginProperty(const SLayout& layout) const;
  // The slide time scaled to the share of the way from the container's
  // margin now to `end`.
  int64_t SlideTimeTo(const SLayout& layout, float end) const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  // Where the running slide goes; read only while a tween runs.
  bool m_slidingIn = false;
  uint32_t m_shownMessageId = VRM_TNDPOKERLIB_OPEN_SLIDE_MENU;
  uint32_t m_hiddenMessageId = VRM_TNDPOKERLIB_CLOSE_SLIDE_MENU;
  TTndStageBindings<SLayout> m_layouts;
  std::shared_ptr<libvint::CEventListener> m_clickListener;
  std::shared_ptr<CTndGenericSlideMenuDataProvider> m_provider;
  int32_t m_slideTimeMs = 300;
  std::shared_ptr<libvint::CTween> m_tween;
  libvint::IJuggler* m_jugglerOverride = nullptr;
};

}  // namespace tndpokerlib
