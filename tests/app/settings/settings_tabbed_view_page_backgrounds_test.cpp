#include "app/settings/settings_tabbed_view_page_backgrounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/app_message_ids.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/display/iimage.h"
#include "libvint/media/assets_manager.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "platform/clock.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/data/poker_db_player_profile_table.h"
#include "tndpokerlib/media/poker_texture_services.h"

namespace {

using Backgrounds = CSettingsTabbedViewPageBackgrounds;
using Provider = CSettingsTabbedViewPageBackgroundsListDataProvider;
using tndpokerlib::testing::ParseJson;

constexpr uint32_t kMarker = 60002;

// One cell at x: its frame (child 0), the thumbnail (1) and the "new" mark (2).
std::string BackgroundCell(int32_t x) {
  return "{ type: \"framelayout\", layout_width: 100, layout_height: 60, layout_gravity: \"left|top\","
         " layout_marginLeft: " +
         std::to_string(x) +
         ", children: [{ type: \"quad\", color: 0xFF000000, layout_width: \"match_parent\", layout_height:"
         " \"match_parent\" }, { type: \"image\", layout_width: 92, layout_height: 52, layout_gravity: \"left|top\","
         " layout_marginLeft: 4, layout_marginTop: 4 }, { type: \"quad\", color: 0xFFFFEB3B, visible: false,"
         " layout_width: 16, layout_height: 16, layout_gravity: \"left|top\" }] }";
}

std::string BackgroundRow(int32_t cells) {
  std::string children;
  for (int32_t i = 0; i < cells; ++i) children += (i > 0 ? ", " : "") + BackgroundCell(110 * i);
  return "{ type: \"framelayout\", layout_width: 560, layout_height: 70, children: [" + children + "] }";
}

std::string Root(const char* box) {
  return std::string(
             "{ type: \"framelayout\", name: \"bkgPage\", layout_width: \"match_parent\", layout_height:"
             " \"match_parent\", children: [{ type: \"listview\", name: \"bkgPageListView\", orientation:"
             " \"vertical\", layout_width: 560, layout_height: 220, layout_gravity: \"left|top\","
             " layout_marginLeft: 20, layout_marginTop: 10 }, { type: \"quad\", name: \"bkgPage") +
         box +
         "\", visible: false, color: 0xFF1565C0, layout_width: 20, layout_height: 20, layout_gravity: \"left|top\","
         " layout_marginTop: 300 }] }";
}

std::string BackgroundsDefinitions(const std::string& config, bool filler = true) {
  return "{ bkgLobbyLandscape: " + Root("CheckApplyToAll") +
         ", bkgTableLandscape: " + Root("CheckApplyToOnlyThisTable") + ", bkgGridDataProviderConfig: " + config +
         ", bkgGridItemLandscape: " + BackgroundRow(5) + ", bkgGridItemPortrait: " + BackgroundRow(3) +
         (filler ? ", bkgGridEmptyBottomItemLandscape: { type: \"quad\", color: 0xFF202020, layout_width: 560,"
                   " layout_height: 30 }"
                 : "") +
         " }";
}

std::string Config(const std::string& path) {
  return "{ childrenPatterns: { landscape: { frame: \"0\", background: \"1\", labelNew: \"2\" }, portrait: { frame:"
         " \"0\", background: \"1\", labelNew: \"2\" } }, colors: { frameNormal: \"4282795590\", frameSelected:"
         " 4293210642 }, assetsFileLoadingPath: \"" +
         path + "\" }";
}

class CSettingsBackgroundsPageTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    CTndVariant section;
    section.SetKey("mediaDefinition", AssetFile("media/pokerMedia.rdf.bin"));
    section.SetKey("assetPath", AssetFile("media/"));
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndPokerTextureServices::kConfigSection, section);
    m_textures = std::make_shared<tndpokerlib::CTndPokerTextureServices>();
    m_textures->SetUserSettings(User());
    ASSERT_TRUE(m_textures->Init(configuration));
    m_queue->TakeUntil(tndpokerlib::VRM_TNDPOKERLIB_CARD_DECK_CHANGED);
    m_profile = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBPlayerProfileTable>(
        m_store.get(), tndpokerlib::kPlayerProfileTableGuid);
    ASSERT_NE(m_profile, nullptr);
    Own("[1, 2, 12, 4000, 4001, 4002, 4003]", "[4001]", "[12]");
  }
  void TearDown() override {
    m_page.reset();
    if (m_other != nullptr) {
      m_other->Get()->RemoveMessageCallback(m_otherQueue);
      m_other->EndThreads();
      auto& windows = m_windows->m_windows;
      windows.erase(std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == m_other; }));
    }
    if (m_textures) m_textures->Shutdown();
    m_textures.reset();
    TndSetServerClockOffset(0);
    settingstest::CSettingsPageTest::TearDown();
  }

  // The player's backgrounds as the "getplayerprofile" reply brings them.
  void Own(const std::string& owned, const std::string& locked, const std::string& fresh) {
    dynamic_cast<tndpokerlib::CTndPokerDBPlayerProfileTable&>(*m_profile)
        .ApplyProfileReply(ParseJson("{\"profile\": [[\"hero\", 1], [], 0, 2, [" + owned + ", " + locked + ", " +
                                     fresh + "], [[], [], [], []], [], [2, 0]]}"),
                           "getplayerprofile");
  }
  // A second window: the main one (first) when the page is a table's, else after it.
  void AddOtherWindow(bool main) {
    auto window = std::make_unique<enginetest::CRunningWindow>();
    m_other = window.get();
    m_other->Get()->AddMessageCallback(m_otherQueue);
    auto& windows = m_windows->m_windows;
    windows.insert(main ? windows.begin() : windows.end(), std::move(window));
  }
  // The ids the other window got since the last call.
  std::vector<uint32_t> OtherWindowIds() {
    m_other->Get()->PostMessage(nullptr, kMarker, CTndVariant());
    std::vector<uint32_t> ids;
    for (const auto& message : m_otherQueue->TakeUntil(kMarker)) ids.push_back(message.id);
    return ids;
  }

  Backgrounds& ShowPage(bool lobby, CTndVariant creation = CTndVariant()) {
    m_page = std::make_shared<Backgrounds>(User(), m_profile, m_textures.get());
    creation.SetKey("pageContainerDefPrefix", lobby ? "bkgLobby" : "bkgTable");
    creation.SetKey("defPrefixDataProvider", "bkgGrid");
    m_page->SetCreationData(creation);
    m_page->SetLayoutType(lobby ? 1 : 0);
    EXPECT_TRUE(m_page->Create(m_pages, m_definitions));
    EXPECT_TRUE(m_page->Show(true));
    m_stage->RequestStageLayout();
    Frame();
    return *m_page;
  }
  libvint::CDisplayObject* Object(const std::string& name) {
    return dynamic_cast<libvint::CDisplayObject*>(m_stage->FindObjectByName(name.c_str()));
  }
  libvint::CListView& Grid() {
    return *dynamic_cast<libvint::CListView*>(m_stage->FindObjectByName("bkgPageListView"));
  }
  libvint::CDisplayObject* GridCell(int32_t row, int32_t column) {
    for (int32_t i = 0; i < Grid().GetNumChildren(); ++i) {
      auto view = std::dynamic_pointer_cast<libvint::CDisplayObject>(Grid().GetChildAt(i));
      if (!view || Grid().GetFirstShownPosition() + i != row) continue;
      return dynamic_cast<libvint::CDisplayObject*>(view->GetChildAt(column).get());
    }
    return nullptr;
  }
  libvint::CDisplayObject* Part(libvint::CDisplayObject* cell, int32_t index) {
    return dynamic_cast<libvint::CDisplayObject*>(cell->GetChildAt(index).get());
  }
  // The main loop's passes, handing the page what they post, until every
  // shown cell's image has its thumbnail: a load ends in a later pass than
  // the one that puts its texture in.
  void LoadThumbnails(const std::vector<std::pair<int32_t, int32_t>>& cells) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto shown = [&] {
      return std::all_of(cells.begin(), cells.end(), [&](const std::pair<int32_t, int32_t>& cell) {
        libvint::CDisplayObject* at = GridCell(cell.first, cell.second);
        auto* image = at != nullptr ? dynamic_cast<libvint::IImage*>(Part(at, 1)) : nullptr;
        return image != nullptr && image->GetTexture() != nullptr;
      });
    };
    while (!shown() && std::chrono::steady_clock::now() < deadline) {
      libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      Deliver(*m_page);
      m_stage->RequestStageLayout();
      Frame();
    }
    ASSERT_TRUE(shown());
  }
  void ClickCell(int32_t row, int32_t column, int32_t dx = 50) {
    libvint::CDisplayObject* cell = GridCell(row, column);
    ASSERT_NE(cell, nullptr) << row << "/" << column;
    libvint::SRect bounds;
    cell->GetBounds(nullptr, bounds);
    ClickAt(bounds.left + dx, bounds.top + 30);
  }
  std::vector<int32_t> EntryIds() {
    std::vector<int32_t> ids;
    for (const SBackgroundListEntry& entry : m_page->GetEntries()) ids.push_back(entry.id);
    return ids;
  }
  size_t Count(const std::vector<uint32_t>& ids, uint32_t id) {
    return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
  }
  std::vector<uint32_t> DeliveredSince(size_t before) {
    return std::vector<uint32_t>(m_deliveredIds.begin() + static_cast<std::ptrdiff_t>(before), m_deliveredIds.end());
  }

  std::string ThumbnailFormat() { return AssetFile("common/backgrounds/bkgThumb-%d.jpg"); }

  std::shared_ptr<tndpokerlib::CTndPokerTextureServices> m_textures;
  tndpokerlib::ITndPokerDBPlayerProfileTable* m_profile = nullptr;
  std::shared_ptr<Backgrounds> m_page;
  CTndVariant m_definitions = widgettest::Def(BackgroundsDefinitions(Config(ThumbnailFormat())));
  enginetest::CRunningWindow* m_other = nullptr;
  std::shared_ptr<settingstest::CWindowMessageQueue> m_otherQueue =
      std::make_shared<settingstest::CWindowMessageQueue>();
};

