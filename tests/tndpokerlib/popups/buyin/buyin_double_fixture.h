#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "foundation/server_clock.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/net/command_senders.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace buyintest {

// The player u1 logged in at the operator double (ticket T1) and connected
// to its prosody: the store gets every message the connection receives, and
// the test takes the table messages it waits for. `TFixture` is a popup
// fixture with m_store and m_harness.
template <class TFixture>
class TBuyInDoubleTest : public TFixture {
 protected:
  void TearDown() override {
    if (m_xmpp) m_xmpp->Shutdown();
    tndpokerlib::TndSetXmppConnectionManager(nullptr);
    TFixture::TearDown();
  }
  void Connect(const std::string& jurisdiction = "MT") {
    ASSERT_TRUE(m_double.IsRunning());
    auto loginPoster = std::make_shared<tndpokerlib::testing::CRecordingPoster>();
    tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
    ASSERT_TRUE(login.RequestToken(m_double.Url("/poker/gettoken").c_str(), "T1", "client"));
    ASSERT_TRUE(loginPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED;
    }));
    CTndVariant reply = loginPoster->PostedWithId(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
    reply.SetKey("jurisdiction", jurisdiction.c_str());
    this->m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
    auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
    ASSERT_TRUE(session->Parse(reply));
    // The token sets the offset from the double's real time against the held
    // wall clock; the test's times are on the held clock.
    TndSetServerClockOffset(0);
    m_xmppPoster->onPost = [this](const tndpokerlib::testing::SPosted& post) {
      if (post.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)
        this->m_store->OnMessage(nullptr, post.id, post.data);
    };
    m_xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(m_xmppPoster, session);
    tndpokerlib::TndSetXmppConnectionManager(m_xmpp);
    ASSERT_TRUE(m_xmpp->Connect());
    ASSERT_TRUE(m_xmppPoster->WaitFor([](const tndpokerlib::testing::SPosted& p) {
      return p.id == tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE && p.data.GetMap().count("state") != 0 &&
             p.data.GetMap().at("state")->ToInt32() == 3;
    }));
  }
  // Sends a body from the double and waits until the store applied it (a
  // marker sent after it from the same address comes back).
  void Push(const std::string& from, const std::string& body) {
    ASSERT_TRUE(m_double.SendToClient(from, body));
    const std::string marker = "m" + std::to_string(++m_markers);
    ASSERT_TRUE(m_double.SendToClient(
        from, R"({"tags": ["getmoneyinplay", "ok"], "payLoad": {"moneyinplay": ")" + marker + R"("}})"));
    ASSERT_TRUE(this->m_harness.poster.WaitFor([&](const tndpokerlib::testing::SPosted& post) {
      return post.id == tndpokerlib::VRM_TNDPOKERLIB_MONEY_IN_PLAY_UPDATED && post.data.ToString() == marker;
    }));
  }
  // The `nth` (from 1) table message with that first tag the connection received.
  CTndVariant TableMessage(const std::string& tag, size_t nth) {
    CTndVariant found;
    size_t seen = 0;
    m_xmppPoster->WaitFor([&](const tndpokerlib::testing::SPosted& post) {
      if (post.id != tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED) return false;
      const std::shared_ptr<CTndVariant> shared = post.data.GetShared();
      CTndVariant* record = nullptr;
      CTndVariant* tags = nullptr;
      if (!shared || !shared->TryGet("data", &record) || !record->TryGet("tags", &tags) || tags->Count() == 0)
        return false;
      if (tags->GetVector()[0]->ToString() != tag.c_str() || ++seen < nth) return false;
      found = *record;
      return true;
    });
    return found;
  }
  CTndVariant Commands(const std::string& action, int count) {
    return tndpokerlib::testing::ParseJson(m_double.Received("kind=xmpp&action=" + action, count));
  }

  COperatorDouble m_double;
  std::shared_ptr<tndpokerlib::testing::CRecordingPoster> m_xmppPoster =
      std::make_shared<tndpokerlib::testing::CRecordingPoster>();
  std::shared_ptr<tndpokerlib::CXmppConnectionManager> m_xmpp;
  int32_t m_markers = 0;
};

}  // namespace buyintest
