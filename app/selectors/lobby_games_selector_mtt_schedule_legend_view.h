#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CImage;
class IDisplayObject;
class IStage;
}  // namespace libvint

// The collapsible legend of the tournament schedule: static objects of the
// schedule's definition that explain the list's icons, switched between a
// closed and an expanded presentation by its expand button; the jackpot
// knockout entry shows only when the client configuration's
// "showJpPkoMttUiElements" is on. It opens closed after every hide. Owned
// by its schedule page, which shows, moves and feeds it messages on the
// lobby window's message thread.
class CLobbyGamesSelectorMttScheduleLegendView : public tndpokerlib::ITndAppCommonUIView,
                                                 public libvint::IWindowMessageCallback {
 public:
  // One stage's objects; missing ones stay null.
  struct __SDisplayObjectsSet__ {
    libvint::CDisplayObject* container = nullptr;
    libvint::CDisplayObject* expandedContainer = nullptr;
    libvint::CDisplayObject* closedContainer = nullptr;
    libvint::CDisplayObject* expandButton = nullptr;
    libvint::CImage* expandedIndicator = nullptr;
    libvint::CDisplayObject* jpPkoIndicator = nullptr;
  };

  explicit CLobbyGamesSelectorMttScheduleLegendView(STalmirSelectorServices services = TalmirDefaultSelectorServices());
  ~CLobbyGamesSelectorMttScheduleLegendView() override = default;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& config) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  // The object under which the legend's container is looked up (the
  // schedule's root); given before Create and before every Resize.
  virtual void SetSearchRoot(libvint::IDisplayObject* root) { m_searchRoot = root; }
  virtual void SetupDisplayObjects(libvint::IStage* stage);
  virtual void UpdateExpandedState();
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  bool IsExpanded() const { return m_expanded; }
  const __SDisplayObjectsSet__* GetCurrentSet() const { return m_currentSet; }

 private:
  STalmirSelectorServices m_services;
  libvint::IStage* m_stage = nullptr;
  libvint::IDisplayObject* m_searchRoot = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_expanded = false;
  std::map<libvint::IStage*, std::unique_ptr<__SDisplayObjectsSet__>> m_sets;
  __SDisplayObjectsSet__* m_currentSet = nullptr;
};
