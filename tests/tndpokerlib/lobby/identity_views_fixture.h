#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/object.h"
#include "foundation/server_clock.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/folders.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/lobby/helpers/lobby_test_container.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tests/libvint/media/media_test_files.h"
#include "tndpokerlib/controls/poker_control_types.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib::testing {

// The identity views against the operator test double: a real data store,
// installed in the process-wide container, the player logged in at the
// double and connected to its prosody, the English lobby texts and the asset
// set's identity records. The store's posts are recorded; the test hands the
// views what the lobby window would (ForwardStorePost).
class CIdentityViewsTest : public CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    ASSERT_TRUE(m_double.IsRunning());
    TndRegisterPokerControlTypes(m_creator);
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/identityViews.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    m_store = std::make_unique<CTalmirDB>(m_harness.Context());
    m_container->store = m_store.get();
    m_installed = std::make_unique<CInstalledLobbyContainer>(m_container);
    m_xmppPoster->onPost = [this](const SPosted& post) {
      if (post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) m_store->OnMessage(nullptr, post.id, post.data);
    };
  }
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    TndSetXmppConnectionManager(nullptr);
    m_installed.reset();
    libvint::TndSetLocalizerOverride(nullptr);
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
    CLobbyWindowTest::TearDown();
  }

  // Sets the double's identity state (see tools/operatord/identities.py).
  void Identity(const std::string& json) {
    ASSERT_NE(m_double.Control("POST", "identity", json).find("\"ok\": true"), std::string::npos);
  }
  // Logs u1 in with ticket T1, hands the store the session (allowing
  // `maxIdentities`), connects and fills the profile from the double.
  void Connect(int32_t maxIdentities = 1) {
    auto loginPoster = std::make_shared<CRecordingPoster>();
    CTndPlatformLogin login(loginPoster, std::make_shared<CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitFor([](const SPosted& p) { return p.id == VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED; }));
    CTndVariant reply = loginPoster->PostedWithId(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    reply.SetKey("maxidentities", maxIdentities);
    m_store->OnMessage(nullptr, VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    m_session = std::make_shared<CTndPokerTokenData>();
    ASSERT_TRUE(m_session->Parse(reply));
    // The parse set the clock offset from the double's time of a moment ago,
    // a second off once a second ended meanwhile: the tests' clock is the server's.
    TndSetServerClockOffset(0);
    m_xmpp = std::make_shared<CXmppConnectionManager>(m_xmppPoster, m_session);
    TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const SPosted& p) {
      return p.id == VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && p.data.GetMap().count("state") != 0 &&
             p.data.GetMap().at("state")->ToInt32() == 3;
    }));
    ASSERT_TRUE(TndSendGetPlayerProfile());
    ASSERT_TRUE(WaitForStorePosts(VRM_TNDPOKERLIB_DB_PLAYER_PROFILE_UPDATED, 1));
  }
  // Waits until the store posted `count` messages of the id.
  bool WaitForStorePosts(uint32_t id, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_harness.poster.PostedWithId(id).size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
  // The `nth` (from 1) post of the id, once it came.
  CTndVariant StorePost(uint32_t id, size_t nth) {
    EXPECT_TRUE(WaitForStorePosts(id, nth)) << id;
    const std::vector<SPosted> posts = m_harness.poster.PostedWithId(id);
    return posts.size() >= nth ? posts[nth - 1].data : CTndVariant();
  }
  // The commands of an action the double received, once `count` came.
  CTndVariant Commands(const std::string& action, int count) {
    return ParseJson(m_double.Received("kind=xmpp&action=" + action, count));
  }
  std::string ParamsOf(const CTndVariant& commands, size_t index) {
    if (commands.Count() <= index) return "<none>";
    return ToJson(*commands.GetVector()[index]->GetMap().at("params"));
  }
  // Waits until the window's message thread delivered `count` messages of the id.
  bool WaitForPosted(uint32_t id, size_t count = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const std::vector<uint32_t> ids = m_recorder->Ids();
      if (static_cast<size_t>(std::count(ids.begin(), ids.end(), id)) >= count) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }
  // Adds a tree of the identity records to the stage.
  std::shared_ptr<libvint::CDisplayObject> AddTree(const char* record) {
    CTndVariant* definition = nullptr;
    EXPECT_TRUE(m_definitions.TryGet(record, &definition)) << record;
    if (definition == nullptr) return nullptr;
    m_stage->Lock();
    std::shared_ptr<libvint::CDisplayObject> tree = m_creator.CreateFromDefinition(*definition);
    if (tree) m_stage->AddChild(tree);
    m_stage->Unlock();
    return tree;
  }
  void Layout() {
    m_stage->Lock();
    m_stage->RequestLayout();
    m_stage->UpdateLayout();
    m_stage->Unlock();
  }

  COperatorDouble m_double;
  CDataStoreHarness m_harness;
  std::unique_ptr<CTalmirDB> m_store;
  std::shared_ptr<CLobbyTestContainer> m_container = std::make_shared<CLobbyTestContainer>();
  std::unique_ptr<CInstalledLobbyContainer> m_installed;
  std::shared_ptr<CRecordingPoster> m_xmppPoster = std::make_shared<CRecordingPoster>();
  std::shared_ptr<CTndPokerTokenData> m_session;
  std::shared_ptr<CXmppConnectionManager> m_xmpp;
  libvint::CLangLocalizer m_texts;
  CTndVariant m_definitions;
};

}  // namespace tndpokerlib::testing
