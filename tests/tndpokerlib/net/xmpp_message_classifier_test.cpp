#include "tndpokerlib/net/xmpp_message_classifier.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/record_members.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tests/tndpokerlib/net/xmpp_test_data.h"
#include "tests/tndpokerlib/net/xmpp_test_doubles.h"

namespace tndpokerlib {
namespace {

class XmppMessageClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_session.Parse(ReadNetTestJson("login_reply.json")));
    m_context.session = &m_session;
    m_context.poster = &m_poster;
    m_context.nextFlashNotificationId = [this] { return ++m_flashCounter; };
  }

  // The record of the one 108996 posted so far.
  CTndVariant PostedRecord() {
    const std::vector<CRecordingPoster::SPost> posts = m_poster.Posts();
    EXPECT_EQ(posts.size(), 1u);
    if (posts.empty()) return {};
    EXPECT_EQ(posts[0].id, VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED);
    EXPECT_TRUE(posts[0].mainWindowOnly);
    EXPECT_EQ(posts[0].data.GetType(), CTndVariant::TYPE_SHARED);
    return posts[0].data.GetShared() ? *posts[0].data.GetShared() : CTndVariant();
  }

  static const CTndVariant& Member(const CTndVariant& record, const char* key) {
    return TndRecord::Member(record, key);
  }

  CTndPokerTokenData m_session;
  CRecordingPoster m_poster;
  STndXmppClassifierContext m_context;
  int64_t m_flashCounter = 0;
};

TEST_F(XmppMessageClassifierTest, MarksEachKindOfRealMessage) {
  const struct {
    const char* file;
    const char* from;
    const char* tag;
    bool hand;
    bool promo;
    bool chat;
  } cases[] = {
      {"msg_act.json", "hand7@cgctrl.poker.test/h", "act", true, false, false},
      {"msg_hello_init.json", "t12@cgctrl.poker.test", "hello", false, false, false},
      {"msg_emote.json", "t12@cgctrl.poker.test", "emote", false, false, true},
      {"msg_lowbb.json", "t12@cgctrl.poker.test", "lowbb", true, false, false},
      {"msg_notify_modal.json", "notify.poker.test", "notify", false, false, false},
      {"msg_promogame.json", "promo@games.poker.test/engine", "play", false, true, false},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.file);
    m_poster.Clear();
    ASSERT_TRUE(TndClassifyXmppMessage(ReadNetTestFile(entry.file), entry.from, m_context));
    const CTndVariant record = PostedRecord();
    const CTndVariant& data = Member(record, "data");
    EXPECT_EQ(Member(record, "tag").GetStringRef(), entry.tag);
    EXPECT_EQ(Member(record, "handMsg").GetType(), CTndVariant::TYPE_BOOL);
    EXPECT_EQ(Member(record, "handMsg").ToBool(), entry.hand);
    EXPECT_EQ(record.HasKey("promogameMsg"), entry.promo);
    EXPECT_EQ(record.HasKey("tableChatMsg"), entry.chat);
    EXPECT_EQ(Member(data, "fromjid").GetStringRef(), entry.from);
    EXPECT_EQ(data.HasKey("hjid"), entry.hand);
    if (entry.hand) {
      EXPECT_EQ(Member(data, "hjid").GetStringRef(), entry.from);
    }
    EXPECT_GT(Member(data, "payLoad").Count(), 0u);
  }
}

TEST_F(XmppMessageClassifierTest, OnlyThePromotionGameComponentsOwnAddressMarksAPromotionGameMessage) {
  const struct {
    const char* from;
    bool promo;
  } cases[] = {
      {"promo@games.poker.test", true},
      {"promo@games.poker.test/engine", true},
      {"promo@games.poker.test.eu/engine", false},
      {"promo@cgctrl.poker.test", false},
      {"t12@cgctrl.poker.test", false},
  };
  // Another server component whose domain extends the promotion games' one.
  CTndVariant reply = ReadNetTestJson("login_reply.json");
  reply.SetKey("eujid", "promo@games.poker.test.eu");
  ASSERT_TRUE(m_session.Parse(reply));
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.from);
    m_poster.Clear();
    ASSERT_TRUE(TndClassifyXmppMessage(ReadNetTestFile("msg_promogame.json"), entry.from, m_context));
    EXPECT_EQ(PostedRecord().HasKey("promogameMsg"), entry.promo);
  }
}

