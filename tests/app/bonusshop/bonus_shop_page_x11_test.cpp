#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/bonusshop/bonus_shop_bundle_rows.h"
#include "app/bonusshop/bonus_shop_bundles_list_view_data_provider_base.h"
#include "app/bonusshop/bonus_shop_bundles_view_page_base.h"
#include "app/bonusshop/bonus_shop_bundles_view_pages.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/widgets/list_view.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "platform/x11_window_system.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/support/operator_double.h"
#include "tests/support/xvfb.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/media/media_engine_fixture.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_balance_table.h"
#include "tndpokerlib/data/ipoker_db_bonus_shop_bundles_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

// After the rest: Xlib's macros (None, Bool...) clash with their names.
#include "tests/tndpokerlib/table/table_x11_support.h"
#include <X11/extensions/XTest.h>

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr uint32_t kCashGamesPage = 2;

// Hands the window's messages to the page, as the bonus shop view does on
// the window's message thread.
class CPageForwarder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    CBonusShopBundlesViewPageBase* target = page;
    return target != nullptr ? target->OnMessage(sender, id, data) : -1;
  }
  CBonusShopBundlesViewPageBase* page = nullptr;
};

// The cash-game tickets page in a real X11 window under Xvfb, drawn by the
// window's render thread, its data store fed over prosody by the operator
// double's bonus shop (--bonus-shop), tapped with XTest and read back from
// the X server.
class CBonusShopPageX11Test : public mediatest::CMediaEngineTest {
 protected:
  static void SetUpTestSuite() { libvint::TndRegisterBuiltInGPUPrograms(); }
  void SetUp() override {
    if (!m_xvfb.Running()) TND_X11_UNAVAILABLE() << "no X server for the x11 back-end: " << m_xvfb.Failure();
    m_peer = XOpenDisplay(m_xvfb.Name().c_str());
    ASSERT_NE(m_peer, nullptr);
    m_x11 = platform::CX11WindowSystem::Connect(m_xvfb.Name().c_str());
    ASSERT_NE(m_x11, nullptr);
    m_windows = m_x11.get();
    mediatest::CMediaEngineTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterWidgetCreators(*m_boss->GetDisplayObjectsCreator());
    libvint::RegisterListViewCreators(*m_boss->GetDisplayObjectsCreator());
    ASSERT_TRUE(m_window->SetClientSize(kWidth, kHeight));
    ASSERT_NO_FATAL_FAILURE(LoadShopDefinition());
    m_texts = m_boss->GetLocalizer(nullptr);
    ASSERT_NE(m_texts, nullptr);
    ASSERT_TRUE(m_texts->LoadFile(AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
    m_formatter->ConfigureForLanguage("en_US");
    m_window->AddMessageCallback(m_forwarder);
  }
  void TearDown() override {
    if (m_window != nullptr) m_window->RemoveMessageCallback(m_forwarder);
    m_forwarder->page = nullptr;
    if (m_page) {
      const tndpokerlib::CTndStageLock lock(m_stage);
      m_page.reset();
    }
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    if (m_x11) mediatest::CMediaEngineTest::TearDown();
    m_store.reset();
    m_x11.reset();
    if (m_peer != nullptr) XCloseDisplay(m_peer);
  }

  // The asset set's bonus shop screen on the window's stage, its pictures and font loaded by the engine's assets
  // manager.
  void LoadShopDefinition() {
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetFile("lobby/bonusShop.rdf.bin"));
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    CTndVariant lists;
    for (const char* kind : {"fonts", "textures"}) {
      CTndVariant list = *m_definitions.GetOrAdd(kind);
      CTndVariant* into = lists.GetOrAdd(kind);
      into->SetType(CTndVariant::TYPE_VECTOR, true);
      for (const TndVariantPtr& record : list.GetVector()) {
        CTndVariant copy(*record);
        copy.SetKey("file", AssetFile(TndRecordText(copy, "file").substr(12)).c_str());
        into->PushBack(copy);
      }
    }
    int64_t request = 0;
    ASSERT_EQ(Assets()->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(Assets()->QueueAssetLists(request, lists));
    const size_t loaded = m_recorder->Of(libvint::VRM_LIBVINT_ASSETS_LOADED).size();
    ASSERT_TRUE(Assets()->StartLoading());
    ASSERT_TRUE(PassUntilMessage(libvint::VRM_LIBVINT_ASSETS_LOADED, loaded + 1));
    const tndpokerlib::CTndStageLock lock(m_stage);
    m_stage->SetSize(kWidth, kHeight);
    m_stage->SetViewportRect({0, 0, kWidth, kHeight});
    m_screen = m_boss->GetDisplayObjectsCreator()->CreateFromDefinition(*m_definitions.GetOrAdd("screen"));
    ASSERT_NE(m_screen, nullptr);
    m_stage->AddChild(m_screen);
    m_stage->SetActive(true);
    m_stage->RequestStageLayout();
  }
  static std::string TndRecordText(const CTndVariant& record, const char* key) {
    CTndVariant* value = nullptr;
    return record.TryGet(key, &value) ? std::string(value->ToString().c_str()) : std::string();
  }

  // The player u1 logged in at the double (ticket T1) and connected to its
  // prosody; every message the connection receives goes to the store.
  void Connect() {
    ASSERT_TRUE(m_double.IsRunning());
    auto loginPoster = std::make_shared<tndpokerlib::testing::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED;
    }));
    const CTndVariant reply = loginPoster->PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    m_xmppPoster->onPost = [this](const tndpokerlib::testing::SPosted& post) {
      if (post.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)
        m_store->OnMessage(nullptr, post.id, post.data);
    };
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_xmppPoster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && p.data.GetMap().count("state") != 0 &&
             p.data.GetMap().at("state")->ToInt32() == 3;
    }));
  }

  // The screen point of the middle of the object, from its bounds on the stage.
  platform::SPoint ScreenPointOf(libvint::CDisplayObject& object) {
    libvint::SRect bounds{};
    {
      const tndpokerlib::CTndStageLock lock(m_stage);
      object.GetBounds(&m_stage->GetStageObject(), bounds);
    }
    const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
    return {client.left + (bounds.left + bounds.right) / 2, client.top + (bounds.top + bounds.bottom) / 2};
  }
  void ClickAt(const platform::SPoint& point) {
    XTestFakeMotionEvent(m_peer, 0, point.x, point.y, CurrentTime);
    XTestFakeButtonEvent(m_peer, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_peer, 1, False, CurrentTime);
    XSync(m_peer, False);
  }
  libvint::CDisplayObject* Tile(int32_t row, int32_t column) {
    const tndpokerlib::CTndStageLock lock(m_stage);
    auto* root = dynamic_cast<libvint::CDisplayObject*>(m_page->GetPageObject());
    auto* list = root == nullptr ? nullptr
                                 : dynamic_cast<libvint::CListView*>(
                                       m_stage->FindObjectByNameUnder(root->GetName() + "BundlesListView", root));
    if (list == nullptr || row >= list->GetNumChildren()) return nullptr;
    auto rowView = list->GetChildAt(row);
    if (!rowView || column >= rowView->GetNumChildren()) return nullptr;
    return dynamic_cast<libvint::CDisplayObject*>(rowView->GetChildAt(column).get());
  }
  platform::gpu::SRgbaImage ReadBack() {
    return tabletest::ReadX11Window(m_peer, m_x11->NativeWindow(m_window->GetNativeHandle()), kWidth, kHeight);
  }

  CXvfb m_xvfb;
  Display* m_peer = nullptr;
  std::unique_ptr<platform::CX11WindowSystem> m_x11;
  CTndVariant m_definitions;
  std::shared_ptr<libvint::CDisplayObject> m_screen;
  libvint::CLangLocalizer* m_texts = nullptr;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  COperatorDouble m_double{{"--bonus-shop"}};
  std::shared_ptr<tndpokerlib::testing::CRecordingPoster> m_xmppPoster =
      std::make_shared<tndpokerlib::testing::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::shared_ptr<CPageForwarder> m_forwarder = std::make_shared<CPageForwarder>();
  std::unique_ptr<CBonusShopBundlesViewPageBase> m_page;
};

