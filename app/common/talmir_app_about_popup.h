#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "app/common/talmir_view_button_listener.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

// The lobby's about popup ("appAboutPopup"): the application's name, its
// version and its build number, read from the application object, on a
// panel with a close button. Made shared and held by the lobby, which opens
// it on its popup layer (a touch outside closes it). Call it with the stage
// locked.
//   auto about = std::make_shared<CTalmirAppAboutPopup>();
//   if (about->Create(modalStageRoot, lobbyDefinition)) about->Show(true);
class CTalmirAppAboutPopup : public tndpokerlib::ITndAppCommonUIView,
                             public tndpokerlib::ITndOneTouchCloseLayerUIItem,
                             public std::enable_shared_from_this<CTalmirAppAboutPopup> {
 public:
  static constexpr const char* kRootName = "appAboutPopup";
  static constexpr const char* kNameField = "appName";
  static constexpr const char* kVersionField = "appVersion";
  static constexpr const char* kBuildField = "appBuild";
  static constexpr const char* kCloseButton = "aboutCloseButton";

  CTalmirAppAboutPopup();
  ~CTalmirAppAboutPopup() override;

  // Builds or takes the "appAboutPopup" object (TalmirFindOrBuildViewRoot),
  // fills the three texts from the current application object (empty
  // without one) and starts hidden. False when no root can be had.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  // Re-attaches to the "appAboutPopup" object of the new stage, keeping the
  // shown state.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void CloseByOutsideTouch() override;
  bool ContainsObject(libvint::IDisplayObject* object) override;

  // The creator Create builds with; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  void Attach(const std::shared_ptr<libvint::CDisplayObject>& root);
  void Detach();

  std::recursive_mutex m_mutex;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  CTalmirViewButtonListener m_closeButton;
  bool m_shown = false;
};
