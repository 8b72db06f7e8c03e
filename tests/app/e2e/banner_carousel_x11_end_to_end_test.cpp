#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/core/window_message_callback.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_sng_queue_record.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/banners/ipoker_promo_banners_service.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

constexpr const char* kCarousel = "lobbyPromoBannersCarouselContainer";
constexpr const char* kJackpotBanner = "lobbyJackpotBanner";
constexpr const char* kBoBanner = "lobbyBoBanner";
constexpr const char* kTokenWheelBanner = "lobbyTokenWheelBanner";

// The lobby's game selection the jackpot banner's click leads to.
class CSelections : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    const std::lock_guard lock(m_lock);
    if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME) m_seen.push_back("111242 " + data.ToString());
    if (id == GM_TNDPOKER_OPEN_INTERNAL_LINK)
      m_links.push_back(TndRecord::TextOf(TndRecord::MemberPointer(data, "url")).c_str());
    if (id == tndpokerlib::VRM_TNDPOKERLIB_SELECT_GAME) {
      const CTndVariant* game = TndRecord::MemberPointer(data, "selectGameId");
      m_seen.push_back("110208 " + (game != nullptr ? game->ToString() : TTndString<char>()));
    }
    return -1;
  }
  std::vector<std::string> Seen() {
    const std::lock_guard lock(m_lock);
    return m_seen;
  }
  std::vector<std::string> Links() {
    const std::lock_guard lock(m_lock);
    return m_links;
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_seen;
  std::vector<std::string> m_links;
};

// What a shown banner page is: "jackpot", "token wheel", or a back-office banner's title.
std::string ShownBanner(libvint::IStage* stage) {
  if (CX11ClientRun::FindShownObject(stage, kJackpotBanner) != nullptr) return "jackpot";
  if (CX11ClientRun::FindShownObject(stage, kTokenWheelBanner) != nullptr) return "token wheel";
  auto* title = dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, "lobbyBoBannerTextTitle"));
  return title != nullptr ? title->GetText().c_str() : "";
}

// The shown banner page's root, null while none shows.
libvint::IDisplayObject* ShownPage(libvint::IStage* stage) {
  for (const char* root : {kJackpotBanner, kTokenWheelBanner, kBoBanner}) {
    if (libvint::IDisplayObject* page = CX11ClientRun::FindShownObject(stage, root)) return page;
  }
  return nullptr;
}

// Whether the banner shows at rest in the carousel: a touch during a page
// change takes the pages (a drag) instead of going to the banner, and a
// picture shows two banners half way.
bool BannerAtRest(libvint::IStage* stage, const std::string& banner) {
  return ShownBanner(stage) == banner && e2etest::CObjectRest::InPlace(stage, ShownPage(stage));
}

// The banner service's list for the lobby's carousel (every category), as ShownBanner names them.
std::vector<std::string> ServiceOrder() {
  tndpokerlib::ITndPokerPromoBannersService* service = nullptr;
  tndpokerlib::TndQueryPokerService(tndpokerlib::kPokerPromoBannersServiceGuid, &service);
  std::vector<tndpokerlib::SPromoBannerEntry> entries;
  if (service == nullptr) return {};
  service->GetBanners("", true, entries);
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    if (entry.type == tndpokerlib::kPromoBannerTypeTridoraPromo) names.push_back("jackpot");
    if (entry.type == tndpokerlib::kPromoBannerTypeTridora21) names.push_back("token wheel");
    if (entry.type == tndpokerlib::kPromoBannerTypeBackOffice)
      names.push_back(TndRecord::TextOf(TndRecord::MemberPointer(entry.data, "subject")).c_str());
  }
  return names;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

