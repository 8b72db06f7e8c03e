#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/gamelab/game_lab_section_widget_ctrl.h"
#include "app/gamelab/lobby_player_profile_game_lab_view.h"
#include "libvint/animation/juggler.h"
#include "foundation/object.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/scroll_layout.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/app/gamelab/game_lab_fixture.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/poker_message_ids.h"

namespace gamelabtest {
namespace {

using View = CLobbyPlayerProfileGameLabView;

// The game-lab view of the asset set on the 960 x 600 stage, under a host
// object in place of the container's, with its own juggler driven by the
// test's frames, an in-memory user settings table and the recorded table.
class GameLabViewTest : public CGameLabScreenTest {
 protected:
  void SetUp() override {
    CGameLabScreenTest::SetUp();
    if (HasFatalFailure()) return;
    m_host.reset();
    m_screen->SetVisible(false);
    CTndVariant hostRecord = ParseJson(
        R"({"type": "framelayout", "name": "gameLabViewHost", "layout_width": "match_parent",
            "layout_height": "match_parent"})");
    m_parent = m_creator.CreateFromDefinition(hostRecord);
    ASSERT_NE(m_parent, nullptr);
    m_stage->AddChild(m_parent);
    m_lab.SetLoyaltyLevel(4);
  }
  void TearDown() override {
    m_view.reset();
    CGameLabScreenTest::TearDown();
  }
  CTndVariant& Configuration() { return *m_definitions.GetOrAdd("gameLabViewConfiguration"); }
  CTndVariant& Section(size_t index) { return *TndRecord::Member(Configuration(), "sections").GetVector()[index]; }
  void MakeView() {
    m_view = std::make_shared<View>(Services(), &m_settings);
    m_view->SetJuggler(&m_juggler);
    m_view->SetViewCreationData(ParseJson(R"({"pageContainerDefPrefix": "gameLabView"})"));
    ASSERT_TRUE(m_view->Create(m_parent, m_definitions));
  }
  void ShowView() {
    ASSERT_NO_FATAL_FAILURE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
    Frame(0);
  }
  // One frame: the juggler, then the stage's advance and layout pass.
  void Frame(int64_t ms) {
    m_stage->Lock();
    m_juggler.AdvanceTime(ms);
    m_stage->AdvanceTime(ms);
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }
  libvint::CDisplayObject* Object(const char* suffix) { return m_view->GetObject(suffix); }
  libvint::CDisplayObject* Main() { return Object("ContainerMainView"); }
  libvint::CDisplayObject* SectionView() { return Object("ContainerSectionView"); }
  libvint::CDisplayObject* Tile(int32_t n) { return Object(("SectionWidget" + std::to_string(n)).c_str()); }
  int32_t Click(libvint::CDisplayObject* object, uint32_t id = 514, const CTndVariant& data = CTndVariant()) {
    return m_view->OnMessage(object, id, data);
  }
  // The tile of the section type posts its click from its root.
  int32_t ClickTile(int32_t type) {
    for (const auto& tile : m_view->GetTiles()) {
      if (tile->GetSectionType() == type)
        return m_view->OnMessage(tile->GetDisplayObject(), GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, CTndVariant(type));
    }
    ADD_FAILURE() << "no tile of type " << type;
    return -1;
  }
  libvint::SRect StageBounds(libvint::CDisplayObject* object) {
    libvint::SRect bounds;
    object->GetBounds(nullptr, bounds);
    return bounds;
  }
  std::string Setting(const char* key) {
    CTndVariant value;
    return m_settings.GetValue(key, value) ? std::string(value.ToString().c_str()) : "<none>";
  }

