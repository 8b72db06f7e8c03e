#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "platform/window_messages.h"
#include "tests/tndpokerlib/casino/fake_cip_service.h"
#include "tests/tndpokerlib/table/formats/jackpot_views_fixture.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/promowidgets/poker_table_cip_widget_ctrl.h"

namespace {

using tndpokerlib::CTndPokerTableCIPWidgetCtrl;
using tndpokerlib::SCIPGameInfo;

// The stage's lock for a look at its objects.
class CLocked {
 public:
  explicit CLocked(libvint::CStage& stage) : m_stage(stage) { m_stage.Lock(); }
  ~CLocked() { m_stage.Unlock(); }
  CLocked(const CLocked&) = delete;
  CLocked& operator=(const CLocked&) = delete;

 private:
  libvint::CStage& m_stage;
};

// The web cache as it answers local files: from the disk when the file is
// there, else no answer at all; every request recorded.
class CRecordingFiles : public tndpokerlib::ITndCachedFilesService {
 public:
  bool RequestFile(const tndpokerlib::STndRequestedCachedFile& request, TCompletion completion) override {
    {
      const std::lock_guard lock(m_mutex);
      m_requests.push_back(request.file.c_str());
    }
    if (!std::filesystem::exists(request.file.c_str())) return false;
    tndpokerlib::STndRequestedCachedFileDataResponse response;
    response.localFilePath = request.file;
    response.succeeded = true;
    completion(response);
    return true;
  }
  std::vector<std::string> Requests() {
    const std::lock_guard lock(m_mutex);
    return m_requests;
  }
  size_t CountOf(const std::string& name) {
    size_t count = 0;
    for (const std::string& file : Requests()) count += file.find(name) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_requests;
};

// The table definition's two casino buttons on the views' 800 x 600 stage,
// each driven by a widget registered with the window, so that clicks, list
// updates and the ends of its texture loads reach it on the window's
// message thread as at a table. Icons come from the files under
// tests/data/assets/table/cip.
class CTableCIPWidgetTest : public jackpottest::CJackpotViewsTest {
 protected:
  void SetUp() override {
    jackpottest::CJackpotViewsTest::SetUp();
    if (HasFatalFailure()) return;
    m_stage->Lock();
    ASSERT_TRUE(PlaceList("tableCIPWidgetUIObjects", 800, 600));
    m_stage->Unlock();
    for (int index = 0; index < 2; ++index) {
      m_widgets[index] = std::make_shared<CTndPokerTableCIPWidgetCtrl>(&m_casino, &m_files, Folder());
      ASSERT_TRUE(m_widgets[index]->Create(Container(index), m_definitions));
      Window(0).Get()->AddMessageCallback(m_widgets[index]);
    }
    Delivered();
    m_endsSeen = LoadEnds();
  }
  void TearDown() override {
    for (auto& widget : m_widgets) {
      if (widget) Window(0).Get()->RemoveMessageCallback(widget);
      widget.reset();
    }
    jackpottest::CJackpotViewsTest::TearDown();
  }
  bool Show(int index, bool show) {
    bool result = false;
    OnWindow([&] { result = m_widgets[index]->Show(show); });
    return result;
  }
  void SetGame(int index, const std::string& id) {
    OnWindow([&] { m_widgets[index]->SetGame(tndpokerlib::testing::CListedGamesCIPService::Game(id)); });
  }
  static TTndString<char> Folder() { return (std::string(TND_TEST_DATA_DIR) + "/assets/table/cip/").c_str(); }
  std::shared_ptr<libvint::CDisplayObject> Container(int index) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(
        m_stage->FindObjectByNameShared(("tableCIPWidgetCtrl" + std::to_string(index)).c_str()));
  }
  std::shared_ptr<libvint::CDisplayObject> Child(int index, int32_t child) {
    return std::dynamic_pointer_cast<libvint::CDisplayObject>(Container(index)->GetChildAt(child));
  }
  bool HasTexture(int index, int32_t child) {
    const CLocked locked(*m_stage);
    auto image = std::dynamic_pointer_cast<libvint::CImage>(Child(index, child));
    return image && image->GetTexture() != nullptr;
  }
  bool Visible(int index, int32_t child = -1) {
    const CLocked locked(*m_stage);
    return child < 0 ? Container(index)->IsVisible() : Child(index, child)->IsVisible();
  }
  std::string Counter(int index) {
    const CLocked locked(*m_stage);
    auto text = std::dynamic_pointer_cast<libvint::CTextField>(Child(index, 2)->GetChildAt(0));
    return text ? std::string(text->GetText().c_str()) : "<no text>";
  }
  // The texture loads ended (4099 or 4100) since the window opened.
  size_t LoadEnds() {
    size_t found = 0;
    for (const auto& message : Window(0).Messages()) {
      found += message.id == libvint::VRM_LIBVINT_ASSETS_LOADED || message.id == libvint::VRM_LIBVINT_ASSETS_CANCELED;
    }
    return found;
  }
  // Runs the main loop's "next_frame" (the test thread is the main thread;
  // a loader waiting for the assets manager starts there) until `count`
  // texture loads more have ended, then waits until the window has handed
  // them to the widgets.
  void WaitForLoadEnds(size_t count) {
    m_endsSeen += count;
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (LoadEnds() < m_endsSeen) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no end of a texture load";
      libvint::CBoss::GetInstance()->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
    }
    Delivered();
  }

