#include "tndpokerlib/table/actions/windows_tiling_popup.h"

#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "tndpokerlib/controls/toggle.h"
#include "tndpokerlib/media/panel_textures.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/services/ipoker_game_modules_tiling_manager.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEnter = 2304;

bool Is(libvint::IDisplayObject* sender, const std::weak_ptr<libvint::CDisplayObject>& part) {
  const auto object = part.lock();
  return object && sender == static_cast<libvint::IDisplayObject*>(object.get());
}

}  // namespace

CTndWindowsTilingPopup::CTndWindowsTilingPopup(int64_t gameModuleId) : m_gameModuleId(gameModuleId) {
  TndQueryPokerService(kGameModulesTilingManagerGuid, &m_tiling);
}

CTndWindowsTilingPopup::~CTndWindowsTilingPopup() = default;

bool CTndWindowsTilingPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant&) {
  const std::shared_ptr<libvint::CDisplayObject> object = TndViewObject(root);
  if (!object || m_tiling == nullptr) return false;
  // The grid belongs to multi-window tiling; the one window tiles by itself.
  if (TndGetOneWindowModeManager() != nullptr) return false;
  if (object->GetStage() == nullptr || object->GetName().empty()) return false;
  m_name = object->GetName();
  TndViewReadColor(TndRecord::MemberPointer(object->GetTag(), "colorCellSelected"), m_selectedColor);
  TndViewReadColor(TndRecord::MemberPointer(object->GetTag(), "colorCellHover"), m_hoverColor);
  if (const CTndVariant* textures = TndRecord::MemberPointer(object->GetTag(), "textures")) {
    // The tables' popups share their pictures.
    m_pictures = std::make_unique<CTndPanelTextures>("panel/" + m_name, *textures);
  }
  m_stage = object->GetStage();
  const CTndStageLock lock(m_stage);
  BuildStageLayout(m_stage);
  return true;
}

void CTndWindowsTilingPopup::BuildStageLayout(libvint::IStage* stage) {
  if (stage == nullptr) return;
  SLayout& layout = m_layouts[stage];
  m_layout = &layout;
  if (!layout.root.expired()) return;
  layout = SLayout();
  layout.root = TndViewFindOnStageShared(stage, m_name);
  const auto toggle = TndViewFindOnStageShared(stage, m_name + "SaveDataToggle");
  if (std::dynamic_pointer_cast<CToggle>(toggle)) layout.toggle = toggle;
  layout.buttonResize = TndViewFindOnStageShared(stage, m_name + "ButtonResize");
  layout.buttonCurrentSize = TndViewFindOnStageShared(stage, m_name + "ButtonCurrentSize");
  for (int32_t i = 0;; ++i) {
    const auto cell = TndViewFindOnStageShared(stage, TTndString<char>::Format("%sCell%d", m_name.c_str(), i));
    if (!cell) break;
    // A cell takes the pointer even while it is not drawn: pointing at it
    // previews its grid, a click picks it.
    cell->SetTouchable(true);
    layout.cells.push_back(cell);
  }
}

std::shared_ptr<libvint::IDisplayObject> CTndWindowsTilingPopup::GetRootObject() {
  const auto root = m_layout ? m_layout->root.lock() : nullptr;
  return root ? root->GetSharedPtr() : nullptr;
}

CToggle* CTndWindowsTilingPopup::Toggle() const {
  return m_layout ? dynamic_cast<CToggle*>(m_layout->toggle.lock().get()) : nullptr;
}

int32_t CTndWindowsTilingPopup::CellIndexOf(libvint::IDisplayObject* object) const {
  if (m_layout == nullptr || object == nullptr) return -1;
  for (size_t i = 0; i < m_layout->cells.size(); ++i) {
    if (Is(object, m_layout->cells[i])) return static_cast<int32_t>(i);
  }
  return -1;
}

void CTndWindowsTilingPopup::PaintCells(int32_t columns, int32_t rows, uint32_t otherColor) {
  if (m_layout == nullptr) return;
  for (size_t i = 0; i < m_layout->cells.size(); ++i) {
    const auto cell = m_layout->cells[i].lock();
    if (!cell) continue;
    const int32_t row = static_cast<int32_t>(i) / kCellsPerRow;
    const int32_t column = static_cast<int32_t>(i) % kCellsPerRow;
    cell->SetAlpha(row < rows && column < columns ? 1.0f : 0.0f);
    const bool selected = row < m_rows && column < m_columns;
    cell->SetColor(selected ? m_selectedColor : otherColor);
  }
}

