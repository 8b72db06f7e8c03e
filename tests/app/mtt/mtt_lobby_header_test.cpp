#include <string>
#include <vector>

#include "libvint/display/image.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"

namespace mttlobbytest {
namespace {

class CMttLobbyHeaderTest : public CMttLobbyTest {
 protected:
  // The header of a tournament with these members, shown afresh.
  // A new tournament each time: the store merges the members of updates.
  void ShowWith(const std::string& members) {
    m_view->Show(false);
    Push(++m_id, members);
    Open(m_id);
  }
  std::string Frame(const std::string& suffix) const {
    auto* image = dynamic_cast<libvint::CImage*>(Part(suffix));
    if (image == nullptr || !image->IsVisible()) return "-";
    return image->GetTextureName().c_str();
  }

  uint64_t m_id = 76;
};

TEST_F(CMttLobbyHeaderTest, TagsPickTheQualifierFirstAndOneSpeedIconByPriority) {
  struct SCase {
    const char* tags;
    const char* first;
    const char* second;
  };
  const SCase cases[] = {
      {R"(["turbo", "satellite"])", "lobby/mttListQualifier", "lobby/mttListTurbo"},
      {R"(["hyper", "flip"])", "lobby/mttListFlip", "-"},
      {R"(["phase"])", "lobby/mttListPhase", "-"},
      {R"(["satellite"])", "lobby/mttListQualifier", "-"},
      {R"(["slow", "phase", "turbo"])", "lobby/mttListTurbo", "-"},
      {R"(["Turbo", "turbos", 3])", "-", "-"},
      {"[]", "-", "-"},
  };
  for (const SCase& c : cases) {
    ShowWith(std::string(R"("tournamentTags": )") + c.tags);
    EXPECT_EQ(Frame("ImageStatusFeature1"), c.first) << c.tags;
    EXPECT_EQ(Frame("ImageStatusFeature2"), c.second) << c.tags;
  }
}

TEST_F(CMttLobbyHeaderTest, GameTypeTextAndImageMatchOmahaExactly) {
  ShowWith(R"("game": "Omaha", "type": "NL")");
  EXPECT_EQ(Text("TextGameType"), "Omaha NL (ID 77)");
  EXPECT_TRUE(Shows("ImageOmahaGameType"));
  EXPECT_FALSE(Shows("ImageTexasGameType"));
  ShowWith(R"("game": "omaha")");
  EXPECT_EQ(Text("TextGameType"), "Hold'em (ID 78)");
  EXPECT_TRUE(Shows("ImageTexasGameType"));
  EXPECT_FALSE(Shows("ImageOmahaGameType"));
  EXPECT_EQ(Text("TextTourName"), "Sunday Special");
}

TEST_F(CMttLobbyHeaderTest, RebuyMarkerCountsOnlyNonEmptyParts) {
  struct SCase {
    const char* rules;
    const char* marker;  // "" hidden
  };
  const SCase cases[] = {
      {R"({"rebuys": {}, "addon": {"cost": 100}})", "A"},
      {R"({"rebuys": [1]})", "R"},
      {R"({"rebuys": {"cost": 100}, "addon": [2]})", "R/A"},
      {R"({"rebuys": [], "addon": {}})", ""},
  };
  for (const SCase& c : cases) {
    ShowWith(std::string(R"("rebuyRules": )") + c.rules);
    EXPECT_EQ(Shows("StatusIconsContainerRebuyAddon"), *c.marker != 0) << c.rules;
    if (*c.marker != 0) {
      EXPECT_EQ(Text("TextStatusIconsRebuyAddon"), c.marker) << c.rules;
    }
  }
}

TEST_F(CMttLobbyHeaderTest, DurationEstimateForms) {
  struct SCase {
    const char* value;
    const char* text;  // "" hidden
  };
  const SCase cases[] = {
      {"7200", "2h"}, {"14400", "4-5h"}, {"5400", "1h 30m"}, {"\"3600\"", "1h"}, {"0", ""}, {"-60", ""}, {"{}", ""},
  };
  for (const SCase& c : cases) {
    ShowWith(std::string(R"("durationEstimateSeconds": )") + c.value);
    EXPECT_EQ(Shows("StatusIconsEstimation"), *c.text != 0) << c.value;
    if (*c.text != 0) {
      EXPECT_EQ(Text("TextStatusIconsEstimation"), c.text) << c.value;
    }
  }
}

TEST_F(CMttLobbyHeaderTest, ExtraLinksReadAsRecordOrJsonTextForThisBrandOnly) {
  struct SCase {
    const char* links;
    bool twitch;
    bool promo;
    bool readMore;
  };
  const SCase cases[] = {
      {R"({"twitch": {"morvikfr": "twitchLink"}})", true, false, false},
      {R"({"twitch": "{\"morvikfr\": \"twitchLink\"}", "readMore": {"morvikfr": "https://example.org/rules"}})", true,
       false, true},
      {R"({"promo": {"otherbrand": "promoLink"}})", false, false, false},
      {R"({"promo": "not json", "readMore": {"morvikfr": ""}})", false, false, false},
      {R"({"promo": {"morvikfr": "promoLink"}})", false, true, false},
  };
  for (const SCase& c : cases) {
    ShowWith(std::string(R"("extraLinks": )") + c.links);
    EXPECT_EQ(Shows("ImageTwitchOption"), c.twitch) << c.links;
    EXPECT_EQ(Part("ImageTwitchOption")->IsTouchable(), c.twitch) << c.links;
    EXPECT_EQ(Shows("ImagePromoOption"), c.promo) << c.links;
    EXPECT_EQ(Shows("ReadMoreLinkLayout"), c.readMore) << c.links;
    // On the desktop the icons' container never takes the touch itself.
    EXPECT_FALSE(Part("StatusIconsContainer")->IsTouchable()) << c.links;
  }
}

TEST_F(CMttLobbyHeaderTest, BountyIconsAndOwnWindowHideTheLobbyOnlyParts) {
  ShowWith(R"("__tagBounty": true, "mysteryProgressive": true)");
  EXPECT_TRUE(Shows("ImageBountyJPPKOOption"));
  EXPECT_FALSE(Shows("ImageBountyOption"));
  EXPECT_TRUE(Shows("ContainerVisitedToursView"));
  // No detached-lobby service: no button to open a window of its own.
  EXPECT_FALSE(Shows("ButtonOpenInNewWindow"));
  ShowWith(R"("__tagBounty": true)");
  EXPECT_TRUE(Shows("ImageBountyOption"));
  m_view->Show(false);
  m_view->SetOwnWindowMode(true);
  Open(77);
  EXPECT_FALSE(Shows("ContainerVisitedToursView"));
}

TEST_F(CMttLobbyHeaderTest, MissingNameAndDescriptionKeepTheTextsUntilAnotherTournament) {
  Push(77, R"("description": "Weekly")");
  Push(78, "");
  Feed(R"({"tags": ["trnupdate"], "payLoad": {"trid": 79, "game": "Omaha"}})");
  Open(77);
  EXPECT_EQ(Text("TextTourDescription"), "Weekly");
  m_view->SetTournamentId(79);
  EXPECT_EQ(Text("TextTourName"), "") << "a switch clears the fields first";
  EXPECT_EQ(Text("TextTourDescription"), "");
}

}  // namespace
}  // namespace mttlobbytest