  std::shared_ptr<libvint::CDisplayObject> m_parent;
  libvint::CJuggler m_juggler;
  tndpokerlib::CTndCommonDBUserLocalSettingsTable m_settings{tndpokerlib::STndDataStoreContext{}};
  std::shared_ptr<View> m_view;
};

TEST_F(GameLabViewTest, ShowFillsTheTilesFromTheSectionsAndTheLevelFromTheLabReply) {
  Section(2).SetKey("availabilityFilter", ParseJson(R"([{"available": false}])"));
  const int32_t before = m_lab.requests.available;
  ASSERT_NO_FATAL_FAILURE(ShowView());
  EXPECT_GT(m_lab.requests.available, before) << "the show asks for labgetavailabledata";
  const std::vector<int32_t> types = {2, 1, 4, 5, 6};
  ASSERT_EQ(m_view->GetTiles().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool used = i < types.size();
    EXPECT_EQ(m_view->GetTiles()[i]->IsShown(), used);
    EXPECT_EQ(Tile(static_cast<int32_t>(i))->IsVisible(), used);
    if (used) {
      EXPECT_EQ(m_view->GetTiles()[i]->GetSectionType(), types[i]);
    }
  }
  EXPECT_EQ(Text(Object("TextCurrentLoyaltyLevel")), "Lvl 4");
  m_lab.SetLoyaltyLevel(6);
  m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED, CTndVariant(6));
  EXPECT_EQ(Text(Object("TextCurrentLoyaltyLevel")), "Lvl 6");
  EXPECT_TRUE(Main()->IsVisible());
  EXPECT_FALSE(SectionView()->IsVisible());
  Keep(Drawn(), "gamelab_view_main.png");
}

TEST_F(GameLabViewTest, TileClickZoomsIntoTheTileThenCrossFadesToTheSection) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  libvint::CDisplayObject* tile = Tile(4);
  ASSERT_EQ(m_view->GetTiles()[4]->GetSectionType(), 5);
  const libvint::SRect start = StageBounds(tile);
  EXPECT_EQ(ClickTile(5), 0);
  EXPECT_TRUE(Object("PreventTouchCover")->IsVisible());
  Frame(0);
  EXPECT_FLOAT_EQ(Main()->GetScaleX(), 1.0f);
  Frame(150);
  // easeIn (cubic) halfway: an eighth of the way.
  EXPECT_NEAR(Main()->GetScaleX(), 1.125f, 0.01f);
  EXPECT_NEAR(Main()->GetScaleY(), 1.125f, 0.01f);
  Frame(150);
  EXPECT_FLOAT_EQ(Main()->GetScaleX(), 2.0f);
  const libvint::SRect zoomed = StageBounds(tile);
  EXPECT_NEAR(zoomed.right - zoomed.left, 2 * (start.right - start.left), 2);
  EXPECT_NEAR(zoomed.bottom - zoomed.top, 2 * (start.bottom - start.top), 2);
  const int32_t cx = (zoomed.left + zoomed.right) / 2;
  const int32_t cy = (zoomed.top + zoomed.bottom) / 2;
  EXPECT_NEAR(cx, 480, 3) << "the tile's centre comes to the container's";
  EXPECT_NEAR(cy, 300, 3);
  Keep(Drawn(), "gamelab_view_zoomed.png");
  EXPECT_TRUE(SectionView()->IsVisible()) << "the cross-fade starts";
  Frame(200);
  EXPECT_NEAR(Main()->GetAlpha(), 0.125f, 0.01f) << "easeOut (cubic) halfway: seven eighths faded";
  EXPECT_NEAR(SectionView()->GetAlpha(), 0.875f, 0.01f);
  EXPECT_FALSE(Object("SectionViewButtonClose")->IsVisible());
  Frame(200);
  Frame(0);
  EXPECT_FALSE(Main()->IsVisible());
  EXPECT_FLOAT_EQ(SectionView()->GetAlpha(), 1.0f);
  EXPECT_TRUE(Object("SectionViewButtonClose")->IsVisible());
  EXPECT_TRUE(Object("GameLabButtonHome")->IsVisible());
  EXPECT_FALSE(Object("PreventTouchCover")->IsVisible());
  EXPECT_EQ(m_view->GetOpenSectionType(), 5);
  EXPECT_EQ(Setting("gameLabLastVisibleSection"), std::to_string(5 << 8));
  const auto requested = m_lab.requests.Data();
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.back(), (std::pair<std::string, int32_t>{"mttStats", 2}));
  Keep(Drawn(), "gamelab_view_section5.png");
  Frame(16);
  Frame(16);
  EXPECT_FALSE(m_stage->IsLayoutRequested()) << "the open section settles";
}

