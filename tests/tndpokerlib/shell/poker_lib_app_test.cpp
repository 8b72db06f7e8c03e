#include "tndpokerlib/shell/poker_lib_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tndpokerlib::CTndPokerLibApp;

class CVersionedApp : public CTndPokerLibApp {
 public:
  bool Initialize() override { return true; }
  void GetVersion(TTndString<char>& out) override { out = "3.59.2"; }
};

TEST(PokerLibAppTest, LaunchParametersBrandAndClientId) {
  struct SCase {
    const char* name;
    const char* commandLine;
    const char* ticket;
    const char* brand;
    const char* page;
  };
  const SCase cases[] = {
      {"nothing", "/opt/MorvikPoker", "", "morvikfr", ""},
      {"one pair", "/opt/MorvikPoker ticket=T1", "T1", "morvikfr", ""},
      {"pairs by blanks and ampersands", "MorvikPoker  ticket=T2&targetLobbyPage=cash\ttargetLobbySubPage=nl", "T2",
       "morvikfr", "cash"},
      {"a brand overrides the entry's", "MorvikPoker brand=zorvel&ticket=T3", "T3", "zorvel", ""},
      {"an empty brand does not", "MorvikPoker brand=", "", "morvikfr", ""},
      {"the value keeps its '='", "MorvikPoker ticket=YWJj==", "YWJj==", "morvikfr", ""},
      {"the later pair wins", "MorvikPoker ticket=A ticket=B", "B", "morvikfr", ""},
      {"no name", "MorvikPoker =x", "", "morvikfr", ""},
  };
  for (const SCase& c : cases) {
    CVersionedApp app;
    app.SetBrandCode("morvikfr");
    app.SetLaunchParameters(c.commandLine);
    EXPECT_EQ(app.GetLaunchParameter("ticket"), c.ticket) << c.name;
    EXPECT_EQ(app.GetBrandCode(), c.brand) << c.name;
    EXPECT_EQ(app.GetLaunchParameter("targetLobbyPage"), c.page) << c.name;
    EXPECT_EQ(app.GetStartParameters().GetType(), CTndVariant::TYPE_MAP) << c.name;
  }

  struct SClientIdCase {
    const char* prefix;
    const char* expected;
  };
  for (const SClientIdCase& c :
       {SClientIdCase{"", "zuzoredeve_desktop-linux_3.59.2"}, SClientIdCase{"morvik", "morvik_desktop-linux_3.59.2"}}) {
    CVersionedApp app;
    EXPECT_EQ(app.GetClientId(c.prefix), c.expected);
    EXPECT_EQ(app.GetClientId("other"), c.expected) << "computed once and kept";
  }
}

TEST(PokerLibAppTest, DefaultsAndDefines) {
  CVersionedApp app;
  EXPECT_EQ(app.GetLanguage(), "fr_FR");
  EXPECT_EQ(app.GetAppMode(), 0);
  EXPECT_EQ(app.GetLogSink(), nullptr);
  EXPECT_EQ(CTndPokerLibApp::GetPokerLibApp(), &app);
  app.SetLanguage("en_US");
  EXPECT_EQ(app.GetLanguageCode(), "en_US");
  app.AddDefine("BRAND_USES_QUORVEL");
  EXPECT_TRUE(app.GetDefines().HasKey("BRAND_USES_QUORVEL"));
}

TEST(PokerLibAppTest, TheLoggableCommandLineHidesEveryCredentialWhereverItsPairStands) {
  struct SCase {
    const char* commandLine;
    const char* masked;
  };
  const SCase cases[] = {
      {"MorvikPoker ticket=SECRET1", "MorvikPoker ticket=***"},
      {"MorvikPoker a=1&ticket=SECRET2&b=2", "MorvikPoker a=1&ticket=***&b=2"},
      {"ticket=SECRET3 ticket=SECRET4", "ticket=*** ticket=***"},
      {"MorvikPoker myticket=visible", "MorvikPoker myticket=visible"},
      {"MorvikPoker", "MorvikPoker"},
      // A link as the desktop entry passes it, and its encoded form.
      {"MorvikPoker zuzoredeve://login?ticket=SECRET5", "MorvikPoker zuzoredeve://login?ticket=***"},
      {"MorvikPoker zuzoredeve:?view=cash&tgt=SECRET6#top", "MorvikPoker zuzoredeve:?view=cash&tgt=***#top"},
      {"MorvikPoker zuzoredeve%3A%3Fticket%3DSECRET7%26view%3Dmtt",
       "MorvikPoker zuzoredeve%3A%3Fticket%3D***%26view%3Dmtt"},
      {"MorvikPoker link=\"x?sessionToken=SECRET8\" TICKET=SECRET9",
       "MorvikPoker link=\"x?sessionToken=***\" TICKET=***"},
      {"MorvikPoker password=SECRET10;next=1", "MorvikPoker password=***;next=1"},
      {"MorvikPoker ticket=", "MorvikPoker ticket=***"},
  };
  for (const SCase& c : cases) EXPECT_EQ(CTndPokerLibApp::MaskCommandLine(c.commandLine), c.masked);
}

}  // namespace
