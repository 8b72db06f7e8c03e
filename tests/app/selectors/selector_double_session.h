#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "tests/support/operator_double.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener2.h"
#include "tndpokerlib/net/platform_login.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace selectortest {

// Logs u1 in at the double and connects, on the test's thread: the store
// gets the session's token, and a connection manager posting to `poster`,
// installed as the process's, connects until its master connection is
// logged in (state 3). `beforeConnect` runs once the token has parsed. The
// caller shuts `xmpp` down.
inline void LoginAtDouble(COperatorDouble& operatorDouble, tndpokerlib::CTalmirDB& store,
                          const std::shared_ptr<tndpokerlib::CRecordingPoster>& poster,
                          std::shared_ptr<tndpokerlib::CXmppConnectionManager>& xmpp,
                          const std::function<void()>& beforeConnect = {}) {
  auto loginPoster = std::make_shared<tndpokerlib::CRecordingPoster>();
  tndpokerlib::CTndPlatformLogin login(loginPoster, std::make_shared<tndpokerlib::CTndHttpListener2>());
  ASSERT_TRUE(login.RequestToken(operatorDouble.Url("/poker/gettoken").c_str(), "T1", "client"));
  ASSERT_TRUE(loginPoster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED));
  const CTndVariant reply = loginPoster->PostsOf(tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED)[0].data;
  store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
  auto session = std::make_shared<tndpokerlib::CTndPokerTokenData>();
  ASSERT_TRUE(session->Parse(reply));
  if (beforeConnect) beforeConnect();
  xmpp = std::make_shared<tndpokerlib::CXmppConnectionManager>(poster, session);
  tndpokerlib::TndSetXmppConnectionManager(xmpp);
  ASSERT_TRUE(xmpp->Connect());
  ASSERT_TRUE(poster->WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, [](const CTndVariant& data) {
    return TndRecord::Member(data, "state").ToInt32() == 3;
  }));
}

// Waits for the double's reply of that tag, hands every reply of that tag
// posted to `poster` to the store, and waits until the store applied them.
inline void DeliverReplies(tndpokerlib::CRecordingPoster& poster, tndpokerlib::CTalmirDB& store,
                           tndpokerlib::testing::CRecordingPoster& storePoster, const char* tag) {
  const auto isReply = [tag](const CTndVariant& data) {
    const CTndVariant& record = data.GetType() == CTndVariant::TYPE_SHARED ? *data.GetShared() : data;
    return TndRecord::Text(TndRecord::Member(record, "tag")) == tag;
  };
  ASSERT_TRUE(poster.WaitForPost(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, isReply)) << tag;
  for (const auto& post : poster.PostsOf(tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)) {
    if (isReply(post.data)) store.OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, post.data);
  }
  ASSERT_TRUE(tndpokerlib::testing::DrainStore(store, storePoster, tag));
}

}  // namespace selectortest
