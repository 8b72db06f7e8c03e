#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/net/http_listener_pool_service.h"

namespace tndpokerlib::testing {

// A whole store whose HTTP transfers go to the loopback test server. A test
// that needs more in the context sets it in its own SetUp before calling this one.
class CHttpStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.IsRunning());
    m_context.httpPool = &m_pool;
    m_store = std::make_unique<CTalmirDB>(m_context);
  }

  // The table of the GUID as its concrete class, reached through the interface QueryTable gives.
  template <class TTable, class TInterface = TTable>
  TTable* Table(const char* guid) {
    void* found = nullptr;
    EXPECT_TRUE(m_store->QueryTable(guid, &found)) << guid;
    return static_cast<TTable*>(static_cast<TInterface*>(found));
  }

  // The reply the server gives on "/canned/<route>"; the route may carry
  // the server's options, such as "?hold=name".
  void SetCannedReply(const std::string& route, const std::string& body) {
    ASSERT_EQ("set\n", HttpCall(m_server.Url("/canned-reply/" + route), body, true));
  }

  CTestHttpServer m_server;
  CHttpListenerPoolService m_pool;
  CDataStoreHarness m_harness;
  STndDataStoreContext m_context = m_harness.Context();
  std::unique_ptr<CTalmirDB> m_store;
};

}  // namespace tndpokerlib::testing