TEST_F(GameLabViewTest, TheWayBackPlaysTogetherOrFadeThenZoom) {
  for (const bool together : {true, false}) {
    SCOPED_TRACE(together);
    Configuration().SetKey("startAnimationsFromSectionViewTogether", together);
    ASSERT_NO_FATAL_FAILURE(ShowView());
    ClickTile(2);
    for (int32_t i = 0; i < 8; ++i) Frame(100);
    ASSERT_EQ(m_view->GetOpenSectionType(), 2);
    Click(Object("SectionViewButtonClose"));
    EXPECT_TRUE(Main()->IsVisible());
    EXPECT_TRUE(Object("PreventTouchCover")->IsVisible());
    Frame(0);
    Frame(50);
    EXPECT_EQ(m_view->GetOpenSectionType(), -1) << "the section closes with its fade";
    EXPECT_FALSE(SectionView()->IsVisible());
    EXPECT_EQ(Setting("gameLabLastVisibleSection"), std::to_string(static_cast<int16_t>(0xFF00)));
    if (together) {
      EXPECT_LT(Main()->GetScaleX(), 2.0f) << "zooming out with the fade";
      Frame(250);
      EXPECT_FLOAT_EQ(Main()->GetScaleX(), 1.0f);
      EXPECT_FLOAT_EQ(Main()->GetAlpha(), 1.0f);
    } else {
      EXPECT_FLOAT_EQ(Main()->GetAlpha(), 1.0f) << "faded in first";
      EXPECT_FLOAT_EQ(Main()->GetScaleX(), 2.0f) << "still zoomed";
      Frame(0);
      Frame(300);
      EXPECT_FLOAT_EQ(Main()->GetScaleX(), 1.0f);
    }
    Frame(0);
    EXPECT_FALSE(Object("PreventTouchCover")->IsVisible());
    m_view.reset();
  }
}

// The ids of the asset set's game-lab pictures the record and its children
// name (avatars come from the avatar location when shown).
void CollectTextures(const CTndVariant& record, std::set<std::string>& out) {
  if (record.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const TndVariantPtr& entry : TndRecord::Elements(record))
      if (entry) CollectTextures(*entry, out);
    return;
  }
  if (record.GetType() != CTndVariant::TYPE_MAP) return;
  const std::string texture = TndRecord::TextMember(record, "texture").c_str();
  if (texture.rfind("gamelab/", 0) == 0) out.insert(texture);
  CollectTextures(TndRecord::Member(record, "children"), out);
}

// The running client builds the view from the lobby's definition file: every
// page its sections list (sub-sections' too) has its records there, and every
// picture those records name is among the lobby's textures.
TEST(GameLabLobbyDefinitionTest, EverySectionsPagesAndPicturesAreInTheLobbysDefinition) {
  const std::vector<uint8_t> bytes =
      mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
  ASSERT_FALSE(bytes.empty()) << "build the assets target first";
  CTndObject file;
  ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
  const CTndVariant lobby(file.GetEntries());
  std::set<std::string> known;
  for (const TndVariantPtr& texture : TndRecord::ListMember(lobby, "textures"))
    if (texture) known.insert(TndRecord::TextMember(*texture, "id").c_str());
  std::vector<std::string> prefixes;
  const auto addPages = [&](const CTndVariant& owner) {
    for (const TndVariantPtr& page : TndRecord::ListMember(owner, "pages"))
      if (page) prefixes.emplace_back(TndRecord::TextMember(*page, "prefixPageDefId").c_str());
  };
  for (const TndVariantPtr& section :
       TndRecord::ListMember(TndRecord::Member(lobby, "gameLabViewConfiguration"), "sections")) {
    if (!section) continue;
    addPages(*section);
    for (const TndVariantPtr& sub : TndRecord::ListMember(*section, "subSections"))
      if (sub) addPages(*sub);
  }
  ASSERT_GT(prefixes.size(), 20u);
  for (const std::string& prefix : prefixes) {
    SCOPED_TRACE(prefix);
    const CTndVariant* landscape = TndRecord::MemberPointer(lobby, (prefix + "Landscape").c_str());
    ASSERT_NE(landscape, nullptr) << "the page's objects";
    std::set<std::string> textures;
    CollectTextures(*landscape, textures);
    for (const std::string& texture : textures) EXPECT_EQ(known.count(texture), 1u) << texture;
  }
}

