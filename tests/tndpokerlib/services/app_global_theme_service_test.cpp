#include "tndpokerlib/services/app_global_theme_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "libvint/media/assets_manager.h"
#include "platform/folders.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/services/cached_assets_engine_fixture.h"
#include "tests/tndpokerlib/services/client_services_fixture.h"
#include "tests/support/temp_dir.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(TND_TEST_DATA_DIR) + "/services/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The theme service over the configuration of tests/data/services: the
// themes in the application configuration, their service definitions in
// the services configuration.
class ThemeHarness {
 public:
  explicit ThemeHarness(testing::CClientServicesHarness& harness) : m_harness(harness) {
    void* table = nullptr;
    EXPECT_TRUE(harness.Store().QueryTable(kAppConfigTableGuid, &table));
    EXPECT_TRUE(static_cast<ITndCommonDBAppConfigTable*>(table)->Update(ReadData("theme_configuration.json").c_str()));
    service = std::make_shared<CTndAppGlobalThemeService>(harness.Context());
    EXPECT_TRUE(service->Init(testing::ParseJson(ReadData("theme_services.json"))));
  }
  ~ThemeHarness() { service->Shutdown(); }

  // "changed:<id>", "ended:<id>" and "loaded:<id>" in the order posted since the last call.
  std::vector<std::string> Announcements() {
    std::vector<std::string> seen;
    const std::vector<testing::SPosted> posted = m_harness.Data().poster.Posted();
    for (size_t i = m_seen; i < posted.size(); ++i) {
      const char* kind = posted[i].id == VRM_TNDPOKERLIB_GLOBAL_THEME_CHANGED         ? "changed:"
                         : posted[i].id == VRM_TNDPOKERLIB_GLOBAL_THEME_ENDED         ? "ended:"
                         : posted[i].id == VRM_TNDPOKERLIB_GLOBAL_THEME_ASSETS_LOADED ? "loaded:"
                                                                                      : nullptr;
      if (kind != nullptr) seen.push_back(kind + std::string(posted[i].data.ToString().c_str()));
    }
    m_seen = posted.size();
    return seen;
  }

  std::string Active() {
    TTndString<char> id;
    return service->GetActiveThemeId(id) ? id.c_str() : "<none>";
  }

  std::shared_ptr<CTndAppGlobalThemeService> service;

 private:
  testing::CClientServicesHarness& m_harness;
  size_t m_seen = 0;
};

// The windows on the fake clock: autumn 100-200 and winter 150-300, both
// inclusive; "blank" (start = end) is dropped. Without a window no loader
// runs, so only the choice and the timer are seen here.
TEST(AppGlobalThemeServiceTest, ThemesFollowTheirWindowsWithOneTimerAndEndOnceAtTheInclusiveEnd) {
  testing::CClientServicesHarness harness;
  harness.now = 160;
  ThemeHarness themes(harness);
  ASSERT_TRUE(themes.service->Start());
  EXPECT_EQ(themes.Active(), "autumn") << "the first current theme in id order";
  EXPECT_EQ(themes.Announcements(), std::vector<std::string>{"changed:autumn"});
  harness.Pass(200 - 160);
  EXPECT_EQ(themes.Active(), "autumn") << "the end is inside the window";
  EXPECT_TRUE(themes.Announcements().empty());
  harness.Pass(1);
  EXPECT_EQ(themes.Active(), "winter");
  EXPECT_EQ(themes.Announcements(), (std::vector<std::string>{"ended:autumn", "changed:winter"}));
  harness.Pass(300 - 201);
  EXPECT_TRUE(themes.Announcements().empty());
  harness.Pass(1);
  EXPECT_EQ(themes.Announcements(), std::vector<std::string>{"ended:winter"});
  EXPECT_EQ(themes.Active(), "<none>");
  EXPECT_FALSE(themes.service->Stop()) << "nothing to come: the service stopped itself";
  harness.Pass(1000);
  EXPECT_TRUE(themes.Announcements().empty());
}

TEST(AppGlobalThemeServiceTest, StartChoosesByTheServerClock) {
  struct SCase {
    int64_t now;
    bool started;
    const char* active;
  } cases[] = {{50, true, "<none>"},
               {100, true, "autumn"},
               {250, true, "winter"},
               {301, false, "<none>"},
               {500, false, "<none>"}};
  for (const SCase& each : cases) {
    testing::CClientServicesHarness harness;
    harness.now = each.now;
    ThemeHarness themes(harness);
    EXPECT_EQ(themes.service->Start(), each.started) << each.now;
    EXPECT_EQ(themes.Active(), each.active) << each.now;
    if (each.now == 50) {
      harness.Pass(50);
      EXPECT_EQ(themes.Active(), "autumn") << "the timer waited for the first window";
    }
  }
}