  tndpokerlib::testing::CListedGamesCIPService m_casino;
  CRecordingFiles m_files;
  std::shared_ptr<CTndPokerTableCIPWidgetCtrl> m_widgets[2];
  size_t m_endsSeen = 0;
};

TEST_F(CTableCIPWidgetTest, IconsFromTheirFilesShowWithTheFreeSpinsAndTheNewLabel) {
  m_casino.Put("roulette", 12, true);
  m_casino.Put("blackjack", 0, false);
  SetGame(0, "roulette");
  SetGame(1, "blackjack");
  EXPECT_TRUE(m_files.Requests().empty()) << "nothing loads before the widgets show";
  ASSERT_TRUE(Show(0, true));
  ASSERT_TRUE(Show(1, true));
  EXPECT_FALSE(Show(1, true)) << "no change";
  WaitForLoadEnds(2);
  EXPECT_EQ(m_files.CountOf("cip_gameicon_table_roulette.png"), 1u);
  EXPECT_EQ(m_files.CountOf("cip_gameicon_table_blackjack.png"), 1u);
  EXPECT_EQ(m_files.CountOf("cip_gameicon_table_new.png"), 1u) << "only the new game asks for the label";
  EXPECT_FALSE(m_widgets[0]->IsLoading());

  EXPECT_TRUE(Visible(0, 2)) << "the free spins";
  EXPECT_EQ(Counter(0), "12");
  EXPECT_FALSE(Visible(1, 2)) << "no free spins, no badge";
  EXPECT_TRUE(Visible(0, 1));
  EXPECT_FALSE(Visible(1, 1)) << "not new";
  const platform::gpu::SRgbaImage frame = LockedFrame();
  Keep(frame, "table_cip_widgets.png");
  const SPixel roulette = PixelAt(frame, 40, 190);
  EXPECT_GT(roulette.r, 180) << "the roulette icon's red disc";
  EXPECT_LT(roulette.g, 80);
  const SPixel blackjack = PixelAt(frame, 40, 262);
  EXPECT_GT(blackjack.g, 160) << "the blackjack icon's green disc";
  EXPECT_LT(blackjack.r, 80);
  const SPixel label = PixelAt(frame, 60, 163);
  EXPECT_GT(label.r, 200) << "the yellow label over the roulette icon";
  EXPECT_GT(label.g, 170);
  const SPixel badge = PixelAt(frame, 22, 214);
  EXPECT_GT(badge.b, badge.r + 60) << "the blue free-spins badge";
  int32_t digits = 0;
  for (int32_t y = 207; y < 223; ++y) {
    for (int32_t x = 22; x < 58; ++x) {
      const SPixel p = PixelAt(frame, x, y);
      digits += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    }
  }
  EXPECT_GT(digits, 10) << "the white digits";
  const SPixel noBadge = PixelAt(frame, 22, 286);
  EXPECT_FALSE(noBadge.b > noBadge.r + 60) << "no badge under the blackjack icon";

  // Hidden, the textures go; shown again, the assets manager has them: no
  // loader and no file request.
  ASSERT_TRUE(Show(0, false));
  EXPECT_FALSE(Visible(0));
  EXPECT_FALSE(HasTexture(0, 0));
  ASSERT_TRUE(Show(0, true));
  EXPECT_TRUE(HasTexture(0, 0));
  EXPECT_TRUE(HasTexture(0, 1));
  EXPECT_FALSE(m_widgets[0]->IsLoading());
  EXPECT_EQ(m_files.Requests().size(), 3u);

  // The same game changes nothing; another one swaps the icon.
  SetGame(1, "blackjack");
  EXPECT_EQ(m_files.Requests().size(), 3u);
  SetGame(1, "roulette");
  EXPECT_EQ(m_files.Requests().size(), 3u) << "loaded already";
  EXPECT_TRUE(Visible(1, 2)) << "the roulette's free spins now";
  EXPECT_EQ(Counter(1), "12");
}

