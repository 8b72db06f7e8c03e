#include "app/settings/settings_tabbed_view_page_lang_time_zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/server_clock.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "platform/clock.h"
#include "tests/app/settings/settings_page_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/net/user_time_zone.h"

namespace {

using LangTimeZone = CSettingsTabbedViewPageLangTimeZone;
using tndpokerlib::testing::ParseJson;

// 15 January and 15 July 2026, 12:00 UTC.
constexpr uint64_t kWinter = 1768478400;
constexpr uint64_t kSummer = 1784116800;

std::string ListRow() {
  return "{ type: \"framelayout\", layout_width: 300, layout_height: 30, tag: { patternCheck: \"0\", patternLabel:"
         " \"1\" }, children: [{ type: \"quad\", color: 0xFF43A047, layout_width: 12, layout_height: 12,"
         " layout_gravity: \"left|center_vertical\" }, { type: \"text\", font: \"mono\", font_size: 12, layout_width:"
         " 260, layout_height: 20, layout_gravity: \"left|center_vertical\", layout_marginLeft: 20, tag: {"
         " color_selected: 0xFFFFFFFF, color_normal: 0xFF999999 } }] }";
}

std::string LangTimeZoneDefinitions() {
  const std::string root =
      "{ type: \"framelayout\", name: \"langPageRoot\", layout_width: \"match_parent\", layout_height:"
      " \"match_parent\", children: [{ type: \"listview\", name: \"settingsPopupLangTimeZonePageLangListView\","
      " orientation: \"vertical\", layout_width: 300, layout_height: 400, layout_gravity: \"left|top\" },"
      " { type: \"listview\", name: \"settingsPopupLangTimeZonePageTimeZoneListView\", orientation: \"vertical\","
      " layout_width: 300, layout_height: 400, layout_gravity: \"left|top\", layout_marginLeft: 320 }] }";
  return "{ langPageLandscape: " + root + ", langPagePortrait: " + root +
         ", settingsPopupLanguageListItemObjLandscape: " + ListRow() +
         ", settingsPopupLanguageListEmptyBottomItemLandscape: { type: \"framelayout\", layout_width: 300,"
         " layout_height: 30 }, settingsPopupTimeZoneListItemObjLandscape: " +
         ListRow() +
         R"(, settingsPopupAvailableLanguagesList: [["English", "en_US"], ["Dansk", "da_DK"], ["Svenska", "sv_SE"],
              ["Sneaky", "../../etc"], "broken", ["Short"]],
            settingsPopupAvailableLanguagesByJurisdiction: { DK: { includes: ["da_DK", "en_US", "../../etc"] },
              SE: { excludes: ["da_DK"] }, FR: { includes: ["en_US"], excludes: ["en_US"] }, NL: { includes: "en_US" } },
            settingsPopupAvailableTimeZonesList: [["Copenhagen", "Europe/Copenhagen"], ["Kolkata", "Asia/Kolkata"],
              ["St John's", "America/St_Johns"], ["Nowhere", "Mars/Olympus"], ["Climber", "../../../etc/passwd"]],
            settingsPopupAvailableTimeZonesByJurisdiction: { SE: { excludes: ["Asia/Kolkata"] } } })";
}

