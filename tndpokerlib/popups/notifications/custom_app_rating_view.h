#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CTextField;
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class ITndAppRatingService;

// The lobby's own prompt to rate the application, in three scenes: a row of
// stars to pick a rating (0), then, as the app rating service judges it, an
// invitation to the platform's own rating (1) or the service's questionnaire
// page (2), opened in the system browser. Made with its service by
// MakeShared, built by the lobby on "appCustomRatingView" and registered as
// its window's message callback; runs on that window's message thread, the
// yes button's touch event on its render thread.
class CTndCustomAppRatingView : public libvint::IWindowMessageCallback,
                                public ITndAppCommonUIView,
                                public std::enable_shared_from_this<CTndCustomAppRatingView> {
 public:
  struct SLayout {
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* text = nullptr;
    libvint::CDisplayObject* yes = nullptr;
    libvint::CDisplayObject* no = nullptr;
    libvint::CDisplayObject* ratingContainer = nullptr;
    std::vector<libvint::CDisplayObject*> ratingButtons;
  };

  // With the service of the process-wide service container (may be none).
  static std::shared_ptr<CTndCustomAppRatingView> MakeShared();
  explicit CTndCustomAppRatingView(ITndAppRatingService* service);
  ~CTndCustomAppRatingView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void AttachToStage(libvint::IStage* stage);
  virtual void UpdateScene();
  virtual void UpdateRatingButtons();
  virtual void OnYes(libvint::IEvent* event);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override;
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetRating() const { return m_rating; }
  int32_t GetScene() const { return m_scene; }

 private:
  SLayout* Current() const { return m_layouts.Current(); }
  void PostFromStage(uint32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_rating = 0;
  int32_t m_scene = 0;
  TTndString<char> m_questionnaireUrl;
  TTndStageBindings<SLayout> m_layouts;
  std::shared_ptr<libvint::CEventListener> m_yesListener;
  ITndAppRatingService* m_service;
};

}  // namespace tndpokerlib