// The player's unlocked backgrounds five to a row from the asset set's
// JPEG thumbnails, the stored one framed in the selected colour, the new
// one marked, and a filler row below; thumbnails go on 111265.
TEST_F(CSettingsBackgroundsPageTest, TheGridShowsTheOwnedThumbnailsWithTheStoredOneFramed) {
  User()->SetValue("tableBackground", CTndVariant(12));
  ShowPage(true);
  EXPECT_EQ(EntryIds(), (std::vector<int32_t>{1, 2, 12, 4000, 4002, 4003})) << "4001 is locked";
  EXPECT_EQ(m_page->GetProvider()->GetColumnCount(), 5);
  EXPECT_EQ(m_page->GetProvider()->GetCount(), 3) << "two rows and the filler";
  EXPECT_EQ(Grid().GetSelectedPosition(), 0);
  EXPECT_TRUE(Object("bkgPageCheckApplyToAll")->IsVisible());
  EXPECT_FALSE(Object("bkgPageCheckApplyToAll")->IsSelected());
  EXPECT_EQ(Object("bkgPageCheckApplyToOnlyThisTable"), nullptr);
  LoadThumbnails({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}});
  EXPECT_GE(Count(m_deliveredIds, GM_TNDPOKER_SETTINGS_BACKGROUND_THUMBNAIL_LOADED), 1u)
      << "thumbnails that came later were announced";
  m_stage->RequestStageLayout();
  platform::gpu::SRgbaImage frame = Frame();

  ASSERT_NE(GridCell(0, 2), nullptr);
  EXPECT_EQ(Part(GridCell(0, 2), 0)->GetColor(), 0xffe53212u);
  EXPECT_EQ(Part(GridCell(0, 1), 0)->GetColor(), 0xff464646u) << "a colour written as a decimal text";
  EXPECT_TRUE(Part(GridCell(0, 2), 2)->IsVisible());
  EXPECT_FALSE(Part(GridCell(0, 1), 2)->IsVisible());
  EXPECT_TRUE(GridCell(1, 0)->IsVisible());
  EXPECT_FALSE(GridCell(1, 1)->IsVisible()) << "six entries leave four cells of the second row empty";
  // Background 2's thumbnail is its green felt, 12's a violet one.
  const auto middle = [&](libvint::CDisplayObject* cell) {
    libvint::SRect area;
    Part(cell, 1)->GetBounds(nullptr, area);
    const int32_t x = (area.left + area.right) / 2;
    const int32_t y = (area.top + area.bottom) / 2;
    return &frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
  };
  const uint8_t* green = middle(GridCell(0, 1));
  EXPECT_GT(green[1], green[0] + 50) << int(green[0]) << " " << int(green[1]) << " " << int(green[2]);
  EXPECT_GT(green[1], green[2] + 20);
  const uint8_t* violet = middle(GridCell(0, 2));
  EXPECT_GT(violet[2], violet[1] + 50) << int(violet[0]) << " " << int(violet[1]) << " " << int(violet[2]);
  EXPECT_GT(violet[0], violet[1]);

  m_page->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_SETTINGS_TABBED_VIEW_HIDDEN, CTndVariant());
  EXPECT_EQ(m_page->GetProvider()->GetRequesterId(), -1);
  EXPECT_EQ(m_assets->GetTexture("tableBkgThumb2"), nullptr) << "released at the hide";
}

