#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/lobby_sdi_container.h"
#include "app/lobby/lobby_sdi_container_child_views.h"
#include "app/selectors/lobby_games_selector_cash_games_page.h"
#include "app/selectors/register_game_selector_pages.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/page_switch.h"
#include "platform/gpu/png_writer.h"
#include "tests/app/selectors/cash_selector_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

constexpr int32_t kLobbyWidth = 1280;
constexpr int32_t kLobbyHeight = 800;

// A view of the main menu that is not the cash page.
class CEmptyChildView : public ILobbySDIContainerChildView {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  void SetViewCreationData(const CTndVariant&) override {}
  void SetViewShowData(const CTndVariant&) override {}
  void Setup(libvint::IStage*, int32_t) override {}
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant&) override {
    m_root = container;
    return true;
  }
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override {
    const bool changed = show != m_shown;
    m_shown = show;
    return changed;
  }
  void SetOrientation(int32_t, int32_t) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root; }

 private:
  std::shared_ptr<libvint::IDisplayObject> m_root;
  bool m_shown = false;
};

// The asset set's lobby definition on a stage of 1280 x 800: its main layout
// with the single-document container and its main menu, the cash page made
// for view type 2 on the store that the double's default "getcashgames"
// reply filled.
class CashSelectorLobbyDrawTest : public cashtest::CCashSelectorTest {
 protected:
  void SetUp() override {
    CCashSelectorTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(AskCashGames());
    MakeWindow(kLobbyWidth, kLobbyHeight, kLobbyWidth, kLobbyHeight);
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/lobby-Desktop.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_assets = std::make_unique<libvint::CAssetsManager>();
    ASSERT_TRUE(m_assets->Initialize(m_driver.get()));
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) lists.SetKey(kind, *m_definitions.GetOrAdd(kind));
    ASSERT_TRUE(LoadAssetLists(lists));
    libvint::TndSetAssetsManagerOverride(m_assets.get());
    CTndVariant root(TndVariantMap{});
    root.SetKey("type", "framelayout");
    root.SetKey("layout_width", "match_parent");
    root.SetKey("layout_height", "match_parent");
    root.SetKey("children", *m_definitions.GetOrAdd("layout"));
    const tndpokerlib::CTndStageLock lock(m_stage.get());
    m_stage->AddChild(m_creator.CreateFromDefinition(root));
  }
  void TearDown() override {
    if (m_container) {
      m_stage->Lock();
      m_container->Show(false);
      m_stage->Unlock();
    }
    m_container.reset();
    m_page.reset();
    CCashSelectorTest::TearDown();
  }
  libvint::CDisplayObject* Named(const char* name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name));
  }
  libvint::SRect BoundsOf(libvint::CDisplayObject* object) {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  void Layout() {
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  // A click on the main menu's item, as its strip reports it.
  void ClickMainMenu(int32_t position) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("selection", position);
    ASSERT_EQ(0, m_container->OnMessage(Named("lobbyMainSDIContainerMainMenu"),
                                        libvint::CListView::kMessageSelectedItemClicked, data));
  }

  CTndVariant m_definitions;
  CLobbySDIContainerChildViews m_childViews;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<CLobbySDIContainer> m_container;
  std::shared_ptr<CLobbyGamesSelectorCashGamesPage> m_page;
};

