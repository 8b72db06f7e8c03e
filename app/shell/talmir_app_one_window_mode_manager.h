#pragma once

#include <memory>

#include "libvint/core/rect.h"
#include "tndpokerlib/tiling/poker_app_one_window_mode_manager.h"

namespace libvint {
class IStage;
}

namespace tndpokerlib {
class CTndCustomAppRatingView;
}

class CRGInterventionWebView;
class CTalmirLoginInProgressPopup;

// The client's one-window mode manager: the library's manager with a stage
// for web pages over the tables (the responsible-gaming intervention page),
// the app rating view and the login-in-progress popup; it makes the library
// views the base class puts on its stages. The service container
// creates it at the lobby's start and keeps it when the client configuration
// switches the mode on ("oneWindowMode"); otherwise it drops it again.
// Threads and locks are the base class's; the additions to OnMessage run
// before the base takes its message mutex.
class CTalmirAppOneWindowModeManager : public tndpokerlib::CTndPokerAppOneWindowModeManager {
 public:
  // The client configuration's key that switches the mode on.
  static constexpr const char* kConfigurationKey = "oneWindowMode";

  // `enabled`: what the client configuration says of the mode.
  explicit CTalmirAppOneWindowModeManager(bool enabled = false);
  ~CTalmirAppOneWindowModeManager() override;

  bool OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CreateExtraStages(const CTndVariant& record) override;
  void OnModalStageObjectsCreated(libvint::IStage* stage, const CTndVariant& record) override;
  void SetWorkArea(const libvint::SRect& rect) override;
  TTndString<char> GetBrandKey() override { return "morvikfr"; }
  bool IsOneWindowModeEnabled() override { return m_enabled; }

  // Read by tests.
  libvint::IStage* GetWebViewsStage() const { return m_webViewsStage; }
  std::shared_ptr<CRGInterventionWebView> GetInterventionView() const { return m_interventionView; }
  std::shared_ptr<tndpokerlib::CTndCustomAppRatingView> GetRatingView() const { return m_ratingView; }
  std::shared_ptr<CTalmirLoginInProgressPopup> GetLoginPopup() const { return m_loginPopup; }

 private:
  void ShowRatingView();
  void ShowInterventionPage(const CTndVariant& data);

  const bool m_enabled;
  libvint::IStage* m_webViewsStage = nullptr;
  std::shared_ptr<CRGInterventionWebView> m_interventionView;
  std::shared_ptr<tndpokerlib::CTndCustomAppRatingView> m_ratingView;
  std::shared_ptr<CTalmirLoginInProgressPopup> m_loginPopup;
};
