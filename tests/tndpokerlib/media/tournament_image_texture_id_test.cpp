#include <gtest/gtest.h>

#include <string>

#include "tndpokerlib/media/tournament_image_texture_id.h"

namespace {

using tndpokerlib::TndTournamentImageTextureId;

TEST(TournamentImageTextureId, RefusesEveryLinkButHttpsAndLoopbackHttp) {
  struct SCase {
    const char* link;
    bool accepted;
  };
  const SCase cases[] = {
      {"https://cdn.example/mtt/banner.png", true},
      {"http://127.0.0.1:8080/banner.png", true},
      {"http://localhost/banner.png", true},
      {"http://[::1]:9/banner.png", true},
      {"http://cdn.example/banner.png", false},
      {"http://127.0.0.1.evil.example/banner.png", false},
      {"http://user@127.0.0.1.evil.example/a.png", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"banner.png", false},
      {"", false},
  };
  for (const SCase& c : cases) EXPECT_EQ(!TndTournamentImageTextureId(c.link).empty(), c.accepted) << c.link;
}

TEST(TournamentImageTextureId, WholeLinkNamesTheTextureWithItsExtension) {
  const std::string a = TndTournamentImageTextureId("https://cdn.example/a/banner.png").c_str();
  const std::string b = TndTournamentImageTextureId("https://cdn.example/b/banner.png").c_str();
  EXPECT_NE(a, b) << "one file name at two links is two textures";
  EXPECT_EQ(a, TndTournamentImageTextureId("https://cdn.example/a/banner.png").c_str());
  // "mtt-img-" and 40 hex digits of SHA-1.
  EXPECT_EQ(a.rfind("mtt-img-", 0), 0u);
  EXPECT_EQ(a.size(), 8u + 40u + 4u);
  EXPECT_EQ(a.substr(a.size() - 4), ".png");
  struct SCase {
    const char* link;
    const char* extension;
  };
  const SCase cases[] = {
      {"https://cdn.example/a/b.jpg?v=2#top", ".jpg"},
      {"https://cdn.example/a.b/banner", ""},
      {"https://cdn.example/a/", ""},
      {"https://cdn.example/a/x.toolongext", ""},
      {"https://cdn.example/a/x.p%2e", ""},
  };
  for (const SCase& c : cases) {
    const std::string id = TndTournamentImageTextureId(c.link).c_str();
    EXPECT_EQ(id.substr(48), c.extension) << c.link;
  }
}

}  // namespace
