#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/record_members.h"
#include "foundation/server_clock.h"
#include "libvint/animation/animation_creators.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/scroll_and_page_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/app/selectors/cash_selector_doubles.h"
#include "tests/app/selectors/selector_double_session.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/server_time.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace cashtest {

// The asset set's theme colour of the Hold'em games.
inline constexpr SPixel kHoldEmTheme{67, 160, 71, 255};

inline std::string PicturePath(const char* name) {
  return (std::filesystem::path(platform::folders::ExecutableDirectory()).parent_path() / name).string();
}

// The data store logged in at the operator double over prosody, fed with
// what the double answers; the English lobby texts, the display-object
// creators of the lobby (digit cells included), a formatter, doubles of the
// daily-specials and bingo items and the hub, and the server's clock driven
// through the platform's wall clock. The screen is the derived test's.
class CCashSelectorTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
    ASSERT_NO_FATAL_FAILURE(Login());
    // The login on the real clock; the pages' server clock from here on.
    m_now = platform::clock::WallUnixSeconds();
    platform::clock::UseWallSourceForTests([this] { return m_now.load(); });
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterAnimationCreators(m_creator);
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    libvint::RegisterScrollAndPageCreators(m_creator);
    tndpokerlib::TndRegisterPokerControlTypes(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), m_store.get());
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    libvint::TndSetLocalizerOverride(nullptr);
    platform::clock::UseSystemWallSource();
    CAssetSetTest::TearDown();
  }

  // The double's clock is this machine's: the offset its token sets is only
  // the whole second its reply may cross, which a loaded machine makes likely,
  // and the tests' times are on the held clock.
  void Login() {
    selectortest::LoginAtDouble(m_double, *m_store, m_poster, m_xmpp, [] { TndSetServerClockOffset(0); });
  }
  // Sends "getcashgames" and hands the double's (latest) reply to the store.
  void AskCashGames() {
    const size_t before = Replies(m_poster->Posts()).size();
    ASSERT_TRUE(tndpokerlib::TndSendGetCashGames());
    ASSERT_TRUE(m_poster->WaitFor([&](const auto& posts) { return Replies(posts).size() > before; }));
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, Replies(m_poster->Posts()).back());
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "cash" + std::to_string(++m_marker)));
  }
  template <class TPosts>
  static std::vector<CTndVariant> Replies(const TPosts& posts) {
    std::vector<CTndVariant> replies;
    for (const auto& post : posts) {
      if (post.id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) continue;
      const CTndVariant& record = post.data.GetType() == CTndVariant::TYPE_SHARED ? *post.data.GetShared() : post.data;
      if (TndRecord::Text(TndRecord::Member(record, "tag")) == "getcashgames") replies.push_back(post.data);
    }
    return replies;
  }
  // A server message given as its text, through the store's worker.
  void Feed(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "feed" + std::to_string(++m_marker)));
  }
  STalmirSelectorServices Services() {
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.dailySpecialsItem = &m_item;
    services.bingoItem = &m_bingo;
    services.promotionsHub = &m_hub;
    services.deviceOrientation = [this] { return m_orientation; };
    services.serverNowSeconds = [] { return tndpokerlib::TndGetServerTime(); };
    services.userTimeZoneMinutes = [] { return 60; };
    services.userTimeZoneAbbreviation = [] { return TTndString<char>("CET"); };
    return services;
  }
  std::string Money(int64_t amount) { return m_formatter->FormatMoney(amount, 0).c_str(); }

  std::atomic<int64_t> m_now{0};
  COperatorDouble m_double;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store;
  std::shared_ptr<tndpokerlib::CRecordingPoster> m_poster = std::make_shared<tndpokerlib::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CDailySpecialsItemDouble m_item;
  CBingoItemDouble m_bingo;
  CPromotionsHubDouble m_hub;
  int32_t m_orientation = 2;
  int m_marker = 0;
};

}  // namespace cashtest