// Which entries show: the available list of the orientation limits the
// owned ones, unless it is absent, no array or has no element for it.
TEST_F(CSettingsBackgroundsPageTest, TheAvailableListLimitsTheEntries) {
  struct SCase {
    const char* name;
    const char* creation;
    std::vector<int32_t> ids;
  };
  const SCase cases[] = {
      {"absent", "{}", {1, 2, 12, 4000, 4002, 4003}},
      {"not an array", "{ availableBackgrounds: 3 }", {1, 2, 12, 4000, 4002, 4003}},
      {"no element for landscape", "{ availableBackgrounds: [[1]] }", {1, 2, 12, 4000, 4002, 4003}},
      {"landscape's list, ids as texts too", "{ availableBackgrounds: [[1], [\"12\", 2, 4001, 99]] }", {2, 12}},
  };
  for (const SCase& c : cases) {
    ShowPage(true, widgettest::Def(c.creation));
    EXPECT_EQ(EntryIds(), c.ids) << c.name;
    m_page->Show(false);
    m_page.reset();
    m_pages->RemoveChildren(0, -1);
  }
  Own("[]", "[]", "[]");
  m_definitions = widgettest::Def(BackgroundsDefinitions(Config(ThumbnailFormat()), false));
  ShowPage(true);
  EXPECT_EQ(m_page->GetProvider()->GetCount(), 0) << "no backgrounds and no filler: no rows";
}

