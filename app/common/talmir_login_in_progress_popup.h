#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
}  // namespace libvint

// The popup the lobby shows while a login runs ("loginInProgressPopup"): a
// text and a spinner ("loginSpinner", a frame animation) that loops for as
// long as the popup is shown and stands still while it is hidden. Made
// shared and held by the lobby; call it with the stage locked.
//   auto popup = std::make_shared<CTalmirLoginInProgressPopup>();
//   if (popup->Create(stage->FindObjectByNameShared("loginInProgressPopup"), definition)) popup->Show(true);
class CTalmirLoginInProgressPopup : public tndpokerlib::ITndAppCommonUIView {
 public:
  static constexpr const char* kRootName = "loginInProgressPopup";
  static constexpr const char* kSpinnerName = "loginSpinner";

  CTalmirLoginInProgressPopup();
  ~CTalmirLoginInProgressPopup() override;

  // Builds or takes the "loginInProgressPopup" object
  // (TalmirFindOrBuildViewRoot); starts hidden. False when no root can be had.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Showing plays the spinner from its first frame, repeating until hidden.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  // Re-attaches to the object of the new stage, keeping the shown state.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The creator Create builds with; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  void Attach(const std::shared_ptr<libvint::CDisplayObject>& root);
  void ApplyState();

  std::recursive_mutex m_mutex;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  bool m_shown = false;
};
