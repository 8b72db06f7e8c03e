#include "tndpokerlib/table/actions/windows_tiling_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/window_messages.h"
#include "tests/tndpokerlib/table/actions/table_chrome_fixture.h"
#include "tndpokerlib/controls/toggle.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndWindowsTilingPopup;

constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kSelected = 0xFF2E7D32;
constexpr uint32_t kHover = 0xFF90CAF9;
constexpr int64_t kModule = 9001;

// Four rows of six cells, 30 px apart, the toggle and the two buttons; the
// hover colour given as a numeric text. With `grid`, a picture file, the
// tag lists it as the popup's own picture and an image shows it.
std::string PopupDefinition(const std::string& grid = "") {
  std::string cells;
  for (int i = 0; i < 24; ++i) {
    cells += "{type: \"quad\", name: \"tablesTilingPopupCell" + std::to_string(i) +
             "\", layout_width: 26, layout_height: 26, layout_marginLeft: " + std::to_string(10 + (i % 6) * 30) +
             ", layout_marginTop: " + std::to_string(10 + (i / 6) * 30) + "},";
  }
  const std::string pictures = grid.empty() ? "" : ", textures: [{id: \"test/tilingGrid\", file: \"" + grid + "\"}]";
  if (!grid.empty()) {
    cells +=
        "{type: \"image\", name: \"tablesTilingPopupGrid\", texture: \"test/tilingGrid\", layout_width: 180, "
        "layout_height: 120},";
  }
  return "{type: \"framelayout\", name: \"tablesTilingPopup\", visible: false, tag: {colorCellSelected: " +
         std::to_string(kSelected) + ", colorCellHover: \"" + std::to_string(kHover) + "\"" + pictures +
         "}, children: [" + cells +
         "{type: \"toggle\", name: \"tablesTilingPopupSaveDataToggle\", layout_width: 40, layout_height: 20, "
         "layout_marginTop: 140}, {type: \"quad\", name: \"tablesTilingPopupButtonCurrentSize\", layout_width: 80, "
         "layout_height: 24, layout_marginTop: 170}, {type: \"quad\", name: \"tablesTilingPopupButtonResize\", "
         "layout_width: 80, layout_height: 24, layout_marginTop: 170, layout_marginLeft: 100}]}";
}

class CTilingPopupTest : public chrometest::CChromeTest {
 protected:
  CTilingPopupTest() { m_withTiling = true; }
  void SetUp() override {
    chrometest::CChromeTest::SetUp();
    if (HasFatalFailure()) return;
    m_root = Place<libvint::CDisplayObject>(PopupDefinition(m_grid), 100, 100, 200, 200);
    ASSERT_TRUE(m_root);
    m_tiling->gridModuleId = kModule;
    m_tiling->grid = {2, 1};
    // Made after the service is there: the popup looks it up when made.
    m_popup = std::make_unique<CTndWindowsTilingPopup>(kModule);
    ASSERT_TRUE(m_popup->Create(m_root, CTndVariant()));
    Posted();
  }
  libvint::CDisplayObject* Named(const std::string& suffix) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName("tablesTilingPopup" + suffix));
  }
  libvint::CDisplayObject* Cell(int i) { return Named("Cell" + std::to_string(i)); }
  // The cells that show, and which of them in the hover colour.
  std::set<int> Shown() {
    std::set<int> shown;
    for (int i = 0; i < 24; ++i) {
      if (Cell(i)->GetAlpha() > 0.5f) shown.insert(i);
    }
    return shown;
  }
  std::set<int> InHoverColour() {
    std::set<int> hovered;
    for (int i : Shown()) {
      if (Cell(i)->GetColor() == kHover) hovered.insert(i);
      EXPECT_TRUE(Cell(i)->GetColor() == kHover || Cell(i)->GetColor() == kSelected) << i;
    }
    return hovered;
  }
  std::vector<uint32_t> Announced() {
    return PostedOf({tndpokerlib::VRM_TNDPOKERLIB_TILING_POPUP_SHOWN, tndpokerlib::VRM_TNDPOKERLIB_TILING_POPUP_HIDDEN,
                     tndpokerlib::VRM_TNDPOKERLIB_TILING_POPUP_ACTION});
  }

  // The grid picture's file, for a popup that has one.
  std::string m_grid;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::unique_ptr<CTndWindowsTilingPopup> m_popup;
};

