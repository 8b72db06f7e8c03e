#include <string>

#include "libvint/display/image.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tndpokerlib/media/tournament_image_texture_id.h"

namespace mttlobbytest {
namespace {

// Two tournaments whose images have the same file name at two links.
constexpr const char* kImageA = "http://127.0.0.1:9/a/banner.png";
constexpr const char* kImageB = "http://127.0.0.1:9/b/banner.png";

class CMttLobbyImageTest : public CMttLobbyTest {
 protected:
  // A picture of the asset set in the assets manager under the texture id of
  // the link, as a finished load leaves it: one the definitions did not load,
  // so that no other id shares its texture.
  void LoadAs(const char* link, const char* file) {
    PostedMessages();
    int64_t request = 0;
    // The view's own loader may hold the manager's one request for a moment.
    ASSERT_TRUE(tndpokerlib::testing::WaitUntil(
        [&] { return m_assets->BeginRequest(request) == libvint::CAssetsManager::kRequestOpened; }));
    CTndVariant record;
    record.SetKey("id", tndpokerlib::TndTournamentImageTextureId(link));
    record.SetKey("file", AssetFile(file).c_str());
    ASSERT_TRUE(m_assets->QueueAssetRecord(request, libvint::EAssetKind::kTexture, record));
    ASSERT_TRUE(m_assets->StartLoading());
    // The view's own loader may post meanwhile: wait for this request's end.
    for (size_t count = m_baseline + 1;; ++count) {
      const auto messages = Window(0).WaitFor(count);
      ASSERT_GE(messages.size(), count);
      if (messages[count - 1].id != libvint::VRM_LIBVINT_ASSETS_LOADED) continue;
      m_baseline = count;
      return;
    }
  }
  const libvint::ITexture* Held(const char* link) const {
    return m_assets->GetTexture(tndpokerlib::TndTournamentImageTextureId(link)).get();
  }
  const libvint::ITexture* Shown() const {
    auto* image = dynamic_cast<libvint::CImage*>(Part("ImageTournamentSpecific"));
    return image != nullptr && image->IsVisible() ? image->GetTexture().get() : nullptr;
  }
};

TEST_F(CMttLobbyImageTest, OneFileNameAtTwoLinksIsTwoImagesEachReleasedWhenItsTournamentGoes) {
  ASSERT_NO_FATAL_FAILURE(LoadAs(kImageA, "lobby/cash_selector_bingo.png"));
  ASSERT_NO_FATAL_FAILURE(LoadAs(kImageB, "lobby/gift_ticket_card.png"));
  Push(5, std::string(R"("image": ")") + kImageA + "\"");
  Push(6, std::string(R"("image": ")") + kImageB + "\"");
  Open(5);
  ASSERT_NE(Held(kImageA), nullptr);
  EXPECT_EQ(Shown(), Held(kImageA));
  m_view->SetTournamentId(6);
  EXPECT_EQ(Shown(), Held(kImageB)) << "not the first tournament's picture";
  EXPECT_EQ(Held(kImageA), nullptr) << "released with its tournament";
  // A re-layout takes the picture off and puts it back without a download.
  m_view->SetOrientation(2);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_NE(Held(kImageB), nullptr);
  m_view->Resize(2, m_stage.get());
  EXPECT_EQ(Shown(), Held(kImageB));
  EXPECT_TRUE(m_view->Show(false));
  EXPECT_EQ(Held(kImageB), nullptr) << "released on hide";
  EXPECT_TRUE(m_view->GetImageTextureId().empty());
}

TEST_F(CMttLobbyImageTest, LinksThatAreNoHttpsOrLoopbackAreNeverLoaded) {
  for (const char* link : {"http://cdn.example/a/banner.png", "file:///etc/passwd.png", "https://a.b"}) {
    m_view->Show(false);
    Push(7, std::string(R"("image": ")") + link + "\"");
    Open(7);
    EXPECT_TRUE(m_view->GetImageTextureId().empty()) << link;
    EXPECT_EQ(Shown(), nullptr) << link;
  }
}

TEST_F(CMttLobbyImageTest, ALoadEndingAfterASwitchShowsNothingOfTheTournamentLeft) {
  Push(5, std::string(R"("image": ")") + kImageA + "\"");
  Push(6, R"("tname": "Other")");
  Open(5);
  ASSERT_FALSE(m_view->GetImageTextureId().empty()) << "the load began";
  m_view->SetTournamentId(6);
  // The load of the first tournament's picture ends now.
  ASSERT_NO_FATAL_FAILURE(LoadAs(kImageA, "lobby/cash_selector_bingo.png"));
  CTndVariant request;
  request.SetInt64(m_view->GetImageRequestId());
  m_view->OnMessage(nullptr, libvint::VRM_LIBVINT_ASSETS_LOADED, request);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_TRUE(m_view->GetImageTextureId().empty());
}

}  // namespace
}  // namespace mttlobbytest