// The school's pages come in under its sub-section list, whether it is the
// first section opened or one opened after the way back from another.
TEST_F(GameLabViewTest, TheSchoolSectionLaysOutItsPages) {
  for (const int32_t before : {0, 2}) {
    SCOPED_TRACE(before);
    m_lab.SetLoyaltyLevel(3);
    ASSERT_NO_FATAL_FAILURE(ShowView());
    if (before != 0) {
      ClickTile(before);
      for (int32_t i = 0; i < 8; ++i) Frame(100);
      Click(Object("SectionViewButtonClose"));
      for (int32_t i = 0; i < 8; ++i) Frame(100);
      ASSERT_EQ(m_view->GetOpenSectionType(), -1);
    }
    ClickTile(1);
    for (int32_t i = 0; i < 8; ++i) Frame(100);
    ASSERT_EQ(m_view->GetOpenSectionType(), 1);
    auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Object("AccordionCtrl"));
    ASSERT_NE(accordion, nullptr);
    EXPECT_EQ(m_view->GetPageCount(), 4);
    EXPECT_EQ(accordion->GetNumChildren(), 4) << "the current page and three bookmarks";
    ASSERT_NE(accordion->GetStoredView(accordion->GetCurrentPage()), nullptr);
    const libvint::SRect bounds = StageBounds(accordion);
    EXPECT_GT(bounds.right - bounds.left, 300) << "the page is laid out";
    m_view.reset();
  }
}

// The lobby leaves the view 440 px of height at its 1280 x 800 size and 280
// px at 1024 x 640. Every section's first page starts below the back button
// and the sub-sections; at 440 px it fits whole, at 280 px its section
// scrolls until the page's bottom shows; the page buttons turn the pages
// inside the scrolling section. A shown page leaves no layout pass pending.
TEST_F(GameLabViewTest, EverySectionsPageStartsBelowTheButtonsAndScrollsIntoTheLobbysArea) {
  m_lab.SetLoyaltyLevel(5);
  ASSERT_NO_FATAL_FAILURE(ShowView());
  auto* scroll = dynamic_cast<libvint::CScrollLayout*>(Object("SectionScroll"));
  ASSERT_NE(scroll, nullptr);
  for (const int32_t height : {440, 280}) {
    SCOPED_TRACE(height);
    m_parent->GetLayoutParams()->m_layoutHeight = height;
    m_parent->RequestLayout();
    Frame(0);
    for (const int32_t type : {2, 1, 3, 4, 5, 6}) {
      SCOPED_TRACE(type);
      ClickTile(type);
      for (int32_t i = 0; i < 10; ++i) Frame(100);
      ASSERT_EQ(m_view->GetOpenSectionType(), type);
      auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Object("AccordionCtrl"));
      ASSERT_NE(accordion, nullptr);
      const std::shared_ptr<libvint::CDisplayObject> page = accordion->GetStoredView(accordion->GetCurrentPage());
      ASSERT_NE(page, nullptr);
      int32_t header = StageBounds(Object("SectionViewButtonClose")).bottom;
      libvint::CDisplayObject* subSections = Object("SubSectionsList");
      if (subSections != nullptr && subSections->IsVisible())
        header = std::max(header, StageBounds(subSections).bottom);
      EXPECT_GE(StageBounds(page.get()).top, header) << "the page starts below the buttons";
      EXPECT_FALSE(m_stage->IsLayoutRequested()) << "a shown page asks for no layout pass at every frame";
      if (height == 440) {
        EXPECT_EQ(scroll->GetScrollRange(), 0) << "the page fits without scrolling";
      }
      scroll->ScrollTo(scroll->GetScrollRange());
      Frame(0);
      EXPECT_LE(StageBounds(page.get()).bottom, StageBounds(SectionView()).bottom) << "the page's end shows";
      scroll->ScrollTo(0);
      if (m_view->GetPageCount() > 1) {
        Click(Object("ButtonNextPage"));
        for (int32_t i = 0; i < 10; ++i) Frame(100);
        EXPECT_EQ(accordion->GetCurrentPage(), 1) << "the next page inside the scrolling section";
        Click(Object("ButtonPrevPage"));
        for (int32_t i = 0; i < 10; ++i) Frame(100);
        EXPECT_EQ(accordion->GetCurrentPage(), 0);
      }
      Click(Object("SectionViewButtonClose"));
      for (int32_t i = 0; i < 10; ++i) Frame(100);
      ASSERT_EQ(m_view->GetOpenSectionType(), -1);
    }
  }
}

