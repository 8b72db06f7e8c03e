#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby_slide_menu.h"
#include "app/lobby/talmir_lobby_slide_menu_data_provider.h"
#include "libvint/animation/juggler.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "tests/app/lobby/lobby_fixture.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/mode_flags_service.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_message_ids.h"

namespace lobbytest {
namespace {

using ::testing::ElementsAre;

class CFakeModeFlags : public tndpokerlib::ITndModeFlagsService {
 public:
  bool DecidesLogin() override { return m_first; }
  bool SkipsLoginPage() override { return false; }
  bool WantsLoginPage() override { return false; }
  bool m_first = false;
};

class CZoneSettings : public tndpokerlib::ITndUserTimeZoneSettings {
 public:
  bool GetValue(const TTndString<char>& key, CTndVariant& value) override {
    CTndVariant* found = nullptr;
    if (!m_values.TryGet(key, &found)) return false;
    value = *found;
    return true;
  }
  void SetValue(const TTndString<char>& key, const CTndVariant& value) override { m_values.SetKey(key.c_str(), value); }
  void SetValues(const CTndVariant& values) override {
    for (const auto& [key, value] : values.GetMap()) m_values.SetKey(key.c_str(), *value);
  }
  CTndVariant m_values{TndVariantMap{}};
};

// A menu object of the test's own on the window's stage, its row with the
// four patterns, and the entries each test gives.
const char* const kMenuLayout = R"([{"type": "framelayout", "name": "menu", "layout_width": 400, "layout_height": 600,
  "tag": {"itemsDefPrefix": "side", "menuListPattern": "1", "marginStart": -400, "marginNormal": 0},
  "children": [{"type": "framelayout", "layout_width": 400, "layout_height": 600},
               {"type": "listview", "layout_width": 400, "layout_height": 600}]}])";
const char* const kRow = R"({"type": "framelayout", "layout_width": 400, "layout_height": 80,
  "tag": {"patterns": {"icon": "0", "text": "1", "textVersion": "2", "highlightIndicator": "3"}},
  "children": [{"type": "image"}, {"type": "text", "text": ""}, {"type": "text", "text": ""},
               {"type": "framelayout", "layout_width": 10, "layout_height": 10}]})";

class TalmirLobbySlideMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_window.AttachDriver());
    ASSERT_TRUE(m_window.Create());
    m_window.Show(true);
    m_window.AddMessageCallback(m_recorder);
    m_stage = m_window.CreateStage();
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    const tndpokerlib::CTndStageLock lock(m_stage);
    m_creator.CreateChildren(dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()),
                             jsontest::ParseJson(kMenuLayout));
    m_texts.AddTexts(jsontest::ParseJson(R"({"v.line": "Version {0}", "v.plain": "Build"})"), "");
  }
  void TearDown() override {
    m_menu.reset();
    m_window.StopAndJoinThreads();
  }

  void MakeMenu(const char* entries) {
    CTndVariant definitions(TndVariantMap{});
    definitions.SetKey("sideItemsList", jsontest::ParseJson(entries));
    definitions.SetKey("sideItemObjectLandscape", jsontest::ParseJson(kRow));
    STalmirLobbySlideMenuContext context;
    context.session = [this]() -> tndpokerlib::ITndPokerTokenData* { return &m_session; };
    context.modeFlags = [this]() -> tndpokerlib::ITndModeFlagsService* { return m_withFlags ? &m_flags : nullptr; };
    context.appVersion = [] { return TTndString<char>("3.59.2"); };
    context.texts = [this] { return &m_texts; };
    context.creator = &m_creator;
    m_menu = std::make_shared<CTalmirLobbySlideMenu>(context);
    m_menu->SetJuggler(&m_juggler);
    ASSERT_TRUE(m_menu->Create(m_stage->FindObjectByNameShared("menu"), definitions));
  }
  void SetSession(const char* reply) { ASSERT_TRUE(m_session.Parse(jsontest::ParseJson(reply))); }
  std::shared_ptr<CTalmirLobbySlideMenuDataProvider> Provider() {
    return std::dynamic_pointer_cast<CTalmirLobbySlideMenuDataProvider>(m_menu->GetDataProvider());
  }
  std::string VisibleTexts() {
    std::string texts;
    for (int32_t i = 0; i < Provider()->GetCount(); ++i) {
      texts += (texts.empty() ? "" : " ") + std::string(Provider()->GetItem(i).GetOrAdd("text")->ToString().c_str());
    }
    return texts;
  }
  libvint::CDisplayObject* RowPart(const std::shared_ptr<libvint::CDisplayObject>& row, int32_t index) {
    return dynamic_cast<libvint::CDisplayObject*>(row->GetChildAt(index).get());
  }
  std::string VersionText(const std::shared_ptr<libvint::CDisplayObject>& row) {
    return dynamic_cast<libvint::CTextField*>(RowPart(row, 2))->GetText().c_str();
  }
  std::vector<uint32_t> PostedIds() {
    m_window.PostMessage(nullptr, 999999, CTndVariant());
    std::vector<uint32_t> ids;
    while (m_recorder->WaitFor(m_seen + 1)) {
      const auto messages = m_recorder->Messages();
      while (m_seen < messages.size()) {
        const uint32_t id = messages[m_seen++].id;
        if (id == 999999) return ids;
        ids.push_back(id);
      }
    }
    return ids;
  }

  libvint_test::CTestWindow m_window{nullptr};
  std::shared_ptr<libvint_test::CMessageRecorder> m_recorder = std::make_shared<libvint_test::CMessageRecorder>();
  size_t m_seen = 0;
  libvint::IStage* m_stage = nullptr;
  libvint::CDisplayObjectsCreator m_creator;
  libvint::CLangLocalizer m_texts;
  libvint::CJuggler m_juggler;
  tndpokerlib::CTndPokerTokenData m_session;
  CFakeModeFlags m_flags;
  bool m_withFlags = true;
  std::shared_ptr<CTalmirLobbySlideMenu> m_menu;
};

