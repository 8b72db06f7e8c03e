#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/dashboard/dashboard_textures_request.h"
#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/services/guarded_delayed_call.h"

class IDashboardViewWidgetControl;
class ITndPokerDashboardViewHelperService;
class ITndPokerDashboardViewServiceWidgetProvider;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IJuggler;
}  // namespace libvint

// The lobby's home page (the container's view type 15): a close button and
// numbered tile areas, each filled with the widget control of the provider
// the dashboard helper service picks for it. Controls are made on first use
// by the provider's widget type and kept, one per provider, for the view's
// life. The page's textures load as an asset group at show and go at hide,
// at once or after a delay. Made by the container's factory and owned by
// the container; runs on the lobby window's message thread with the stage
// locked around display changes. The delayed unload fires on the main
// window's juggler and only posts a message back to this thread.
class CTalmirLobbyDashboardView : public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 15;

  CTalmirLobbyDashboardView();
  ~CTalmirLobbyDashboardView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_viewCreationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_viewShowData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Tests give their own; null means the service container's, the engine's
  // creator and the main window's juggler.
  void SetHelperService(ITndPokerDashboardViewHelperService* helper) { m_helperService = helper; }
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }
  void SetDelayJuggler(libvint::IJuggler* juggler) { m_delayJuggler = juggler; }

  size_t GetTileCount() const { return m_tiles.size(); }
  // The control in tile area n (from 1), or null.
  IDashboardViewWidgetControl* GetTileControl(size_t n) const;
  size_t GetControlCount() const { return m_controls.size(); }
  bool IsLoadingTextures() const { return m_texturesRequest.IsLoading(); }
  bool HasPendingUnload() const { return m_pendingUnload; }

 protected:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* closeButton = nullptr;
    std::vector<libvint::CDisplayObject*> tileAreas;
  };

  virtual void RefreshTiles();
  virtual std::shared_ptr<IDashboardViewWidgetControl> CreateWidgetControl(
      ITndPokerDashboardViewServiceWidgetProvider* provider);

 private:
  int32_t Forward(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void RepostAction(const CTndVariant& data);
  void PostThroughStage(uint32_t id, const CTndVariant& data);
  void StartDelayedUnload();
  void DropPendingUnload();
  libvint::IJuggler* DelayJuggler() const;

  TTndString<char> m_containerName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_viewShowData;
  CTndVariant m_viewCreationData;
  TTndString<char> m_pageContainerDefPrefix;
  TTndString<char> m_groupName;
  const CTndVariant* m_textures = nullptr;
  bool m_keepAssetsOnLogout = false;
  int32_t m_delayAssetsUnloading = 0;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_currentLayout = nullptr;
  std::map<int32_t, std::shared_ptr<IDashboardViewWidgetControl>> m_controls;
  std::vector<IDashboardViewWidgetControl*> m_tiles;
  ITndPokerDashboardViewHelperService* m_helperService = nullptr;
  // A waiting unload is known by its generation: a show or a disconnection
  // moves it on, so an unload message already on its way does nothing.
  bool m_pendingUnload = false;
  uint64_t m_unloadGeneration = 0;
  CDashboardTexturesRequest m_texturesRequest;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
  libvint::IJuggler* m_delayJuggler = nullptr;
  // Last, so it stops before the members its work reads go.
  tndpokerlib::CTndGuardedDelayedCall m_unloadCall;
};