void CTndWindowsTilingPopup::ShowSelectedGrid() {
  if (m_tiling != nullptr && m_columns == 0) {
    const STndTilingGridSize grid = m_tiling->GetGameModuleGrid(m_gameModuleId);
    m_columns = grid.columns;
    m_rows = grid.rows;
  }
  // Every shown cell lies inside the selected grid.
  PaintCells(m_columns, m_rows, m_selectedColor);
}

bool CTndWindowsTilingPopup::Show(bool show) {
  if (m_stage == nullptr || show == m_shown) return false;
  libvint::CDisplayObject* root = nullptr;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      BuildStageLayout(m_stage);
      m_columns = 0;
      m_rows = 0;
      if (CToggle* toggle = Toggle()) toggle->SetSelected(false);
      ShowSelectedGrid();
    }
    m_hovering = false;
    m_awaitingPictures = show && m_pictures && !m_pictures->Hold(m_stage);
    if (!show && m_pictures) m_pictures->Release();
    root = m_layout ? m_layout->root.lock().get() : nullptr;
    if (root != nullptr) root->SetVisible(show && !m_awaitingPictures);
    m_shown = show;
  }
  if (root != nullptr)
    root->PostMessage(show ? VRM_TNDPOKERLIB_TILING_POPUP_SHOWN : VRM_TNDPOKERLIB_TILING_POPUP_HIDDEN, CTndVariant());
  return true;
}

void CTndWindowsTilingPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown) return;
  const CTndStageLock lock(m_stage);
  if (const auto root = m_layout ? m_layout->root.lock() : nullptr) root->SetVisible(false);
}

void CTndWindowsTilingPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BuildStageLayout(stage);
  ShowSelectedGrid();
  if (const auto root = m_layout->root.lock()) root->SetVisible(!m_awaitingPictures);
}

bool CTndWindowsTilingPopup::ContainsObject(libvint::IDisplayObject* object) {
  if (object == nullptr || m_layout == nullptr || !m_shown) return false;
  return Is(object, m_layout->root) || Is(object, m_layout->toggle) || Is(object, m_layout->buttonResize) ||
         Is(object, m_layout->buttonCurrentSize) || CellIndexOf(object) >= 0;
}

void CTndWindowsTilingPopup::ApplyGrid(int32_t sizingType) {
  if (m_tiling != nullptr) {
    const CToggle* toggle = Toggle();
    m_tiling->SetGameModuleGrid(m_gameModuleId, {m_columns, m_rows}, sizingType,
                                toggle != nullptr && toggle->IsSelected());
    if (const auto root = m_layout->root.lock()) root->PostMessage(VRM_TNDPOKERLIB_TILING_POPUP_ACTION, CTndVariant());
  }
  Show(false);
}

int32_t CTndWindowsTilingPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (m_pictures && m_pictures->IsLoadEnd(id, data)) {
    if (!m_awaitingPictures) return 0;
    m_awaitingPictures = false;
    const CTndStageLock lock(m_stage);
    const auto root = m_layout ? m_layout->root.lock() : nullptr;
    if (m_shown && root) root->SetVisible(true);
    return 0;
  }
  if (m_stage == nullptr || m_layout == nullptr || sender == nullptr) return -1;
  if (id == kLeftButtonUp) {
    if (Is(sender, m_layout->buttonCurrentSize)) {
      ApplyGrid(ITndPokerGameModulesTilingManager::kSizingKeepSize);
      return 0;
    }
    if (Is(sender, m_layout->buttonResize)) {
      ApplyGrid(ITndPokerGameModulesTilingManager::kSizingFitWorkArea);
      return 0;
    }
    const int32_t cell = CellIndexOf(sender);
    if (cell < 0) return -1;
    const CTndStageLock lock(m_stage);
    m_rows = cell / kCellsPerRow + 1;
    m_columns = cell % kCellsPerRow + 1;
    PaintCells(m_columns, m_rows, m_selectedColor);
    return 0;
  }
  if (id != kMouseEnter) return -1;
  const int32_t cell = CellIndexOf(sender);
  if (cell >= 0) {
    const CTndStageLock lock(m_stage);
    m_hovering = true;
    PaintCells(cell % kCellsPerRow + 1, cell / kCellsPerRow + 1, m_hoverColor);
  } else if (m_hovering) {
    const CTndStageLock lock(m_stage);
    ShowSelectedGrid();
    m_hovering = false;
  }
  return -1;
}

}  // namespace tndpokerlib