TEST_F(TalmirLobbySlideMenuTest, EntriesFollowTheFilterTheModeFlagAndTheJurisdiction) {
  struct SCase {
    bool service;
    bool flag;
    const char* jurisdiction;
    const char* visible;
  };
  const SCase cases[] = {
      {false, false, "fr", "a d e f g"}, {true, false, "nl", "a d e g"},   {true, true, "FR", "a c f g h"},
      {true, true, "", "a c f g h"},     {true, false, "fr", "a d e f g"},
  };
  MakeMenu(R"([{"text": "a"},
               {"text": "b", "availabilityFilter": [{"available": false}]},
               {"text": "c", "showFilterConditionType": 1},
               {"text": "d", "showFilterConditionType": 1, "linkId": "page"},
               {"text": "e", "filter": {"jurisdiction": ["fr", "nl"]}},
               {"text": "f", "filter": {"jurisdictionExclude": ["nl"]}},
               {"text": "g", "filter": {"jurisdiction": []}},
               {"text": "h", "showFilterConditionType": "1", "filter": {"jurisdiction": ["fr"]}}])");
  for (const SCase& row : cases) {
    m_withFlags = row.service;
    m_flags.m_first = row.flag;
    SetSession((std::string(R"({"jurisdiction": ")") + row.jurisdiction + "\"}").c_str());
    m_menu->RefreshItems();
    EXPECT_EQ(VisibleTexts(), row.visible) << row.service << row.flag << " '" << row.jurisdiction << "'";
    EXPECT_EQ(Provider()->GetCurrentJurisdiction(), row.jurisdiction);
  }
}

TEST_F(TalmirLobbySlideMenuTest, TheExtraDataIsReplacedNotMerged) {
  MakeMenu(R"([{"text": "a", "filter": {"jurisdiction": ["fr"]}}])");
  Provider()->SetExtraData(jsontest::ParseJson(R"({"jurisdiction": "fr", "other": 1})"), true);
  EXPECT_EQ(VisibleTexts(), "a");
  Provider()->SetExtraData(jsontest::ParseJson(R"({"other": 2})"), true);
  EXPECT_EQ(VisibleTexts(), "") << "a record without the key forgets the jurisdiction";
}

