#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/image.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tndpokerlib/media/cached_files_service.h"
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

// The view's loader fetching from the loopback server through the cached
// files service; a load ends only at an engine frame the test runs.
class CMttLobbyDownloadTest : public CMttLobbyImageTest {
 protected:
  void SetUp() override {
    CMttLobbyImageTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_server.IsRunning());
    CTndVariant section;
    section.SetKey("folder", m_cache.Path());
    if (m_maxFileBytes > 0) section.SetKey("maxFileBytes", m_maxFileBytes);
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
    ASSERT_TRUE(m_files->Init(configuration));
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, m_files));
  }
  void TearDown() override {
    m_files->Shutdown();
    CMttLobbyImageTest::TearDown();
  }
  void Serve(const std::string& name, const char* picture) {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile(picture));
    mediatest::SetEtagFile(m_server, name, "1", 30, std::string(bytes.begin(), bytes.end()));
  }
  std::string Link(const std::string& name) const { return m_server.Url("/etag-file/" + name); }
  // One engine frame; the view gets its window's assets-manager messages.
  void Pump() {
    libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
    for (const auto& message : PostedMessages())
      if (message.id == libvint::VRM_LIBVINT_ASSETS_LOADED || message.id == libvint::VRM_LIBVINT_ASSETS_CANCELED)
        m_view->OnMessage(nullptr, message.id, message.data);
  }
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pump();
      std::this_thread::yield();
    }
    return true;
  }

  uint64_t m_maxFileBytes = 0;
  CTestHttpServer m_server;
  CTempDir m_cache;
  std::shared_ptr<tndpokerlib::CTndCachedFilesService> m_files =
      std::make_shared<tndpokerlib::CTndCachedFilesService>();
};

TEST_F(CMttLobbyDownloadTest, ASwitchDuringALoadLoadsTheNewPictureAtOnceAndNeverShowsTheOld) {
  Serve("first", "lobby/cash_selector_bingo.png");
  Serve("second", "lobby/gift_ticket_card.png");
  const std::string first = Link("first");
  const std::string second = Link("second");
  Push(5, R"("image": ")" + first + "\"");
  Push(6, R"("image": ")" + second + "\"");
  Open(5);
  // Downloaded, but without a frame its load cannot end: the loader is busy.
  ASSERT_TRUE(tndpokerlib::testing::WaitUntil([&] { return mediatest::EtagCounts(m_server, "first") == "1 1"; }));
  m_view->SetTournamentId(6);
  // No refresh comes: the switch alone loads the second picture.
  ASSERT_TRUE(PumpUntil([&] { return Shown() != nullptr; })) << "the second picture was never loaded";
  EXPECT_EQ(Shown(), Held(second.c_str()));
  EXPECT_NE(Shown(), Held(first.c_str()));
  EXPECT_EQ(mediatest::EtagCounts(m_server, "second"), "1 1");
  // Whatever the first load's end still reports applies nothing.
  for (int frame = 0; frame < 20; ++frame) Pump();
  EXPECT_EQ(Shown(), Held(second.c_str()));
  EXPECT_EQ(m_view->GetImageTextureId(), tndpokerlib::TndTournamentImageTextureId(second.c_str()));
}

// The cache's size cap between the asset set's 231-byte and 1046-byte pictures.
class CMttLobbyCappedDownloadTest : public CMttLobbyDownloadTest {
 protected:
  CMttLobbyCappedDownloadTest() { m_maxFileBytes = 512; }
};

TEST_F(CMttLobbyCappedDownloadTest, APictureAboveTheCapIsNeverShownNorFetchedAgainByTheRefreshes) {
  Serve("large", "lobby/gift_ticket_card.png");
  Serve("small", "lobby/cash_selector_bingo.png");
  const std::string large = Link("large");
  const std::string small = Link("small");
  Push(5, R"("image": ")" + large + "\"");
  Push(6, R"("image": ")" + small + "\"");
  Open(5);
  // The refused download still ends the load, with nothing to load.
  ASSERT_TRUE(PumpUntil([&] { return m_view->GetImageRequestId() >= 0; })) << "the load never ended";
  for (int frame = 0; frame < 10; ++frame) Pump();
  for (int refresh = 0; refresh < 3; ++refresh) {
    Refresh();
    for (int frame = 0; frame < 10; ++frame) Pump();
  }
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Held(large.c_str()), nullptr);
  EXPECT_EQ(mediatest::EtagCounts(m_server, "large"), "1 1") << "every refresh fetched the refused picture again";
  // A picture under the cap still loads after it.
  m_view->SetTournamentId(6);
  ASSERT_TRUE(PumpUntil([&] { return Shown() != nullptr; })) << "the picture under the cap was never loaded";
  EXPECT_EQ(Shown(), Held(small.c_str()));
}

}  // namespace
}  // namespace mttlobbytest