bool Near(const SPixel& a, const SPixel& b) {
  return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

TEST_F(CBonusShopPageX11Test, CashTicketsFromTheDoubleAreDrawnAndATapAsksToBuyTheAffordableOne) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_TRUE(tndpokerlib::TndSendGetCashGames());
  ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& p) {
    return p.id == tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED;
  }));
  ASSERT_TRUE(tndpokerlib::TndSendGetBundles());
  ASSERT_TRUE(m_harness.poster.WaitFor([](const tndpokerlib::testing::SPosted& p) {
    return p.id == tndpokerlib::VRM_TNDPOKERLIB_DB_BONUS_SHOP_BUNDLES_UPDATED;
  }));
  // The points come after the bundles, from the notify component (the cash games' balance push carries none).
  auto* balance =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBalanceTable>(m_store.get(), tndpokerlib::kBalanceTableGuid);
  ASSERT_NE(balance, nullptr);
  ASSERT_TRUE(m_harness.poster.WaitFor(
      [&](const tndpokerlib::testing::SPosted&) { return balance->GetBonusPoints() == 1500; }));
  auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBBonusShopBundlesTable>(
      m_store.get(), tndpokerlib::kBonusShopBundlesTableGuid);
  ASSERT_NE(table, nullptr);
  TndVariantVector tickets;
  ASSERT_TRUE(table->GetBundles("cgticket", CTndVariant(), tickets));
  // The view's cash-game check drops the ticket whose stake level no cash game has; the page never sees it.
  tickets.erase(std::remove_if(tickets.begin(), tickets.end(),
                               [](const TndVariantPtr& bundle) {
                                 return TndRecord::Member(*bundle, "bundleid").ToUInt32() == 504;
                               }),
                tickets.end());

  STalmirSelectorServices services;
  services.store = m_store.get();
  services.currencyFormatter = m_formatter.get();
  services.localizer = m_texts;
  services.creator = m_boss->GetDisplayObjectsCreator();
  services.deviceOrientation = [] { return 2; };
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    m_page = TalmirMakeBonusShopBundlesPage(kCashGamesPage, services);
    m_page->SetPageData(tndpokerlib::testing::ParseJson(
        R"({"bundleType": "cgticket", "pageContainerDefPrefix": "bonusShopCashGamesPage",
            "bundlesListDataProviderPrefix": "bonusShopCashGamesBundles",
            "bundlesFilterItems": [{"internalValue": 1, "bundlesFilter": {"game": "HoldEm"}}]})"));
    ASSERT_TRUE(m_page->Create(m_stage->FindObjectByNameShared("bonusShopContainerViews"), m_definitions));
    m_page->SetBundles(std::make_shared<const TndVariantVector>(tickets));
    ASSERT_TRUE(m_page->Show(true));
    m_forwarder->page = m_page.get();
    m_stage->RequestStageLayout();
  }
  // 501 (Hold'em NL at 0.25/0.50 and 0.50/1, stake 50.00), 503 (0.50/1 NL and PL, 100.00, 2500 points) and
  // 502 (1/2 alone, 200.00); the double's player has 1500 points.
  ASSERT_TRUE(PassUntil([&] { return Tile(0, 2) != nullptr && Tile(0, 2)->IsVisible(); }))
      << "rows " << m_page->GetRowCount() << ", list rows " << m_page->GetProvider()->GetCount();
  ASSERT_EQ(m_page->GetRowCount(), 3u);
  EXPECT_EQ(m_page->GetRow(0)->bundleId, 501u);
  EXPECT_EQ(m_page->GetRow(1)->bundleId, 503u);
  EXPECT_EQ(m_page->GetBonusPoints(), 1500);

  ClickAt(ScreenPointOf(*Tile(0, 1)));
  ClickAt(ScreenPointOf(*Tile(0, 0)));
  ASSERT_TRUE(
      PassUntil([&] { return !m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP).empty(); }));
  // The release of the second click is handled after the first's; the unaffordable tile asked nothing.
  ASSERT_TRUE(PassUntil([&] { return m_recorder->Of(libvint::CListView::kMessageSelectedItemClicked).size() >= 2; }));
  const auto purchases = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_SHOW_BONUS_SHOP_BUY_POPUP);
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0].data.GetType(), CTndVariant::TYPE_UINT32);
  EXPECT_EQ(purchases[0].data.ToUInt32(), 501u);

  // The picture the X server shows: the affordable tile's face, the veiled one, the background past the last.
  platform::gpu::SRgbaImage picture;
  const SPixel face{26, 82, 140, 255};
  const SPixel background{16, 24, 32, 255};
  const platform::SRect client = m_x11->Facts(m_window->GetNativeHandle())->client;
  const auto local = [&](libvint::CDisplayObject& tile) {
    const platform::SPoint middle = ScreenPointOf(tile);
    return platform::SPoint{middle.x - client.left + 100, middle.y - client.top + 20};
  };
  const platform::SPoint affordable = local(*Tile(0, 0));
  const platform::SPoint veiled = local(*Tile(0, 1));
  const platform::SPoint empty{affordable.x, affordable.y + 158};
  ASSERT_TRUE(PassUntil([&] {
    picture = ReadBack();
    return !picture.pixels.empty() && Near(PixelAt(picture, affordable.x, affordable.y), face);
  }));
  EXPECT_TRUE(platform::gpu::WritePngFile(platform::folders::ExecutableDirectory() + "/bonus_shop_page.png", picture));
  const SPixel dark = PixelAt(picture, veiled.x, veiled.y);
  EXPECT_LT(dark.b, face.b - 40) << int(dark.r) << "," << int(dark.g) << "," << int(dark.b);
  EXPECT_TRUE(Near(PixelAt(picture, empty.x, empty.y), background));
}

}  // namespace