TEST_F(CTilingPopupTest, EachShowStartsFromTheModulesGridAndAClickedCellSelectsItsRectangle) {
  EXPECT_EQ(m_popup->GetSelectedColor(), kSelected);
  EXPECT_EQ(m_popup->GetHoverColor(), kHover) << "read from a numeric text";
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_TRUE(m_root->IsVisible());
  EXPECT_EQ(Announced(), std::vector<uint32_t>{110245});
  EXPECT_EQ(Shown(), (std::set<int>{0, 1})) << "the module's 2 x 1 grid";
  EXPECT_EQ(m_popup->OnMessage(Cell(8), platform::kMsgLeftButtonUp, CTndVariant()), 0);
  EXPECT_EQ(m_popup->GetSelectedColumns(), 3);
  EXPECT_EQ(m_popup->GetSelectedRows(), 2);
  EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 6, 7, 8}));
  EXPECT_TRUE(InHoverColour().empty());
  EXPECT_TRUE(m_popup->IsShown()) << "a cell click keeps the popup open";
  // Tiled elsewhere meanwhile: the next show has the new grid, not the click.
  ASSERT_TRUE(m_popup->Show(false));
  m_tiling->grid = {1, 3};
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(Shown(), (std::set<int>{0, 6, 12}));
  EXPECT_FALSE(m_popup->Show(true)) << "no change";
  EXPECT_EQ(Announced(), (std::vector<uint32_t>{110246, 110245}));
}

TEST_F(CTilingPopupTest, PointingPreviewsAGridKeepingTheSelectedColourInsideTheSelection) {
  ASSERT_TRUE(m_popup->Show(true));
  m_popup->OnMessage(Cell(8), platform::kMsgLeftButtonUp, CTndVariant());
  struct SCase {
    int cell;
    std::set<int> shown;
    std::set<int> hovered;
  };
  std::set<int> all;
  for (int i = 0; i < 24; ++i) all.insert(i);
  std::set<int> outsideSelection = all;
  for (int i : {0, 1, 2, 6, 7, 8}) outsideSelection.erase(i);
  const SCase cases[] = {
      {0, {0}, {}},
      {23, all, outsideSelection},
      {13, {0, 1, 6, 7, 12, 13}, {12, 13}},
      {3, {0, 1, 2, 3}, {3}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(m_popup->OnMessage(Cell(c.cell), kMouseEnter, CTndVariant()), -1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(InHoverColour(), c.hovered);
  }
  // On to the toggle: the selected grid again.
  m_popup->OnMessage(Named("SaveDataToggle"), kMouseEnter, CTndVariant());
  EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 6, 7, 8}));
  EXPECT_TRUE(InHoverColour().empty());
}