class CSettingsLangTimeZonePageTest : public settingstest::CSettingsPageTest {
 protected:
  void SetUp() override {
    settingstest::CSettingsPageTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterListViewCreators(Creator());
    tndpokerlib::TndResetUserTimeZone();
  }
  void TearDown() override {
    m_page.reset();
    TndSetServerClockOffset(0);
    tndpokerlib::TndResetUserTimeZone();
    settingstest::CSettingsPageTest::TearDown();
  }
  void Login(const char* jurisdiction) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED,
                       ParseJson(std::string(R"({"xmpp": {"username": "p1", "password": "t"}, "jurisdiction": ")") +
                                 jurisdiction + R"(", "tokendata": {"jurisdiction": ")" + jurisdiction + R"("}})"));
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TOKEN_DATA_UPDATED, CTndVariant());
  }
  LangTimeZone& ShowPage() {
    m_pages->RemoveChildren(0, -1);
    m_page = std::make_shared<LangTimeZone>(User(), Local());
    CTndVariant creation;
    creation.SetKey("pageContainerDefPrefix", "langPage");
    m_page->SetCreationData(creation);
    EXPECT_TRUE(m_page->Create(m_pages, m_definitions));
    EXPECT_TRUE(m_page->Show(true));
    m_stage->RequestStageLayout();
    Frame();
    return *m_page;
  }
  static std::string Labels(const std::vector<SLabelledListRow>& rows) {
    std::string joined;
    for (const SLabelledListRow& row : rows) joined += (joined.empty() ? "" : "|") + std::string(row.label.c_str());
    return joined;
  }
  libvint::CListView* List(const char* name) {
    return dynamic_cast<libvint::CListView*>(m_stage->FindObjectByName(name));
  }
  libvint::CListView* Languages() { return List("settingsPopupLangTimeZonePageLangListView"); }
  libvint::CListView* Zones() { return List("settingsPopupLangTimeZonePageTimeZoneListView"); }
  // A click on a row as its list reports it.
  int32_t ClickRow(libvint::CListView* list, int32_t row) {
    CTndVariant data;
    data.SetKey("selection", row);
    return m_page->OnMessage(list, libvint::CListView::kMessageSelectedItemClicked, data);
  }
  TTndString<char> Stored(const char* key) {
    CTndVariant value;
    return User()->GetValue(key, value) ? value.ToString() : TTndString<char>("(none)");
  }

  std::shared_ptr<LangTimeZone> m_page;
  CTndVariant m_definitions = widgettest::Def(LangTimeZoneDefinitions());
};

struct SZoneCase {
  const char* zone;
  uint64_t instant;
  const char* label;
};

// Zone labels from the system's TZif files, daylight saving included.
TEST_F(CSettingsLangTimeZonePageTest, ZonesAreLabelledByTheirOffsetAtTheInstant) {
  const SZoneCase cases[] = {
      {"Europe/Copenhagen", kWinter, "(UTC+01:00) x"}, {"Europe/Copenhagen", kSummer, "(UTC+02:00) x"},
      {"Asia/Kolkata", kWinter, "(UTC+05:30) x"},      {"America/St_Johns", kWinter, "(UTC-03:30) x"},
      {"America/St_Johns", kSummer, "(UTC-02:30) x"},  {"UTC", kWinter, "(UTC+00:00) x"},
      {"Mars/Olympus", kWinter, "(UTC+00:00) x"},      {"../../../etc/passwd", kWinter, "(UTC+00:00) x"},
  };
  for (const SZoneCase& c : cases) {
    EXPECT_EQ(std::string(LangTimeZone::TimeZoneLabel(c.zone, "x", c.instant).c_str()), c.label)
        << c.zone << " " << c.instant;
  }
}

struct SJurisdictionCase {
  const char* jurisdiction;
  const char* languages;
  const char* zones;
};

// The lists of a login's jurisdiction, at a fixed winter server time, the
// stored language marked where it is listed.
TEST_F(CSettingsLangTimeZonePageTest, ListsFollowTheJurisdictionsIncludesAndExcludes) {
  TndSetServerClockOffset(static_cast<int32_t>(static_cast<int64_t>(kWinter) - platform::clock::WallUnixSeconds()));
  User()->SetValue("language", CTndVariant("da_DK"));
  const SJurisdictionCase cases[] = {
      {"DK", "English|Dansk|Sneaky",
       "(UTC+01:00) Copenhagen|(UTC+05:30) Kolkata|(UTC-03:30) St John's|(UTC+00:00)"
       " Nowhere|(UTC+00:00) Climber"},
      {"SE", "English|Svenska|Sneaky",
       "(UTC+01:00) Copenhagen|(UTC-03:30) St John's|(UTC+00:00) Nowhere|(UTC+00:00)"
       " Climber"},
      {"FR", "English", nullptr},
      {"NL", "English|Dansk|Svenska|Sneaky", nullptr},
      {"XX", "English|Dansk|Svenska|Sneaky", nullptr},
  };
  for (const SJurisdictionCase& c : cases) {
    Login(c.jurisdiction);
    ShowPage();
    EXPECT_EQ(Labels(m_page->GetLanguageRows()), c.languages) << c.jurisdiction;
    if (c.zones != nullptr) {
      EXPECT_EQ(Labels(m_page->GetTimeZoneRows()), c.zones) << c.jurisdiction;
    }
    const std::string rows = c.languages;
    const int32_t marked = rows.find("Dansk") == std::string::npos ? -1 : (rows.rfind("English", 0) == 0 ? 1 : 0);
    EXPECT_EQ(m_page->GetLanguageProvider()->GetSelectedRow(), marked) << c.jurisdiction;
    EXPECT_EQ(m_page->GetTimeZoneProvider()->GetSelectedRow(), -1) << "no zone stored: the list is built, none marked";
    EXPECT_EQ(Languages()->GetCount(), static_cast<int32_t>(m_page->GetLanguageRows().size()) + 1) << "and the filler";
    m_page->Show(false);
  }
}

