#pragma once

#include <cstdint>
#include <memory>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/lobby/talmir_lobby_child_view_wrapper.h"
#include "app/settings/settings_tabbed_view.h"

// The settings popup as the lobby container's view of type 12: its
// creation data names the configuration ("configurationId") and the
// popup's own layout ("pageContainerDefPrefix" + "Landscape" / "Portrait"),
// built hidden on each stage, over the whole window; its show data
// is the popup's creation data ("showPage"). Only the player's close ends
// it, with 210319 to the container: a lost connection leaves it open.
// Owned by the container; runs on the lobby window's message thread.
class CTalmirLobbySettingsTabbedView : public CSettingsTabbedView, public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 12;

  CTalmirLobbySettingsTabbedView();

  void SetViewCreationData(const CTndVariant& data) override { m_wrapper.SetCreationData(data); }
  void SetViewShowData(const CTndVariant& data) override { CSettingsTabbedView::SetCreationData(data); }

  // False without a parent with a name and a stage, definitions, a
  // "configurationId" or a "pageContainerDefPrefix".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return CSettingsTabbedView::IsShown(); }
  bool Show(bool show) override { return CSettingsTabbedView::Show(show); }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override {
    CSettingsTabbedView::SetOrientation(orientation, extra);
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override { CSettingsTabbedView::Resize(orientation, stage); }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return CSettingsTabbedView::GetRootObject(); }
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    return CSettingsTabbedView::OnMessage(sender, id, data);
  }
  void Close(bool byUser) override;

 protected:
  void SelectDisplayObjects(libvint::IStage* stage, int32_t orientation) override;

 private:
  static void RaiseOverTheWindow(libvint::IStage* stage, const std::shared_ptr<libvint::CDisplayObject>& root);

  CTalmirLobbyChildViewWrapper m_wrapper;
};
