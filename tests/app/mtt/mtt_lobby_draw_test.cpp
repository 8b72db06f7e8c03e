#include <cstdlib>
#include <string>
#include <vector>

#include "libvint/display/display_object.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"

namespace mttlobbytest {
namespace {

// The lobby drawn by the software renderer, as the player sees it: pixels
// read where the layout put each icon, text and button.
class CMttLobbyDrawTest : public CMttLobbyTest {
 protected:
  void ShowDrawn(uint64_t id, const std::string& members) {
    Push(id, members);
    Open(id);
    Refresh();
    Lay();
    m_frame = Frame();
  }
  libvint::SRect BoundsOf(const std::string& suffix) const {
    libvint::SRect bounds{};
    if (libvint::CDisplayObject* object = Part(suffix)) object->GetBounds(nullptr, bounds);
    return bounds;
  }
  // Pixels of the object's rectangle within `tolerance` of the colour.
  int32_t Near(const std::string& suffix, uint8_t r, uint8_t g, uint8_t b, int32_t tolerance) const {
    const libvint::SRect area = BoundsOf(suffix);
    int32_t count = 0;
    for (int32_t y = std::max(0, area.top); y < std::min(m_frame.height, area.bottom); ++y) {
      for (int32_t x = std::max(0, area.left); x < std::min(m_frame.width, area.right); ++x) {
        const SPixel pixel = PixelAt(m_frame, x, y);
        count += std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
                         std::abs(pixel.b - b) <= tolerance
                     ? 1
                     : 0;
      }
    }
    return count;
  }
  int32_t Area(const std::string& suffix) const {
    const libvint::SRect area = BoundsOf(suffix);
    return (area.right - area.left) * (area.bottom - area.top);
  }