// The wheel over a page scrolls the section while the page has more to show
// that way and turns the page after that; where the page fits it turns the
// page at once.
TEST_F(GameLabViewTest, TheWheelScrollsThePageToItsEndThenTurnsIt) {
  m_lab.SetLoyaltyLevel(5);
  ASSERT_NO_FATAL_FAILURE(ShowView());
  auto* scroll = dynamic_cast<libvint::CScrollLayout*>(Object("SectionScroll"));
  ASSERT_NE(scroll, nullptr);
  for (const int32_t height : {440, 280}) {
    SCOPED_TRACE(height);
    m_parent->GetLayoutParams()->m_layoutHeight = height;
    m_parent->RequestLayout();
    ClickTile(2);
    for (int32_t i = 0; i < 10; ++i) Frame(100);
    auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Object("AccordionCtrl"));
    ASSERT_NE(accordion, nullptr);
    ASSERT_EQ(accordion->GetCurrentPage(), 0);
    const int32_t range = scroll->GetScrollRange();
    EXPECT_EQ(range > 0, height == 280);
    const auto wheel = [&](int32_t delta) {
      const libvint::SRect page = StageBounds(accordion->GetStoredView(accordion->GetCurrentPage()).get());
      CTndVariant record;
      record.SetKey("xstage", (page.left + page.right) / 2);
      record.SetKey("ystage", (page.top + page.bottom) / 2);
      record.SetKey("delta", delta);
      m_stage->Lock();
      scroll->OnMouseWheel(record);
      m_stage->Unlock();
      for (int32_t i = 0; i < 10; ++i) Frame(100);
    };
    for (int32_t notch = 0; notch < 20 && scroll->GetScrollY() < range; ++notch) wheel(-120);
    EXPECT_EQ(scroll->GetScrollY(), range) << "scrolled to the page's end";
    EXPECT_EQ(accordion->GetCurrentPage(), 0) << "before the page turns";
    wheel(-120);
    EXPECT_EQ(accordion->GetCurrentPage(), 1) << "then the next page";
    wheel(120);
    EXPECT_EQ(accordion->GetCurrentPage(), height == 280 ? 1 : 0) << "back up the page first where it scrolls";
    scroll->ScrollTo(0);
    accordion->SetCurrentPage(0);
    Click(Object("SectionViewButtonClose"));
    for (int32_t i = 0; i < 10; ++i) Frame(100);
  }
}