TEST_F(TalmirLobbySlideMenuTest, RowsShowIconTextColourAndTheVersionLine) {
  MakeMenu(R"([{"text": "plain", "icon": "lobby/cashierIcon", "mainTextColor": 4294951175},
               {"textId": "v.plain", "versionTextId": "v.line", "versionTextActionId": 7},
               {"versionTextId": "v.line", "versionTextActionId": 0, "showSpecialDataType": 1}])");
  const auto first = Provider()->GetView(0, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(RowPart(first, 0)->IsVisible());
  EXPECT_EQ(RowPart(first, 1)->GetColor(), 4294951175u);
  EXPECT_FALSE(RowPart(first, 2)->IsVisible()) << "no version line";

  const auto second = Provider()->GetView(1, nullptr);
  EXPECT_FALSE(RowPart(second, 0)->IsVisible()) << "no icon";
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(RowPart(second, 1))->GetLangIdText(), "v.plain");
  EXPECT_EQ(VersionText(second), "Version 3.59.2");
  EXPECT_TRUE(RowPart(second, 2)->IsTouchable());
  EXPECT_EQ(RowPart(second, 2)->GetName(), "sideMenuItemAction");
  EXPECT_EQ(Json(RowPart(second, 2)->GetTag()), R"({"actionId":7})");

  const auto third = Provider()->GetView(2, nullptr);
  EXPECT_EQ(VersionText(third), "Version 3.59.2") << "the version wins over the last login";
  EXPECT_FALSE(RowPart(third, 2)->IsTouchable());
  EXPECT_EQ(RowPart(third, 2)->GetName(), "");
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(RowPart(third, 1))->GetText(), "");

  // The open menu posts a clickable line's action from its own object.
  ASSERT_TRUE(m_menu->Show(true));
  m_juggler.AdvanceTime(400);
  ASSERT_TRUE(m_menu->IsShown());
  PostedIds();
  EXPECT_EQ(m_menu->OnMessage(RowPart(second, 2), 514, CTndVariant()), 0);
  EXPECT_EQ(m_menu->OnMessage(RowPart(third, 2), 514, CTndVariant()), -1);
  EXPECT_EQ(m_menu->OnMessage(RowPart(second, 1), 514, CTndVariant()), -1);
  EXPECT_THAT(PostedIds(), ElementsAre(7u));
}

TEST_F(TalmirLobbySlideMenuTest, TheLastLoginLineIsShownInTheUsersZone) {
  // 23:30 UTC on 30 March 2024, in a zone an hour ahead all year.
  platform::clock::UseWallSourceForTests([] { return int64_t{1711841400}; });
  CZoneSettings zoneSettings;
  tndpokerlib::TndResetUserTimeZone();
  tndpokerlib::TndSetUserTimeZoneSettingsSource([&zoneSettings] { return &zoneSettings; });
  ASSERT_TRUE(tndpokerlib::TndSetUserTimeZone("Africa/Lagos"));
  MakeMenu(R"([{"text": "last", "showSpecialDataType": 1}, {"text": "none", "showSpecialDataType": 2}])");
  SetSession(R"({"jurisdiction": "fr", "tokendata": {"lastlogin": 1711841400}})");
  const auto row = Provider()->GetView(0, nullptr);
  EXPECT_EQ(VersionText(row), "31-03-2024\n00:30\xC2\xA0WAT");
  EXPECT_TRUE(RowPart(row, 2)->IsVisible());
  EXPECT_FALSE(RowPart(Provider()->GetView(1, nullptr), 2)->IsVisible());
  SetSession(R"({"jurisdiction": "fr"})");
  EXPECT_FALSE(RowPart(Provider()->GetView(0, nullptr), 2)->IsVisible()) << "without a last login";
  EXPECT_EQ(CTalmirLobbySlideMenuDataProvider::FormatLastLogin(1800, -120, "X"), "01-01-1970\n00:00\xC2\xA0X");
  tndpokerlib::TndSetUserTimeZoneSettingsSource(nullptr);
  tndpokerlib::TndResetUserTimeZone();
  platform::clock::UseSystemWallSource();
}

TEST_F(TalmirLobbySlideMenuTest, TheHighlightFollowsTheUnreadMessages) {
  struct SCase {
    const char* what;
    uint32_t id;
    const char* payload;
    bool highlighted;
  };
  const SCase cases[] = {
      {"three unread", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": 3})", true},
      {"a payload without the count changes nothing", 109011, R"({"unread": 0})", true},
      {"a payload that is no record changes nothing", 109011, "0", true},
      {"none unread, as text", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": "0"})", false},
      {"five unread, as text", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": "5"})", true},
      {"the button was clicked", 208294, "null", false},
      {"two unread", tndpokerlib::VRM_TNDPOKERLIB_UNREAD_MESSAGES_COUNT, R"({"unreadMessages": 2})", true},
      {"the connection went", 108992, "2", false},
  };
  MakeMenu(R"([{"text": "mail", "highlightIndicatorVisibilityType": 1}, {"text": "other"}])");
  for (const SCase& row : cases) {
    EXPECT_EQ(m_menu->OnMessage(nullptr, row.id, jsontest::ParseJson(row.payload)), -1) << row.what;
    EXPECT_EQ(m_menu->HasUnreadMessages(), row.highlighted) << row.what;
    EXPECT_EQ(RowPart(Provider()->GetView(0, nullptr), 3)->IsVisible(), row.highlighted) << row.what;
    EXPECT_FALSE(RowPart(Provider()->GetView(1, nullptr), 3)->IsVisible()) << row.what;
  }
}

}  // namespace
}  // namespace lobbytest