  platform::gpu::SRgbaImage m_frame;
};

TEST_F(CMttLobbyDrawTest, RunningBountyTournament) {
  ShowDrawn(5,
            "\"tournamentStatus\": \"RUNNING\", \"game\": \"Omaha\", \"type\": \"PL\", \"__tagBounty\": true, "
            "\"tournamentTags\": [\"turbo\"], \"buyIn\": 1100, \"rake\": 100, \"prizePool\": 50000, "
            "\"level\": 4, \"sb\": 100, \"bb\": 200, \"playersleft\": 40, \"count\": 60, \"time\": " +
                std::to_string(kNow - 600));
  Keep(m_frame, "mtt_lobby_running_bounty.png");
  // The Omaha mark's orange cards, the white turbo and bounty marks.
  EXPECT_GT(Near("ImageOmahaGameType", 243, 156, 18, 10), 40);
  EXPECT_EQ(Near("ImageTexasGameType", 46, 204, 113, 10), 0) << "no Hold'em mark under it";
  EXPECT_GT(Near("ImageStatusFeature1", 255, 255, 255, 30), 10) << "the turbo mark";
  EXPECT_GT(Near("ImageBountyOption", 255, 255, 255, 30), 10) << "the bounty mark";
  // The buy-in's gold digits and the tournament's name in near-white.
  EXPECT_GT(Near("TextBuyInValue", 0xF1, 0xC4, 0x0F, 40), 10);
  EXPECT_GT(Near("TextTourName", 0xEC, 0xF0, 0xF1, 40), 20);
  EXPECT_GT(Near("TextDataCurrentBlinds", 0xEC, 0xF0, 0xF1, 60), 5) << "a running tournament's blinds";
  // Neither registered nor registering after the start without late registration.
  EXPECT_FALSE(Shows("ButtonOpenTable"));
  EXPECT_TRUE(Shows("ButtonRegister"));
  EXPECT_FALSE(Enabled("ButtonRegister"));
}

TEST_F(CMttLobbyDrawTest, EndedTournament) {
  ShowDrawn(6, "\"tournamentStatus\": \"ENDED\", \"buyIn\": 500, \"tournamentEnded\": " + std::to_string(kNow - 60) +
                   ", \"time\": " + std::to_string(kNow - 7200) + ", \"registrationOpens\": " +
                   std::to_string(kNow - 9000) + ", \"registrationCloses\": " + std::to_string(kNow + 600));
  Keep(m_frame, "mtt_lobby_ended.png");
  EXPECT_GT(Near("ImageTexasGameType", 46, 204, 113, 10), 40) << "the Hold'em mark";
  EXPECT_EQ(Text("TextTimeStatusLabel"), "Ended");
  EXPECT_GT(Near("TextTimeStatusValue", 0xEC, 0xF0, 0xF1, 60), 10) << "the end's date is drawn";
  if (Shows("ButtonRegister")) {
    EXPECT_GT(Near("ButtonRegister", 0x18, 0x6A, 0x3B, 6), Area("ButtonRegister") / 2);
  }
  EXPECT_EQ(Text("PlayersHeaderColumnChipsText"), "Payout");
}

TEST_F(CMttLobbyDrawTest, OpenRegistrationDrawsTheGreenRegisterButton) {
  ShowDrawn(7, "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow - 60));
  EXPECT_TRUE(Enabled("ButtonRegister"));
  EXPECT_GT(Near("ButtonRegister", 0x18, 0x6A, 0x3B, 6), Area("ButtonRegister") / 2);
}

// Each action button in both looks: its own colour only while it acts on a
// click, the dull grey face and dimmed label while it does nothing.
TEST_F(CMttLobbyDrawTest, ActionButtonsLookDisabledExactlyWhenTheyAre) {
  struct SCase {
    const char* what;
    std::string members;
    std::string registration;  // "" not registered, else the getregistrations entry
    const char* button;
    bool enabled;
    uint8_t r, g, b;  // the button's live colour
  };
  const std::string open =
      "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow - 60);
  const std::string early = "\"time\": " + std::to_string(kNow + 30) + ", \"unregistrationCloses\": ";
  const std::vector<SCase> cases = {
      {"open registration", open, "", "ButtonRegister", true, 0x18, 0x6A, 0x3B},
      {"registration not yet open",
       "\"time\": " + std::to_string(kNow + 1800) + ", \"registrationOpens\": " + std::to_string(kNow + 60), "",
       "ButtonRegister", false, 0x18, 0x6A, 0x3B},
      {"unregistration open", early + std::to_string(kNow + 10), "\"i1\", -1", "ButtonUnregister", true, 0xA0, 0x2A,
       0x20},
      {"unregistration closed", early + std::to_string(kNow - 1), "\"i1\", -1", "ButtonUnregister", false, 0xA0, 0x2A,
       0x20},
      {"seated", "\"time\": " + std::to_string(kNow - 30), "\"i1\", -1", "ButtonOpenTable", true, 0x1E, 0x60, 0x92},
      {"eliminated", "\"time\": " + std::to_string(kNow - 30), "\"i1\", 4", "ButtonOpenTable", false, 0x1E, 0x60, 0x92},
  };
  uint64_t id = 20;
  for (const SCase& c : cases) {
    m_view->Show(false);
    ++id;
    Feed(R"({"tags": ["getregistrations"], "payLoad": [)" +
         (c.registration.empty() ? std::string() : "[" + std::to_string(id) + ", " + c.registration + "]") + "]}");
    ShowDrawn(id, c.members);
    ASSERT_TRUE(Shows(c.button)) << c.what;
    ASSERT_EQ(Enabled(c.button), c.enabled) << c.what;
    const int32_t live = Near(c.button, c.r, c.g, c.b, 6);
    const int32_t grey = Near(c.button, 74, 84, 94, 6);
    if (c.enabled) {
      EXPECT_GT(live, Area(c.button) / 2) << c.what;
      EXPECT_EQ(grey, 0) << c.what;
    } else {
      EXPECT_EQ(live, 0) << c.what << ": a button that does nothing shows none of its live colour";
      EXPECT_GT(grey, Area(c.button) / 2) << c.what;
    }
    // The label is drawn in both looks: bright while live, dimmed while disabled.
    EXPECT_EQ(Near(c.button, 0xEC, 0xF0, 0xF1, 30) > 0, c.enabled) << c.what;
    Keep(m_frame, std::string("mtt_lobby_") + c.button + (c.enabled ? "_enabled" : "_disabled") + ".png");
  }
}

}  // namespace
}  // namespace mttlobbytest
