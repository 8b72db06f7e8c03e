#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"
#include "tndpokerlib/shell/one_touch_close_layer_ui_item.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CToggle;
class CTndPanelTextures;
class ITndPokerGameModulesTilingManager;

// The table window's popup in which the player picks the grid the tiling
// manager lays the table windows out in: cells six to a row ("<name>Cell0",
// "<name>Cell1" ...; cell i is row i / 6, column i % 6), pointing previews a
// grid and clicking selects it; "<name>ButtonCurrentSize" and
// "<name>ButtonResize" apply it keeping or resizing the windows, with the
// toggle "<name>SaveDataToggle" as the save-window-data flag. Multi-window
// tiling only. Made shared by its table on the first 110241; runs on the
// table window's message thread, every change under the stage lock, the
// shown and hidden messages (110245, 110246) posted after it. The pictures
// its root's tag lists under "textures" load when it shows (it stays hidden
// until they are in) and go when it hides.
class CTndWindowsTilingPopup : public libvint::IWindowMessageCallback,
                               public ITndAppCommonUIView,
                               public ITndOneTouchCloseLayerUIItem {
 public:
  static constexpr int32_t kCellsPerRow = 6;

  // `gameModuleId`: the table's module, whose windows the grid tiles.
  explicit CTndWindowsTilingPopup(int64_t gameModuleId);
  ~CTndWindowsTilingPopup() override;

  // Clicks (514) on the buttons and cells answer 0; pointer enters (2304)
  // preview a grid and answer -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void BuildStageLayout(libvint::IStage* stage);
  // Shows the selected grid; a selection of 0 columns first takes the
  // module's current grid from the tiling manager.
  virtual void ShowSelectedGrid();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  int32_t GetSelectedColumns() const { return m_columns; }
  int32_t GetSelectedRows() const { return m_rows; }
  uint32_t GetHoverColor() const { return m_hoverColor; }
  uint32_t GetSelectedColor() const { return m_selectedColor; }

 private:
  struct SLayout {
    std::weak_ptr<libvint::CDisplayObject> root;
    std::weak_ptr<libvint::CDisplayObject> toggle;
    std::weak_ptr<libvint::CDisplayObject> buttonResize;
    std::weak_ptr<libvint::CDisplayObject> buttonCurrentSize;
    std::vector<std::weak_ptr<libvint::CDisplayObject>> cells;
  };

  // The index of the cell, -1 for anything else.
  int32_t CellIndexOf(libvint::IDisplayObject* object) const;
  // Shows the cells inside `columns` x `rows`; those also inside the
  // selected grid in the selected colour, the others in `otherColor`.
  void PaintCells(int32_t columns, int32_t rows, uint32_t otherColor);
  void ApplyGrid(int32_t sizingType);
  CToggle* Toggle() const;

  int64_t m_gameModuleId;
  ITndPokerGameModulesTilingManager* m_tiling = nullptr;
  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  int32_t m_columns = 0;
  int32_t m_rows = 0;
  bool m_hovering = false;
  uint32_t m_hoverColor = 0xFFFFFFFF;
  uint32_t m_selectedColor = 0xFFFFFFFF;
  std::map<libvint::IStage*, SLayout> m_layouts;
  SLayout* m_layout = nullptr;
  std::unique_ptr<CTndPanelTextures> m_pictures;
  // Shown, its root hidden until its pictures are in.
  bool m_awaitingPictures = false;
};

}  // namespace tndpokerlib