// Who hears of a pick and what is stored, in the lobby and at a table with
// the box on and off; the time of the change is on the server clock.
TEST_F(CSettingsBackgroundsPageTest, APickIsStoredAndAnnouncedAsTheBoxSays) {
  struct SCase {
    bool lobby;
    bool boxOn;
    bool stored;
    bool otherWindowTold;
  };
  const SCase cases[] = {
      {true, false, true, false},
      {true, true, true, true},
      {false, true, false, true},
      {false, false, true, true},
  };
  const int64_t serverNow = 1767225600;
  TndSetServerClockOffset(static_cast<int32_t>(serverNow - platform::clock::WallUnixSeconds()));
  for (const SCase& c : cases) {
    const std::string name = std::string(c.lobby ? "lobby" : "table") + (c.boxOn ? ", box on" : ", box off");
    User()->SetValue("tableBackground", CTndVariant(1));
    User()->SetValue("tableBackgroundChangedAt", CTndVariant(0));
    AddOtherWindow(!c.lobby);
    ShowPage(c.lobby);
    libvint::CDisplayObject* box = Object(c.lobby ? "bkgPageCheckApplyToAll" : "bkgPageCheckApplyToOnlyThisTable");
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->IsSelected(), !c.lobby) << name << ": the default";
    box->SetSelected(c.boxOn);
    Deliver(*m_page);
    OtherWindowIds();
    const size_t before = m_deliveredIds.size();

    ClickCell(0, 2);
    Deliver(*m_page);
    Deliver(*m_page);  // what the click's handling posted
    const std::vector<uint32_t> own = DeliveredSince(before);
    EXPECT_EQ(Count(own, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED), 1u)
        << name << ": the page's own window";
    EXPECT_EQ(Count(OtherWindowIds(), tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED),
              c.otherWindowTold ? 1u : 0u)
        << name;
    const auto told =
        std::find_if(m_deliveredMessages.begin() + static_cast<std::ptrdiff_t>(before), m_deliveredMessages.end(),
                     [](const auto& m) { return m.id == tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED; });
    ASSERT_NE(told, m_deliveredMessages.end());
    EXPECT_EQ(TndRecord::Member(told->data, "id").ToInt32(), 12) << name;
    EXPECT_EQ(m_page->GetProvider()->GetSelectedId(), 12) << name;

    const CTndVariant saved = SavedFile("settings.dat");
    EXPECT_EQ(TndRecord::Member(saved, "tableBackground").ToInt32(), c.stored ? 12 : 1) << name;
    EXPECT_EQ(TndRecord::Member(saved, "tableBackground").GetType(), CTndVariant::TYPE_INT32) << name;
    const CTndVariant& changedAt = TndRecord::Member(saved, "tableBackgroundChangedAt");
    EXPECT_EQ(changedAt.GetType(), CTndVariant::TYPE_UINT64) << name;
    EXPECT_GE(changedAt.ToInt64(), serverNow) << name;
    EXPECT_LE(changedAt.ToInt64(), serverNow + 30) << name;

    m_page->Show(false);
    m_page.reset();
    m_pages->RemoveChildren(0, -1);
    m_other->Get()->RemoveMessageCallback(m_otherQueue);
    m_other->EndThreads();
    auto& windows = m_windows->m_windows;
    windows.erase(std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.get() == m_other; }));
    m_other = nullptr;
  }
}