TEST_F(CTableCIPWidgetTest, UnsafeIdsLoadNothingAndAMissingFileIsAskedForTwice) {
  struct SCase {
    std::string id;
    const char* why;
  };
  const SCase unsafe[] = {
      {"../x", "a parent folder"},
      {"a/b", "a folder"},
      {"x.png", "a dot"},
      {std::string(65, 'a'), "too long"},
  };
  for (const SCase& c : unsafe) {
    SCOPED_TRACE(c.why);
    m_casino.Put(c.id, 3, true);
    SetGame(0, c.id);
    Show(0, true);
    EXPECT_FALSE(Visible(0)) << "a game that names no file does not show";
    EXPECT_FALSE(m_widgets[0]->IsLoading());
    Show(0, false);
  }
  EXPECT_TRUE(m_files.Requests().empty());
  EXPECT_TRUE(CTndPokerTableCIPWidgetCtrl::IsSafeGameId(std::string(64, 'Z').c_str()));
  EXPECT_TRUE(CTndPokerTableCIPWidgetCtrl::IsSafeGameId("mega_wheel-2"));

  // A listed game without its icon file: the request and one retry, then
  // the icon stays empty.
  m_casino.Put("nofile", 0, false);
  SetGame(0, "nofile");
  ASSERT_TRUE(Show(0, true));
  WaitForLoadEnds(2);
  EXPECT_EQ(m_files.CountOf("cip_gameicon_table_nofile.png"), 2u);
  EXPECT_FALSE(m_widgets[0]->IsLoading()) << "no third round";
  EXPECT_TRUE(Visible(0)) << "the button stays, without its icon";
  EXPECT_FALSE(HasTexture(0, 0));

  // Another game and back: asked for anew.
  m_casino.Put("roulette", 0, false);
  SetGame(0, "roulette");
  WaitForLoadEnds(1);
  SetGame(0, "nofile");
  WaitForLoadEnds(2);
  EXPECT_EQ(m_files.CountOf("cip_gameicon_table_nofile.png"), 4u);
}