TEST_F(CashSelectorLobbyDrawTest, TheMainMenusCashEntryShowsTheCashPageWithItsThemeAndASelectedRow) {
  // The registration gives view type 2 the cash page.
  CLobbySDIContainerChildViews registered;
  RegisterGameSelectorPages(registered);
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<CLobbyGamesSelectorCashGamesPage>(registered.Make(2)));

  m_childViews.Set(2, [this] { return m_page = std::make_shared<CLobbyGamesSelectorCashGamesPage>(Services()); });
  m_childViews.Set(3, [] { return std::make_shared<CEmptyChildView>(); });
  SLobbySDIContainerContext context;
  context.userSettings = [this]() -> tndpokerlib::ITndCommonDBUserSettingsTable* { return &m_settings; };
  context.texts = [this] { return &m_texts; };
  context.creator = &m_creator;
  context.childViews = &m_childViews;
  m_container = std::make_shared<CLobbySDIContainer>(context);
  m_stage->Lock();
  ASSERT_TRUE(m_container->Create(m_stage->FindObjectByNameShared("lobbyMainSDIContainer"), m_definitions));
  ASSERT_TRUE(m_container->Show(true));
  m_stage->Unlock();
  ASSERT_EQ(2, m_container->GetCurrentViewType());
  // To the sit-and-go entry and back by the first entry, "Cash games".
  ASSERT_NO_FATAL_FAILURE(ClickMainMenu(1));
  ASSERT_EQ(3, m_container->GetCurrentViewType());
  ASSERT_NO_FATAL_FAILURE(ClickMainMenu(0));
  ASSERT_EQ(2, m_container->GetCurrentViewType());
  ASSERT_NE(nullptr, m_page);
  ASSERT_TRUE(m_page->IsShown());

  // The play page of Hold'em NL: the double's three open Hold'em NL games by
  // stakes (the closed one and the fast cash game left out).
  libvint::CPageSwitch* pageSwitch = m_page->GetCurrentPagerObjects()->pageSwitch;
  ASSERT_NE(nullptr, pageSwitch);
  m_stage->Lock();
  pageSwitch->AdvanceTime(16);
  m_stage->Unlock();
  auto* playRoot = dynamic_cast<libvint::CDisplayObject*>(pageSwitch->GetChildAt(0).get());
  ASSERT_NE(nullptr, playRoot);
  auto* list = dynamic_cast<libvint::CListView*>(m_stage->FindObjectByNameUnder("cashPlayPageGamesListView", playRoot));
  ASSERT_NE(nullptr, list);
  ASSERT_NE(nullptr, list->GetDataProvider());
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list->GetDataProvider()->GetCount(); ++i)
    ids.push_back(list->GetDataProvider()->GetItemId(i));
  EXPECT_EQ((std::vector<int32_t>{100, 101, 102}), ids);
  m_stage->Lock();
  list->SetSelection(1);
  m_stage->Unlock();
  m_container->OnMessage(list, libvint::CListView::kMessageItemSelected, CTndVariant());
  Layout();
  Frame();
  const platform::gpu::SRgbaImage frame = Frame();
  ASSERT_TRUE(platform::gpu::WritePngFile(cashtest::PicturePath("cash_selector_lobby.png"), frame));
  std::cout << "cash page in the lobby: " << cashtest::PicturePath("cash_selector_lobby.png") << "\n";

  const libvint::SRect band = BoundsOf(
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder("cashPlayPageThemedObj0", playRoot)));
  EXPECT_GT(CountIn(frame, band, cashtest::kHoldEmTheme), (band.right - band.left) * 5) << "the theme's band";
  const libvint::SRect rows = BoundsOf(list);
  EXPECT_GT(CountIn(frame, {rows.left, rows.top + 44, rows.right, rows.top + 88}, cashtest::kHoldEmTheme),
            (rows.right - rows.left) * 44 / 2)
      << "the second row's highlight";
  EXPECT_EQ(0, CountIn(frame, {rows.left, rows.top, rows.right, rows.top + 44}, cashtest::kHoldEmTheme));
  const libvint::SRect play = BoundsOf(
      dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByNameUnder("cashPlayPageButtonPlay", playRoot)));
  EXPECT_GT(CountIn(frame, play, cashtest::kHoldEmTheme), (play.right - play.left) * (play.bottom - play.top) / 2);
  auto* stakes =
      dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByNameUnder("cashPlayPageTextStakesValue", playRoot));
  ASSERT_NE(nullptr, stakes);
  EXPECT_EQ(Money(50) + "/" + Money(100), std::string(stakes->GetText().c_str())) << "game 101";
  std::cout << "play button at " << play.left << "," << play.top << " - " << play.right << "," << play.bottom
            << "; the main menu's cash entry at the left of lobbyMainSDIContainerMainMenu\n";
}

}  // namespace