// Clicks that hit no background change nothing: between two cells, on an
// empty cell of the last row and on the filler row.
TEST_F(CSettingsBackgroundsPageTest, ClicksBesideTheBackgroundsChangeNothing) {
  ShowPage(true);
  ClickCell(0, 0, 104);
  ClickCell(1, 3);
  libvint::SRect bounds;
  Grid().GetBounds(nullptr, bounds);
  ClickAt(bounds.left + 50, bounds.top + 155);
  Deliver(*m_page);
  CTndVariant stored;
  EXPECT_FALSE(User()->GetValue("tableBackground", stored));
  EXPECT_FALSE(User()->GetValue("tableBackgroundChangedAt", stored));
  EXPECT_EQ(Count(m_deliveredIds, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_SELECTED), 0u);
  EXPECT_EQ(m_page->GetProvider()->GetSelectedId(), 0);
}

// A stored id that is no entry frames nothing and selects the row after
// the last; one on the second row selects that row.
TEST_F(CSettingsBackgroundsPageTest, TheStoredIdSelectsItsRow) {
  User()->SetValue("tableBackground", CTndVariant(4003));
  ShowPage(false);
  EXPECT_EQ(Grid().GetSelectedPosition(), 1) << "the sixth entry is on the second row";
  m_page->Show(false);
  User()->SetValue("tableBackground", CTndVariant(77));
  m_page->Show(true);
  EXPECT_EQ(m_page->GetProvider()->GetSelectedId(), 77);
  EXPECT_EQ(Grid().GetSelectedPosition(), 1) << "six entries / five columns";
}

