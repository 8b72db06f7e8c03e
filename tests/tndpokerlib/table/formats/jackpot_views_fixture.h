#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/object.h"
#include "foundation/server_clock.h"
#include "libvint/core/boss.h"
#include "libvint/core/lang_localizer.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/libvint/core/window_runner.h"
#include "tests/tndpokerlib/table/seats/seat_views_fixture.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/table/formats/special_format_views.h"
#include "tndpokerlib/tablecore/table_control_factories.h"

namespace jackpottest {

using tndpokerlib::testing::ParseJson;

// The jackpot table's own definition from the asset set (its pictures and
// fonts loaded) on the seat views' 800 x 600 stage and test table, with a
// real data store and currency formatter behind the process-wide container
// and the asset set's English texts. The views come from the table's
// factory entries, filled as the start-up fills them.
class CJackpotViewsTest : public seatstest::CSeatViewsTest {
 protected:
  void SetUp() override {
    seatstest::CSeatViewsTest::SetUp();
    if (HasFatalFailure()) return;
    // The server's clock is the wall clock here; a login earlier in the
    // process may have left its offset.
    TndSetServerClockOffset(0);
    // The boost promotion's pictures too, as a table with the boost loads them.
    ASSERT_NO_FATAL_FAILURE(LoadDefinitionAssets(
        DefinitionFile(), m_definitions,
        {{"fonts", "fonts"}, {"textures", "textures"}, {"textures", "tridoraBoostPromoTextures"}}));
    ASSERT_TRUE(libvint::CBoss::GetInstance()->GetLocalizer(nullptr)->LoadFile(
        AssetFile("lobby/language/en_US.txt").c_str(), "en_US", true));
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(
        ParseJson(R"({"euro": {"default": {"currency": "€{amount}"}}, "native": {"default": {}}})"), m_store.get());
    m_container->store = m_store.get();
    m_container->formatter = m_formatter.get();
    m_installed = std::make_unique<tndpokerlib::testing::CInstalledLobbyContainer>(m_container);
    tndpokerlib::STndTableControlFactories factories;
    tndpokerlib::TndRegisterSpecialFormatViews(factories);
    m_factories = factories;
    Window(0).Ignore(libvint_test::CWindowRunner::kRun);
    Window(0).Get()->AddMessageCallback(m_runner);
    // The views run on the window's message thread as at a table, taking
    // the stage's lock themselves: the test holds it only for a frame.
    m_stage->Unlock();
  }
  // The call made on the window's message thread, where the table drives
  // its views, once the window has run it; what it posts is left for the
  // next look.
  void OnWindow(std::function<void()> call) {
    EXPECT_TRUE(m_runner->Run(*Window(0).Get(), std::move(call))) << "the window never ran the call";
  }
  // The font the client loads at its start, for the texts of a definition
  // that has no fonts of its own; waits for the request's end (4099 or
  // 4100), which may come after the language's 4108.
  void LoadClientFont() {
    CTndVariant lists = ParseJson(R"({"fonts": [{"id": "DejaVuSans", "file": ""}]})");
    lists.GetOrAdd("fonts")->GetVector()[0]->SetKey("file", AssetFile("fonts/DejaVuSans.ttf").c_str());
    int64_t request = 0;
    ASSERT_EQ(m_assets->BeginRequest(request), libvint::CAssetsManager::kRequestOpened);
    ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
    ASSERT_TRUE(m_assets->StartLoading());
    for (size_t count = m_baseline + 1;; ++count) {
      const auto messages = Window(0).WaitFor(count);
      ASSERT_GE(messages.size(), count);
      if (messages[count - 1].id == 4099 || messages[count - 1].id == 4100) break;
    }
  }
  // The table definition of the asset set whose views are tested.
  virtual std::string DefinitionFile() const { return "table/quorvelTable-Desktop.rdf.bin"; }
  void TearDown() override {
    Window(0).Get()->RemoveMessageCallback(m_runner);
    m_stage->Lock();
    m_installed.reset();
    seatstest::CSeatViewsTest::TearDown();
  }

  // The records of a stage list of the definition, added to the stage at
  // (0, 0) laid out in their own sizes; the first is returned.
  std::shared_ptr<libvint::CDisplayObject> PlaceList(const char* list, int32_t width, int32_t height) {
    return PlaceOn(*m_stage, list, width, height);
  }
  // The same on another stage of the window (a stage of the other orientation).
  std::shared_ptr<libvint::CDisplayObject> PlaceOn(libvint::CStage& stage, const char* list, int32_t width,
                                                   int32_t height) {
    CTndVariant* records = nullptr;
    EXPECT_TRUE(m_definitions.TryGet(list, &records)) << list;
    if (records == nullptr) return nullptr;
    std::shared_ptr<libvint::CDisplayObject> first;
    for (const TndVariantPtr& record : records->GetVector()) {
      auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(Creator().CreateFromDefinition(*record));
      EXPECT_TRUE(object);
      if (!object) continue;
      stage.AddChild(object);
      object->Measure(widgettest::Exactly(width), widgettest::Exactly(height));
      object->Layout(0, 0, width, height);
      if (!first) first = object;
    }
    return first;
  }
  // The ids posted to the window up to now, in order, once the window has
  // handed them all to its callbacks; what callbacks post meanwhile waits
  // for the next call.
  std::vector<uint32_t> Delivered() {
    constexpr uint32_t kEnd = 60001;
    m_stage->PostMessage(kEnd, CTndVariant());
    for (size_t count = m_baseline + 1;;) {
      const auto messages = Window(0).WaitFor(count);
      for (size_t i = m_baseline; i < messages.size(); ++i) {
        if (messages[i].id != kEnd) continue;
        std::vector<uint32_t> ids;
        for (size_t j = m_baseline; j < i; ++j) ids.push_back(messages[j].id);
        m_baseline = i + 1;
        return ids;
      }
      count = messages.size() + 1;
    }
  }
  platform::gpu::SRgbaImage LockedFrame() {
    m_stage->Lock();
    platform::gpu::SRgbaImage frame = Frame();
    m_stage->Unlock();
    return frame;
  }
  // Server messages reach the store as the connection hands them over.
  void Receive(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "drain-" + std::to_string(++m_drains)));
  }

  CTndVariant m_definitions;
  tndpokerlib::STndTableControlFactories m_factories;
  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  std::shared_ptr<tndpokerlib::testing::CLobbyTestContainer> m_container =
      std::make_shared<tndpokerlib::testing::CLobbyTestContainer>();
  std::unique_ptr<tndpokerlib::testing::CInstalledLobbyContainer> m_installed;
  std::shared_ptr<libvint_test::CWindowRunner> m_runner = std::make_shared<libvint_test::CWindowRunner>();
  int m_drains = 0;
};

}  // namespace jackpottest