std::string BuyInOf(uint32_t queueId) {
  auto* queues = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(tndpokerlib::TndGetPokerDataStore(),
                                                                                tndpokerlib::kSngQueuesTableGuid);
  const auto queue = queues != nullptr ? queues->GetQueue(queueId) : nullptr;
  auto* formatter = tndpokerlib::TndGetCurrencyFormatter();
  if (!queue || formatter == nullptr) return "";
  return formatter
      ->FormatAmount(static_cast<int64_t>(queue->GetBuyIn()), tndpokerlib::CTndPokerCurrencyFormatter::kStyleMoney,
                     false, false)
      .c_str();
}

// The demo's cash page shows the carousel at the top right: the double's
// back-office banners (their pictures downloaded from its banner server),
// the jackpot launch banner and the token wheel's banner take turns in the
// banner service's order. With
// the jackpot banner in view, an XTest click on it asks the lobby to select
// the running game (111242), which the lobby broadcasts (110208): the
// jackpot page opens on that game, and the carousel, which only the cash and
// sit-and-go pages show, goes; it is back on the sit-and-go page, where the
// cash banner's click opens its page.
TEST(BannerCarouselX11EndToEndTest, TheCashPageCarouselShowsTheServiceBannersAndItsJackpotBannerOpensTheGame) {
  CX11ClientRun run({"--promotions"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  int32_t step = 0;
  e2etest::CStepDeadline deadline;
  std::vector<std::string> shownOrder;
  std::vector<std::string> serviceOrder;
  platform::SRect carousel{};
  platform::gpu::SRgbaImage jackpotPicture;
  platform::gpu::SRgbaImage cashPicture;
  std::string buyInShown;
  std::string buyInOfGame;
  bool carouselGone = false;
  platform::SSize window{};
  auto selections = std::make_shared<CSelections>();
  bool listening = false;
  // Whether the banner a step clicks came to rest since the step saw it on
  // its way in: the click follows its arrival, well within the carousel's
  // delay before the next turn.
  bool arriving = false;
  const auto cameToRest = [&](libvint::IStage* stage, const std::string& banner) {
    if (BannerAtRest(stage, banner)) return arriving;
    arriving = true;
    return false;
  };
  const int32_t exitCode = run.Run("ticket=demo", [&](CTalmirLobby* lobby) {
    if (!listening && CLobbyClientRun::MainWindow() != nullptr) {
      CLobbyClientRun::MainWindow()->AddMessageCallback(selections);
      listening = true;
    }
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const auto next = [&] {
      ++step;
      arriving = false;
      deadline.Restart();
      return false;
    };
    const bool late = deadline.Passed();
    switch (step) {
      case 0:
        // The carousel shows once the banner server answered and the launch promotion arrived.
        if (CX11ClientRun::FindShownObject(stage, kCarousel) == nullptr || ShownBanner(stage).empty() ||
            !run.ClientRectOf(stage, kCarousel, carousel))
          return late;
        window = run.ServerClientSize(stage->GetWindow());
        return next();
      case 1: {
        // Every banner once, in the order the pages turn.
        // The round starts at the service's first banner: banners that come
        // after the carousel first showed join its turns where they stand.
        const std::string shown = ShownBanner(stage);
        const std::vector<std::string> service = ServiceOrder();
        if (shownOrder.empty() && (service.size() < 5 || shown != service.front())) return late;
        if (!shown.empty() && (shownOrder.empty() || shownOrder.back() != shown)) {
          if (!shownOrder.empty() && shown == shownOrder.front()) {
            serviceOrder = service;
            return next();
          }
          shownOrder.push_back(shown);
        }
        if (cashPicture.width == 0 && BannerAtRest(stage, "Cash week") &&
            run.ServerShowsAFrameSince(stage->GetWindow())) {
          platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
          if (CountNear(picture, 46, 125, 50, 3, carousel) > carousel.Width() * carousel.Height() / 3)
            cashPicture = picture;
        }
        // The server shows a frame drawn with the jackpot banner at rest, and the next turn is yet to come.
        if (jackpotPicture.width == 0 && BannerAtRest(stage, "jackpot") &&
            run.ServerShowsTheChange(stage->GetWindow())) {
          platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
          if (BannerAtRest(stage, "jackpot")) jackpotPicture = picture;
        }
        return late;
      }
      case 2:
        if (!cameToRest(stage, "jackpot") || !run.ClickShown(stage, kJackpotBanner)) return late;
        return next();
      case 3: {
        auto* buyIn =
            dynamic_cast<libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, "tridoraPlayPageBuyInValueText"));
        if (buyIn == nullptr || selections->Seen().size() < 2) return late;
        buyInShown = buyIn->GetText().c_str();
        buyInOfGame = BuyInOf(401);
        return next();
      }
      case 4:
        // The jackpot page has no banner: the carousel goes, and comes back with the sit-and-go page.
        if (CX11ClientRun::FindShownObject(stage, kCarousel) != nullptr) return late;
        carouselGone = true;
        if (!run.ClickShown(stage, "lobbyMainSDIContainerMainMenu", 1)) return late;
        return next();
      case 5:
        if (CX11ClientRun::FindShownObject(stage, kCarousel) == nullptr ||
            CX11ClientRun::FindShownObject(stage, "sngSelectorPage") == nullptr)
          return late;
        return next();
      case 6: {
        // The cash banner in turn: a click opens its page (the double's loopback page) in the client.
        if (!cameToRest(stage, "Cash week")) return late;
        const auto* title = CX11ClientRun::FindShownObject(stage, "lobbyBoBannerTextTitle");
        platform::SPoint point;
        if (title == nullptr || !run.ScreenPointOfObject(stage, title->GetParent(), 0.5f, 0.5f, point)) return late;
        run.Click(point);
        return next();
      }
      case 7:
        if (selections->Links().empty()) return late;
        return next();
      default:
        return true;
    }
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_GE(step, 3) << "the carousel never showed every banner (step " << step << ", shown " << Joined(shownOrder)
                     << ")\n"
                     << run.Client().Log();
  EXPECT_EQ(Joined(shownOrder), Joined(serviceOrder));
  for (const char* banner : {"Cash week", "Sit & Go daily", "Jackpot news", "jackpot", "token wheel"})
    EXPECT_NE(Joined(shownOrder).find(banner), std::string::npos) << banner << " never showed";
  // At the top right of the lobby's window, right of the cash page's game details.
  EXPECT_GT(carousel.left, window.width / 2);
  EXPECT_LT(carousel.top, window.height / 2);
  std::cout << CX11ClientRun::SavePng("lobby_banner_carousel.png", jackpotPicture) << "\n";
  EXPECT_GT(CountNear(jackpotPicture, 74, 20, 140, 3, carousel), carousel.Width() * carousel.Height() / 3)
      << "the jackpot banner's background does not show";
  EXPECT_GT(CountNear(jackpotPicture, 255, 193, 7, 3, carousel), 0) << "no gold frame or digits";
  EXPECT_GT(cashPicture.width, 0) << "the cash banner's downloaded picture never showed";
  ASSERT_GE(step, 4) << "the jackpot page never opened\n" << run.Client().Log();
  const std::vector<std::string> seen = selections->Seen();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "111242 401");
  EXPECT_EQ(seen[1], "110208 401");
  EXPECT_EQ(buyInShown, buyInOfGame);
  EXPECT_FALSE(buyInOfGame.empty());
  EXPECT_TRUE(carouselGone) << "the carousel stays over the jackpot page";
  ASSERT_GE(step, 6) << "the sit-and-go page shows no carousel";
  ASSERT_EQ(step, 8) << "the cash banner's click opened nothing";
  const std::vector<std::string> links = selections->Links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].rfind("http://127.0.0.1:", 0), 0u) << links[0];
  EXPECT_NE(links[0].find("/bo/banner-page"), std::string::npos) << links[0];
}

}  // namespace