TEST_F(GameLabViewTest, SubSectionsPagesAndTheRememberedPlace) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  ClickTile(1);
  for (int32_t i = 0; i < 8; ++i) Frame(100);
  auto* list = dynamic_cast<libvint::CListView*>(Object("SubSectionsList"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsVisible());
  EXPECT_EQ(m_view->GetSubSectionsCount(), 2);
  EXPECT_EQ(Click(list, libvint::CListView::kMessageSelectedItemClicked, ParseJson(R"({"selection": 1})")), 0);
  EXPECT_EQ(m_view->GetOpenSubSectionIndex(), 1);
  EXPECT_EQ(Setting("gameLabLastVisibleSubSection1"), "1");
  EXPECT_EQ(Setting("gameLabLastVisibleSection"), std::to_string((1 << 8) | 1));
  m_settings.SetValue("gameLabLastVisibleSubSection1", CTndVariant(5));
  EXPECT_EQ(m_view->ReadLastVisibleSubSection(1), 0) << "a position the section lacks";
  Click(Object("SectionViewButtonClose"));
  for (int32_t i = 0; i < 4; ++i) Frame(100);

  // The achievements: seven pages, the buttons at both ends.
  ClickTile(2);
  for (int32_t i = 0; i < 8; ++i) Frame(100);
  auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Object("AccordionCtrl"));
  ASSERT_NE(accordion, nullptr);
  EXPECT_EQ(m_view->GetPageCount(), 7);
  EXPECT_FALSE(Object("ButtonPrevPage")->IsVisible());
  EXPECT_TRUE(Object("ButtonNextPage")->IsVisible());
  EXPECT_EQ(Click(Object("ButtonPrevPage")), 0);
  for (int32_t i = 0; i < 10; ++i) Frame(100);
  EXPECT_EQ(accordion->GetCurrentPage(), 0) << "nothing before the first page";
  accordion->SetCurrentPage(6);
  EXPECT_EQ(m_view->OnMessage(accordion, tndpokerlib::VRM_TNDPOKERLIB_ACCORDION_PAGE_CHANGED, CTndVariant(6)), 0);
  EXPECT_TRUE(Object("ButtonPrevPage")->IsVisible());
  EXPECT_FALSE(Object("ButtonNextPage")->IsVisible());
  EXPECT_EQ(Setting("gameLabLastVisiblePage512"), "6");

  // Hidden and shown again: the section and its page come back.
  m_view->Show(false);
  EXPECT_FALSE(m_view->IsShown());
  EXPECT_EQ(accordion->GetAdapter(), nullptr);
  m_view->Show(true);
  Frame(0);
  EXPECT_EQ(m_view->GetOpenSectionType(), 2);
  EXPECT_EQ(accordion->GetCurrentPage(), 6);
  EXPECT_TRUE(SectionView()->IsVisible());
  EXPECT_FLOAT_EQ(Main()->GetScaleX(), 2.0f) << "the hidden main view waits zoomed";

  // A stale page reads as the first.
  m_settings.SetValue("gameLabLastVisiblePage512", CTndVariant(9));
  EXPECT_EQ(m_view->ReadLastVisiblePage(2, 0), 0);
  m_settings.SetValue("gameLabLastVisiblePage512", CTndVariant(3));
  EXPECT_EQ(m_view->ReadLastVisiblePage(2, 0), 3);

  // 110277 opens the named section.
  EXPECT_EQ(m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION,
                              ParseJson(R"({"sectionType": 5})")),
            -1);
  EXPECT_EQ(m_view->GetOpenSectionType(), 5);
}

TEST_F(GameLabViewTest, KeysAndConfigurationValues) {
  EXPECT_EQ(View::MakePageKey(5, 1, 2), 0x05010200u);
  EXPECT_EQ(View::MakePageKey(127, 255, 255), 0x7FFFFF00u);
  EXPECT_EQ(View::MakePageKey(128, 0, 0), 0u) << "above 127";
  EXPECT_EQ(View::MakePageKey(0, 0, 0), 0u);
  struct SCase {
    const char* key;
    const char* json;
    int32_t minutes;
  } intervals[] = {{"intervalRequestDataUpdate", "-5", 0},
                   {"intervalRequestDataUpdate", "\"12\"", 12},
                   {"intervalRequestDataUpdate", "[1]", 0},
                   {"intervalRequestDataUpdate", "99999999", View::kMaxRefreshMinutes}};
  for (const SCase& c : intervals) {
    SCOPED_TRACE(c.json);
    Configuration().SetKey(c.key, ParseJson(c.json));
    ASSERT_NO_FATAL_FAILURE(MakeView());
    EXPECT_EQ(m_view->GetConfiguration().refreshMinutes, c.minutes);
  }
  Configuration().SetKey("scaleXFactorMainViewSectionWidget", ParseJson("[3.0]"));
  ASSERT_NO_FATAL_FAILURE(MakeView());
  EXPECT_FLOAT_EQ(m_view->GetConfiguration().scaleX[0], 3.0f);
  EXPECT_FLOAT_EQ(m_view->GetConfiguration().scaleX[1], 2.0f);

  ASSERT_NO_FATAL_FAILURE(MakeView());
  EXPECT_EQ(m_view->MakeSectionKey(-1, -1), static_cast<int16_t>(0xFF00)) << "no section";
  m_settings.SetValue("gameLabLastVisibleSection", CTndVariant(static_cast<int32_t>(m_view->MakeSectionKey(-1, 0))));
  EXPECT_EQ(m_view->ReadLastVisibleSection(), -1);
  m_settings.SetValue("gameLabLastVisibleSection", CTndVariant(static_cast<int16_t>((6 << 8) | 1)));
  EXPECT_EQ(m_view->ReadLastVisibleSection(), 6) << "any numeric width";
  m_settings.SetValue("gameLabLastVisibleSection", CTndVariant("x"));
  EXPECT_EQ(m_view->ReadLastVisibleSection(), -1);
}

