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

namespace tndpokerlib {

// The loading screen the start-up module and the promotion games show while
// they load: the logo, a progress bar ("progressBar") and a text
// ("loadingText") on the root object "appLoadingScreen". Made shared and held
// by its module; call it with the stage locked.
//   auto screen = std::make_shared<CTndLoadingScreen>();
//   if (screen->Create(stageRoot, definitions)) screen->Show(true);
class CTndLoadingScreen : public ITndAppCommonUIView {
 public:
  static constexpr const char* kRootName = "appLoadingScreen";
  static constexpr const char* kProgressBarName = "progressBar";
  static constexpr const char* kTextName = "loadingText";

  CTndLoadingScreen();
  ~CTndLoadingScreen() override;

  // Takes the "appLoadingScreen" object on the parent's stage when there is
  // one; else builds it from `definitions` (a map holding "appLoadingScreen",
  // or the record itself) and adds it to `parent`. Starts hidden, at 0.
  // False without a parent, a definition or a creator of its types.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra) override;
  // Re-attaches to the "appLoadingScreen" object of the new stage, keeping
  // the shown state and the progress.
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The loaded fraction, clamped to [0, 1].
  void SetProgress(float ratio);
  float GetProgress();

  // The creator Create builds with; null (the default) means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

 private:
  void Attach(const std::shared_ptr<libvint::CDisplayObject>& root);
  void ApplyState();

  std::recursive_mutex m_mutex;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  bool m_shown = false;
  float m_progress = 0.0f;
};

}  // namespace tndpokerlib