TEST_F(CTableCIPWidgetTest, ClicksLaunchAndListUpdatesHideUnknownOrDisabledGames) {
  m_casino.Put("roulette", 0, false);
  EXPECT_FALSE(Show(0, true)) << "no game yet";
  SetGame(0, "roulette");
  ASSERT_TRUE(Show(0, true));
  WaitForLoadEnds(1);
  int32_t handled = 0;
  OnWindow([&] {
    handled = m_widgets[0]->OnMessage(nullptr, libvint::VRM_LIBVINT_ASSETS_LOADED, CTndVariant(int32_t{-7}));
  });
  EXPECT_EQ(handled, -1) << "another loader's end";

  Window(0).Get()->PostMessage(Child(0, 0), platform::kMsgLeftButtonUp, CTndVariant());
  Window(0).Get()->PostMessage(Container(0), platform::kMsgLeftButtonUp, CTndVariant());
  Delivered();
  {
    const std::lock_guard lock(m_casino.m_mutex);
    ASSERT_EQ(m_casino.launched.size(), 1u) << "only a click on the button itself";
    EXPECT_EQ(m_casino.launched[0], "roulette");
  }

  // Gone from the list: hidden, still shown; back: visible again.
  {
    const std::lock_guard lock(m_casino.m_mutex);
    m_casino.games.clear();
  }
  Window(0).Get()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, CTndVariant());
  Delivered();
  EXPECT_FALSE(Visible(0));
  EXPECT_TRUE(m_widgets[0]->IsShown());
  m_casino.Put("roulette", 5, false);
  Window(0).Get()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED, CTndVariant());
  Delivered();
  EXPECT_TRUE(Visible(0));
  EXPECT_EQ(Counter(0), "5");
  m_casino.Put("roulette", -4, false);
  Window(0).Get()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_FREE_SPINS_UPDATED, CTndVariant());
  Delivered();
  EXPECT_FALSE(Visible(0, 2)) << "a negative count is no free spin";

  // Casino games switched off: hidden until the table shows it again.
  m_casino.hasGames = false;
  Window(0).Get()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_CIP_GAMES_LIST_UPDATED, CTndVariant());
  Delivered();
  EXPECT_FALSE(m_widgets[0]->IsShown());
  EXPECT_FALSE(Visible(0));
  Window(0).Get()->PostMessage(Container(0), platform::kMsgLeftButtonUp, CTndVariant());
  Delivered();
  const std::lock_guard lock(m_casino.m_mutex);
  EXPECT_EQ(m_casino.launched.size(), 1u) << "a hidden button launches nothing";
}

TEST_F(CTableCIPWidgetTest, ALayoutChangeHidesTheButtonAndTheNewLayoutGetsItsOwnParts) {
  m_casino.Put("roulette", 12, true);
  SetGame(0, "roulette");
  ASSERT_TRUE(Show(0, true));
  WaitForLoadEnds(1);
  OnWindow([&] { m_widgets[0]->SetOrientation(1); });
  EXPECT_FALSE(Visible(0));
  EXPECT_FALSE(HasTexture(0, 0)) << "released with its layout";

  // The other orientation's stage with its own copy of the buttons.
  auto other = std::make_shared<libvint::CStage>(Window(0).Get());
  other->SetSize(600, 800);
  other->Lock();
  ASSERT_TRUE(PlaceOn(*other, "tableCIPWidgetUIObjects", 600, 800));
  other->Unlock();
  const auto part = [&](int32_t child) {
    const CLocked locked(*other);
    auto container =
        std::dynamic_pointer_cast<libvint::CDisplayObject>(other->FindObjectByNameShared("tableCIPWidgetCtrl0"));
    return std::make_pair(container->IsVisible(),
                          std::dynamic_pointer_cast<libvint::CDisplayObject>(container->GetChildAt(child)));
  };
  OnWindow([&] { m_widgets[0]->Resize(1, other.get()); });
  EXPECT_TRUE(part(0).first) << "shown on the new stage";
  {
    const CLocked locked(*other);
    auto icon = std::dynamic_pointer_cast<libvint::CImage>(part(0).second);
    EXPECT_NE(icon->GetTexture(), nullptr) << "the loaded icon at once";
  }
  EXPECT_TRUE(part(2).second->IsVisible());
  EXPECT_EQ(m_files.Requests().size(), 2u) << "nothing loaded again";
  EXPECT_FALSE(Visible(0)) << "the old stage's button stays hidden";

  Window(0).Get()->PostMessage(part(0).second, platform::kMsgLeftButtonUp, CTndVariant());
  Window(0).Get()->PostMessage(other->FindObjectByNameShared("tableCIPWidgetCtrl0"), platform::kMsgLeftButtonUp,
                               CTndVariant());
  Delivered();
  {
    const std::lock_guard lock(m_casino.m_mutex);
    EXPECT_EQ(m_casino.launched.size(), 1u) << "the new stage's button launches";
  }
  Show(0, false);
  other->Lock();
  other->RemoveChildren(0, -1);
  other->Unlock();
}

}  // namespace