TEST_F(XmppMessageClassifierTest, EveryHandTagIsAHandMessage) {
  for (const char* tag : {"pturn", "act", "finished", "blinds", "init", "deal", "turn", "flop", "river", "showcards",
                          "manualtb", "antes", "lowbb"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(TndIsHandMessageTag(tag));
  }
  for (const char* tag : {"hello", "notify", "emote", "", "Act", "tupdate"}) {
    SCOPED_TRACE(tag);
    EXPECT_FALSE(TndIsHandMessageTag(tag));
  }
}

TEST_F(XmppMessageClassifierTest, FlashNotificationsGetTheNextIdInPopupAndPayload) {
  const std::string flash = ReadNetTestFile("msg_notify_flash.json");
  for (int64_t expected : {1, 2}) {
    m_poster.Clear();
    ASSERT_TRUE(TndClassifyXmppMessage(flash, "notify.poker.test", m_context));
    const CTndVariant& payLoad = Member(Member(PostedRecord(), "data"), "payLoad");
    EXPECT_EQ(Member(Member(payLoad, "popup"), "clientFlashNotificationId").ToInt64(), expected);
    EXPECT_EQ(Member(payLoad, "clientFlashNotificationId").ToInt64(), expected);
  }
  m_poster.Clear();
  ASSERT_TRUE(TndClassifyXmppMessage(ReadNetTestFile("msg_notify_modal.json"), "notify.poker.test", m_context));
  const CTndVariant& payLoad = Member(Member(PostedRecord(), "data"), "payLoad");
  EXPECT_FALSE(payLoad.HasKey("clientFlashNotificationId"));
  EXPECT_FALSE(Member(payLoad, "popup").HasKey("clientFlashNotificationId"));
  EXPECT_EQ(m_flashCounter, 2);
}

TEST_F(XmppMessageClassifierTest, DropsMessagesFromSendersOutsideTheSession) {
  const std::string act = ReadNetTestFile("msg_act.json");
  for (const char* from : {"u2@localhost/client", "evil.example", "status.poker.test.evil.example/x", ""}) {
    SCOPED_TRACE(from);
    EXPECT_FALSE(TndClassifyXmppMessage(act, from, m_context));
  }
  STndXmppClassifierContext noSession = m_context;
  noSession.session = nullptr;
  EXPECT_FALSE(TndClassifyXmppMessage(act, "status.poker.test", noSession));
  EXPECT_TRUE(m_poster.Posts().empty());
}

TEST_F(XmppMessageClassifierTest, DropsMalformedAndHostileBodies) {
  const std::string deepNesting = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepObject = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(20000, '}');
    return text;
  }();
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"not JSON", "<html>"},
      {"truncated", R"({"tags": ["act"], "payLoad": {"p": [)"},
      {"array root", R"(["act"])"},
      {"no tags", R"({"payLoad": {}})"},
      {"tags not a list", R"({"tags": "act"})"},
      {"empty first tag", R"({"tags": [""], "payLoad": {}})"},
      {"number first tag", R"({"tags": [5], "payLoad": {}})"},
      {"empty tags", R"({"tags": []})"},
      {"deep lists", "{\"tags\": [\"act\"], \"payLoad\": " + deepNesting + "}"},
      {"deep objects", "{\"tags\": [\"act\"], \"payLoad\": " + deepObject + "}"},
      {"include", "#include \"/etc/passwd\"\n{\"tags\": [\"act\"]}"},
      {"popup not a record", R"({"tags": ["notify"], "payLoad": {"popup": 3}})"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    m_poster.Clear();
    const bool posted = TndClassifyXmppMessage(entry.body, "status.poker.test", m_context);
    if (std::string(entry.name) == "popup not a record") {
      EXPECT_TRUE(posted);
      continue;
    }
    EXPECT_FALSE(posted);
    EXPECT_TRUE(m_poster.Posts().empty());
  }
  EXPECT_EQ(m_flashCounter, 0);
}

}  // namespace
}  // namespace tndpokerlib