// The definitions' thumbnail path is a printf format: only one with
// exactly one "%d" (and "%%") longer than 20 characters replaces the default.
TEST_F(CSettingsBackgroundsPageTest, OnlyASafeThumbnailPathReplacesTheDefault) {
  struct SCase {
    const char* path;
    bool taken;
  };
  const SCase cases[] = {
      {"cache:app:/assets/bkg/thumb-%d.jpg", true},
      {"cache:app:/assets/bkg/100%%-%d.jpg", true},
      {"cache:app:/assets/bkg/thumb-%s.jpg", false},
      {"cache:app:/assets/bkg/%d-%d.jpg", false},
      {"cache:app:/assets/bkg/thumb-%n.jpg", false},
      {"cache:app:/assets/bkg/thumb.jpg", false},
      {"cache:app:/bk%d.jpg", false},
      {"cache:app:/assets/bkg/thumb-%5d.jpg", false},
      {"cache:app:/assets/bkg/thumb-%d%", false},
  };
  for (const SCase& c : cases) {
    Provider provider(m_textures.get());
    ASSERT_TRUE(provider.LoadDefinitions(widgettest::Def(BackgroundsDefinitions(Config(c.path))), "bkgGrid"));
    EXPECT_EQ(provider.GetThumbnailFormat(), c.taken ? c.path : Provider::kDefaultThumbnailFormat) << c.path;
  }
  Provider provider(m_textures.get());
  EXPECT_FALSE(provider.LoadDefinitions(widgettest::Def("{ bkgGridItemLandscape: {} }"), "bkgGrid"))
      << "no configuration";
  EXPECT_FALSE(provider.LoadDefinitions(widgettest::Def("{ bkgGridDataProviderConfig: {} }"), "bkgGrid"))
      << "no landscape row";
  EXPECT_FALSE(provider.LoadDefinitions(m_definitions, ""));
  ASSERT_TRUE(provider.LoadDefinitions(m_definitions, "bkgGrid"));
  EXPECT_EQ(provider.GetColumnCount(), 5);
  EXPECT_TRUE(provider.SetOrientation(1));
  EXPECT_FALSE(provider.SetOrientation(1));
  EXPECT_EQ(provider.GetColumnCount(), 3) << "portrait";
}

// A page made without a provider prefix does not create; one that goes
// leaves its list asking nobody.
TEST_F(CSettingsBackgroundsPageTest, APageWithoutItsGridFailsAndAGonePageLeavesNoRows) {
  auto page = std::make_shared<Backgrounds>(User(), m_profile, m_textures.get());
  CTndVariant creation;
  creation.SetKey("pageContainerDefPrefix", "bkgLobby");
  page->SetCreationData(creation);
  EXPECT_FALSE(page->Create(m_pages, m_definitions));

  ShowPage(true);
  std::shared_ptr<libvint::CListView> grid =
      std::dynamic_pointer_cast<libvint::CListView>(m_stage->FindObjectByNameShared("bkgPageListView"));
  m_page.reset();
  m_stage->RequestStageLayout();
  Frame();
  EXPECT_EQ(grid->GetNumChildren(), 0) << "the list was detached from the page's provider";
}

}  // namespace