TEST_F(CTilingPopupTest, TheButtonsApplyTheGridWithTheirSizingAndTheToggleAndClose) {
  struct SCase {
    const char* button;
    bool toggle;
    int32_t sizing;
  };
  const SCase cases[] = {{"ButtonCurrentSize", true, 1}, {"ButtonResize", false, 2}, {"ButtonResize", true, 2}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(m_popup->Show(true));
    auto* toggle = dynamic_cast<tndpokerlib::CToggle*>(Named("SaveDataToggle"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsSelected()) << "each show unchecks";
    if (c.toggle) toggle->SetSelected(true);
    m_popup->OnMessage(Cell(15), platform::kMsgLeftButtonUp, CTndVariant());
    Announced();
    m_tiling->tiles.clear();
    EXPECT_EQ(m_popup->OnMessage(Named(c.button), platform::kMsgLeftButtonUp, CTndVariant()), 0);
    ASSERT_EQ(m_tiling->tiles.size(), 1u);
    EXPECT_EQ(m_tiling->tiles[0].moduleId, kModule);
    EXPECT_EQ(m_tiling->tiles[0].grid.columns, 4);
    EXPECT_EQ(m_tiling->tiles[0].grid.rows, 3);
    EXPECT_EQ(m_tiling->tiles[0].sizingType, c.sizing);
    EXPECT_EQ(m_tiling->tiles[0].saveUserWindowData, c.toggle);
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_FALSE(m_root->IsVisible());
    EXPECT_EQ(Announced(), (std::vector<uint32_t>{110262, 110246}));
  }
  EXPECT_EQ(m_popup->OnMessage(m_root.get(), platform::kMsgLeftButtonUp, CTndVariant()), -1)
      << "not a button or a cell";
}

TEST_F(CTilingPopupTest, TheCloseLayerKnowsItsObjectsOnlyWhileShown) {
  EXPECT_FALSE(m_popup->ContainsObject(Cell(0))) << "hidden";
  ASSERT_TRUE(m_popup->Show(true));
  for (const char* suffix : {"", "SaveDataToggle", "ButtonResize", "ButtonCurrentSize", "Cell0", "Cell23"}) {
    EXPECT_TRUE(m_popup->ContainsObject(Named(suffix))) << suffix;
  }
  EXPECT_FALSE(m_popup->ContainsObject(m_stage.get()));
  EXPECT_FALSE(m_popup->ContainsObject(nullptr));
  m_popup->CloseByOutsideTouch();
  EXPECT_FALSE(m_popup->IsShown());
}

TEST_F(CTilingPopupTest, ThePopupBelongsToMultiWindowTilingOnly) {
  CTndWindowsTilingPopup withService(kModule);
  EXPECT_TRUE(withService.Create(m_root, CTndVariant()));
  chrometest::COneWindowManagerDouble oneWindow;
  m_container->oneWindow = &oneWindow;
  CTndWindowsTilingPopup inOneWindow(kModule);
  EXPECT_FALSE(inOneWindow.Create(m_root, CTndVariant()));
  m_container->oneWindow = nullptr;
  EXPECT_FALSE(withService.Create(nullptr, CTndVariant()));
}

// The popup of a table that did not load the grid's picture with it.
class CTilingPopupPictureTest : public CTilingPopupTest {
 protected:
  CTilingPopupPictureTest() { m_grid = AssetFile("table/tiling_grid.png"); }
  platform::gpu::SRgbaImage Drawn() {
    m_root->Measure(widgettest::Exactly(200), widgettest::Exactly(200));
    m_root->Layout(100, 100, 300, 300);
    return Frame();
  }
};

TEST_F(CTilingPopupPictureTest, LoadsTheGridPictureWhenShownStaysHiddenUntilItIsInAndLetsItGoWhenHidden) {
  EXPECT_EQ(Texture("test/tilingGrid"), nullptr) << "not decoded with the table";
  const platform::gpu::SRgbaImage empty = Drawn();
  ASSERT_TRUE(m_popup->Show(true));
  EXPECT_EQ(Announced(), std::vector<uint32_t>{110245});
  EXPECT_FALSE(m_root->IsVisible()) << "no frame shows it without its grid";
  ASSERT_NO_FATAL_FAILURE(HandOverLoadEnd(*m_popup));
  EXPECT_TRUE(m_root->IsVisible());
  const std::shared_ptr<libvint::ITexture> grid = Texture("test/tilingGrid");
  ASSERT_NE(grid, nullptr);
  int32_t width = 0;
  int32_t height = 0;
  grid->GetSize(width, height);
  EXPECT_EQ(width, 328);
  EXPECT_NE(Drawn().pixels, empty.pixels);
  ASSERT_TRUE(m_popup->Show(false));
  EXPECT_EQ(Texture("test/tilingGrid"), nullptr) << "let go when it hides";
}

class CTilingPopupWithoutServiceTest : public chrometest::CChromeTest {};

TEST_F(CTilingPopupWithoutServiceTest, CreateFailsWithoutTheTilingService) {
  auto root = Place<libvint::CDisplayObject>(PopupDefinition(), 0, 0, 200, 200);
  CTndWindowsTilingPopup popup(kModule);
  EXPECT_FALSE(popup.Create(root, CTndVariant()));
}

}  // namespace