// Picks: a language stores its code, a zone its name, offset and
// abbreviation in one change; the marked row, the filler row, a code that
// names no file and a zone the database does not know store nothing.
TEST_F(CSettingsLangTimeZonePageTest, APickStoresTheLanguageOrTheZoneInOneChange) {
  TndSetServerClockOffset(static_cast<int32_t>(static_cast<int64_t>(kWinter) - platform::clock::WallUnixSeconds()));
  Login("DK");
  ShowPage();
  Deliver(*m_page);
  EXPECT_EQ(ClickRow(Languages(), 1), 0);
  EXPECT_EQ(Stored("language"), "da_DK");
  Deliver(*m_page);
  EXPECT_EQ(m_page->GetLanguageProvider()->GetSelectedRow(), 1);
  size_t before = m_harness.poster.Posted().size();
  for (const int32_t row : {1, 3, 4, -1}) EXPECT_EQ(ClickRow(Languages(), row), 0) << row;
  EXPECT_EQ(Stored("language"), "da_DK") << "the marked row, the sneaky code, the filler and no row";
  EXPECT_TRUE(SettingsPostsSince(before).empty());

  before = m_harness.poster.Posted().size();
  EXPECT_EQ(ClickRow(Zones(), 1), 0);
  const auto posted = m_harness.poster.Posted();
  std::vector<CTndVariant> changes;
  for (size_t i = before; i < posted.size(); ++i) {
    if (posted[i].id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) changes.push_back(posted[i].data);
  }
  ASSERT_EQ(changes.size(), 1u) << "one change";
  EXPECT_EQ(changes[0].Count(), 3u);
  EXPECT_EQ(Stored("timeZone"), "Asia/Kolkata");
  EXPECT_EQ(Stored("timeZoneOffset"), "330");
  EXPECT_EQ(Stored("timeZoneAbbreviation"), "IST");

  before = m_harness.poster.Posted().size();
  EXPECT_EQ(ClickRow(Zones(), 3), 0);
  EXPECT_EQ(m_page->GetTimeZoneProvider()->GetSelectedRow(), 3) << "marked";
  EXPECT_TRUE(SettingsPostsSince(before).empty()) << "an unknown zone is not stored";
  EXPECT_EQ(Stored("timeZone"), "Asia/Kolkata");

  // A new page of the same popup session shows the stored choices marked.
  m_page->Show(false);
  ShowPage();
  Deliver(*m_page);
  EXPECT_EQ(m_page->GetLanguageProvider()->GetSelectedRow(), 1);
  EXPECT_EQ(m_page->GetTimeZoneProvider()->GetSelectedRow(), 1);
}

// Before login there is no jurisdiction: the lists stay empty.
TEST_F(CSettingsLangTimeZonePageTest, WithoutALoginTheListsStayEmpty) {
  ShowPage();
  EXPECT_TRUE(m_page->GetLanguageRows().empty());
  EXPECT_TRUE(m_page->GetTimeZoneRows().empty());
}

}  // namespace