TEST_F(GameLabViewTest, InfoPopupPlacementClampsAtBothEdges) {
  struct SCase {
    bool landscape;
    libvint::SRect sender;
    int32_t x;
    int32_t y;
  };
  // Popup 200 x 100 in a root of 960 x 600, edges of 10.
  const SCase cases[] = {
      {true, {100, 250, 140, 290}, 140, 220}, {true, {100, 0, 140, 20}, 140, 10},
      {true, {100, 580, 140, 600}, 140, 490}, {false, {400, 100, 440, 140}, 320, 140},
      {false, {0, 100, 40, 140}, 10, 140},    {false, {930, 100, 960, 140}, 750, 140},
      {true, {100, 251, 140, 290}, 140, 220},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.landscape << " " << c.sender.left << "," << c.sender.top);
    const View::SPopupPlacement at = View::PlaceInfoPopup(c.landscape, c.sender, 200, 100, 960, 600, 10, 10);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
  }
}

TEST_F(GameLabViewTest, InfoPopupReplacesThePendingZoomPlacementAndStaysOnItsOwnPress) {
  m_settings.SetValue("gameLabLastVisibleSection", CTndVariant(2 << 8));
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_TRUE(m_view->HasPendingLayoutAction()) << "the zoom placement waits for the layout pass";
  libvint::CDisplayObject* sender = Object("ButtonClose");
  EXPECT_EQ(m_view->OnMessage(sender, GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP, CTndVariant()), 0);
  EXPECT_TRUE(m_view->HasPendingLayoutAction());
  Frame(0);
  EXPECT_FALSE(m_view->HasPendingLayoutAction());
  EXPECT_FLOAT_EQ(Main()->GetScaleX(), 1.0f) << "the popup's placement replaced the zoom";
  libvint::CDisplayObject* popup = Object("InfoPopup");
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_EQ(Text(Object("InfoPopupText")), "Every hand you play counts towards your club.");
  EXPECT_EQ(Click(popup, 513), 0);
  EXPECT_TRUE(popup->IsVisible()) << "a press on the popup keeps it";
  Click(Main(), 513);
  EXPECT_FALSE(popup->IsVisible());
}

TEST_F(GameLabViewTest, DestroyedMidTransitionOrWithAPendingPlacement) {
  ASSERT_NO_FATAL_FAILURE(ShowView());
  auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Object("AccordionCtrl"));
  ASSERT_NE(accordion, nullptr);
  ClickTile(2);
  Frame(100);
  EXPECT_NE(accordion->GetAdapter(), nullptr);
  m_view.reset();
  EXPECT_EQ(accordion->GetAdapter(), nullptr);
  for (int32_t i = 0; i < 10; ++i) Frame(100);

  m_settings.SetValue("gameLabLastVisibleSection", CTndVariant(2 << 8));
  ASSERT_NO_FATAL_FAILURE(MakeView());
  ASSERT_TRUE(m_view->Show(true));
  ASSERT_TRUE(m_view->HasPendingLayoutAction());
  m_view.reset();
  Frame(0);
  Frame(16);
  EXPECT_EQ(accordion->GetAdapter(), nullptr);
}

TEST_F(GameLabViewTest, MessagesWaitForTheShownView) {
  ASSERT_NO_FATAL_FAILURE(MakeView());
  EXPECT_EQ(m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_GAME_LAB_SECTION, CTndVariant()), -1);
  EXPECT_EQ(m_view->OnMessage(nullptr, GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, CTndVariant(2)), -1);
  ASSERT_TRUE(m_view->Show(true));
  Frame(0);
  for (const CTndVariant& payload : {CTndVariant(9), CTndVariant("2")}) {
    EXPECT_EQ(m_view->OnMessage(Tile(0), GM_TNDPOKER_GAME_LAB_WIDGET_CLICKED, payload), 0);
    EXPECT_EQ(m_view->GetOpenSectionType(), -1) << "no tile of that type, or no integer";
  }
  EXPECT_FALSE(m_view->Show(true)) << "unchanged";
}

}  // namespace
}  // namespace gamelabtest
