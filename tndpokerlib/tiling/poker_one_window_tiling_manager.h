#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/tiling/ipoker_one_window_tiling_manager.h"
#include "tndpokerlib/tiling/poker_game_modules_tiling_manager_base.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

// What the one-window tiler reads besides the engine; every member has a
// default that the client uses.
struct STndOneWindowTilingContext {
  // Null: the engine singleton's game-module manager.
  libvint::CGameModulesManager* modules = nullptr;
  // The application window; empty: the engine's main window.
  std::function<libvint::IWindow*()> mainWindow;
  // Whether the one-window mode manager exists; empty: the container's answer.
  std::function<bool()> hasOneWindowModeManager;
  // A user setting by key, read and written; empty: the user settings table.
  std::function<bool(const char* key, CTndVariant& out)> readUserSetting;
  std::function<void(const char* key, const CTndVariant& value)> writeUserSetting;
  // The part of the viewport's height the jurisdiction bar takes for the
  // orientation, 0 while it is hidden; empty: no bar.
  std::function<float(int32_t orientation)> jurisdictionBarRatio;
  // Keeps the tiler under its one-window GUID once it is initialised; empty:
  // the service container.
  std::function<void(const std::shared_ptr<ITndPokerLibService>&)> publish;
};

// The tiling manager of the one-window mode: it divides a viewport of the
// application window into a grid of equal cells and gives each group of
// tileable modules one cell, while the player wants it, enough modules are
// open, the grid has room and the viewport is large enough. It also computes
// that viewport (the client area narrowed to an aspect range and lowered by
// the jurisdiction bar) and announces it. The service container owns it when
// the one-window mode is on. One recursive mutex (the base's) guards its
// state; the modules are called after it is released.
class CTndPokerOneWindowTilingManager : public CTndPokerGameModulesTilingManagerBase,
                                        public ITndPokerOneWindowTilingManager,
                                        public std::enable_shared_from_this<CTndPokerOneWindowTilingManager> {
 public:
  static constexpr float kAspectTolerance = 0.005f;

  explicit CTndPokerOneWindowTilingManager(STndOneWindowTilingContext context = {});
  ~CTndPokerOneWindowTilingManager() override;

  bool CascadeGameModules(int64_t) override { return false; }
  // Tiles every group, the module's group first; the other arguments are not used.
  bool TileGameModules(int64_t gameModuleId, STndTilingGridSize gridSize, int32_t sizingType,
                       bool saveUserWindowData) override;
  STndTilingGridSize GetTilingGridSize(int64_t gameModuleId) override;
  bool IsTilingAvailable() override;
  bool IsTilingActive() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Init(const CTndVariant& configuration) override;
  void Shutdown() override;

  void OnTileGroupAdded(STileGroup& group) override;
  void OnTileGroupRemoved(int64_t gameModuleId) override;
  // {"activate", "gameModuleId"}: stores the player's wish and switches.
  bool HandleTilingRequest(const CTndVariant& request) override;
  bool OnTileGroupReady(STileGroup& group) override;

  virtual void SetTilingActive(int64_t gameModuleId, bool on);
  virtual void BroadcastTilingState();
  virtual void UpdateViewport();
  virtual void UpdateCellSize();
  virtual void RelayoutTiledModules();
  virtual void ShowTiledModules(bool show);
  virtual void OnMainWindowResized();

  bool AreTiledModulesShown() override;
  void SetTiledModulesShown(bool show) override;

  // The grid for a viewport size (see the configuration's rules).
  STndTilingGridSize GetGridSizeForViewport(int32_t width, int32_t height);
  size_t GetMaxCellCount();
  libvint::SRect GetViewport();
  bool IsActivatedByUser();

 protected:
  void OnTilingUnlocked() override { ApplyModuleOperations(); }

 private:
  using TModuleOperation = std::function<void()>;

  // Mutex held for these.
  bool TileGroupsLocked(int64_t firstModuleId);
  void SetTilingActiveLocked(int64_t gameModuleId, bool on);
  void BroadcastTilingStateLocked();
  void OnMainWindowResizedLocked();
  libvint::SRect CellRect(size_t slot) const;
  bool FitsGrid(int32_t groups) const;
  void PlaceGroup(const STileGroup& group, const libvint::SRect& area, bool show);
  void ClearGroup(const STileGroup& group);
  int32_t SlotOf(const STileGroup* group) const;
  void ReadConfiguration(const CTndVariant& section);

  // Module calls computed under the mutex run here once it is free.
  void DeferModule(const STileModuleEntry& entry,
                   std::function<void(libvint::IGameModule&, ITndTileableGameModule&)> call);
  void ApplyModuleOperations();
  libvint::IWindow* MainWindow();

  struct SGridDefinition {
    bool hasGridSize = false;
    STndTilingGridSize gridSize;
    bool valid = false;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
  };

  STndOneWindowTilingContext m_context;
  bool m_tilingActive = false;
  bool m_activatedByUser = false;
  bool m_modulesShown = false;
  STndTilingGridSize m_grid;
  int32_t m_cellWidth = 0;
  int32_t m_cellHeight = 0;
  libvint::SRect m_viewport;
  std::vector<const STileGroup*> m_cellSlots;
  uint64_t m_placedCount = 0;
  float m_minAspect = 4.0f / 3.0f;
  float m_maxAspect = 16.0f / 9.0f;
  int32_t m_minModules = 1;
  int32_t m_gridRows = 2;
  int32_t m_gridColumns = 2;
  int32_t m_minViewportWidth = 1024;
  int32_t m_minViewportHeight = 540;
  bool m_hasDynamicGrids = false;
  std::vector<SGridDefinition> m_dynamicGrids;
  std::shared_ptr<libvint::CEventListener> m_resizeListener;
  libvint::IWindow* m_listenedWindow = nullptr;
  std::vector<TModuleOperation> m_pending;
};

}  // namespace tndpokerlib