TEST(AppGlobalThemeServiceTest, PropertiesComeFromTheEntryThenTheServiceDefinition) {
  testing::CClientServicesHarness harness;
  harness.now = 120;
  ThemeHarness themes(harness);
  CTndVariant* value = nullptr;
  EXPECT_FALSE(themes.service->GetThemeProperty("shared", &value)) << "not started";
  ASSERT_TRUE(themes.service->Start());
  ASSERT_TRUE(themes.service->GetThemeProperty("shared", &value));
  EXPECT_EQ(std::string(value->ToString().c_str()), "entry");
  ASSERT_TRUE(themes.service->GetThemeProperty("tridoraData", &value));
  EXPECT_EQ(testing::ToJson(*value), R"({"frame":"autumn/frame"})");
  ASSERT_TRUE(themes.service->GetThemePropertyAt(290, "lobbyBackdrop", &value));
  EXPECT_EQ(std::string(value->ToString().c_str()), "theme/winter/backdrop");
  EXPECT_FALSE(themes.service->GetThemePropertyById("spring", "shared", &value));
  EXPECT_FALSE(themes.service->GetThemePropertyById("", "shared", &value));
  TTndString<char> id;
  EXPECT_TRUE(themes.service->GetThemeIdAt(160, id));
  EXPECT_EQ(std::string(id.c_str()), "autumn");
  EXPECT_FALSE(themes.service->GetThemeIdAt(400, id));
  EXPECT_FALSE(themes.service->GetThemeIdAt(500, id)) << "the entry with start = end was dropped";
}

// The country of the login reply excludes autumn; winter's exclusion lists
// hold a number (read as an empty text) and another jurisdiction.
TEST(AppGlobalThemeServiceTest, TheLoginRepliesCountryExcludesATheme) {
  testing::CClientServicesHarness harness;
  CTndVariant reply = ReadNetTestJson("login_reply.json");
  reply.SetKey("country", "DE");
  harness.Store().OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
  harness.now = 160;
  ThemeHarness themes(harness);
  ASSERT_TRUE(themes.service->Start());
  EXPECT_EQ(themes.Active(), "winter");
}

// With the engine: winter's PNG textures load through the cached-assets
// loader into "appThemeGroup-winter", stay across a logout within the
// window, and are removed at its end.
class AppGlobalThemeAssetsTest : public testing::CCachedAssetsEngineTest {};

TEST_F(AppGlobalThemeAssetsTest, TheActiveThemesTexturesLoadIntoItsGroupOnceAndLeaveAtItsEnd) {
  testing::CClientServicesHarness& harness = m_harness;
  libvint::IWindow* main = Manager()->GetMainWindow();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->CreateStage(), nullptr);
  ASSERT_NE(main->GetFirstStage(), nullptr);
  harness.mainWindow = main;
  harness.now = 250;
  ThemeHarness themes(harness);
  main->AddMessageCallback(themes.service);
  ASSERT_TRUE(themes.service->Start());
  EXPECT_EQ(themes.service->TargetStage(), main->GetFirstStage());
  std::vector<std::string> seen;
  ASSERT_TRUE(PassUntil([&] {
    for (const std::string& each : themes.Announcements()) seen.push_back(each);
    return seen.size() >= 2;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"changed:winter", "loaded:winter"}));
  EXPECT_NE(Assets()->GetTexture("theme/winter/badge"), nullptr);
  EXPECT_TRUE(Assets()->HasGroupResources("appThemeGroup-winter"));

  // A logout and a login within the window load nothing again.
  ASSERT_TRUE(themes.service->Stop());
  ASSERT_TRUE(themes.service->Start());
  for (int i = 0; i < 20; ++i) Pass();
  EXPECT_EQ(themes.Announcements(), std::vector<std::string>{"changed:winter"}) << "no load, no second 109039";
  EXPECT_TRUE(Assets()->HasGroupResources("appThemeGroup-winter"));

  harness.Pass(301 - 250);
  EXPECT_EQ(themes.Announcements(), std::vector<std::string>{"ended:winter"});
  ASSERT_TRUE(PassUntil([&] { return !Assets()->HasGroupResources("appThemeGroup-winter"); }));
  main->RemoveMessageCallback(themes.service);
}

}  // namespace
}  // namespace tndpokerlib
