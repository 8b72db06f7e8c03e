#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/browser/wire_channel.h"
#include "platform/browser/wire_frame.h"

namespace {

using platform::browser::CListValue;
using platform::browser::CValue;
using platform::browser::CWireChannel;
using platform::browser::CWireFrame;
using platform::browser::EFrameKind;
using platform::browser::EValueType;

std::vector<uint8_t> Encoded(const CWireFrame& frame) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(frame.Encode(bytes));
  return bytes;
}

bool DecodeBody(const std::vector<uint8_t>& bytes, CWireFrame& frame) {
  return frame.Decode(bytes.data() + 4, bytes.size() - 4);
}

TEST(WireFrameTest, ProcessMessageKeepsEveryValueType) {
  auto list = CListValue::Create();
  list->SetString(0, "1.0");
  list->SetInt(1, -7);
  list->SetBool(2, true);
  list->SetDouble(3, 2.5);
  list->SetNull(4);
  list->SetString(5, std::string("a\0b", 3));
  CWireFrame decoded;
  ASSERT_TRUE(DecodeBody(
      Encoded(CWireFrame(EFrameKind::kProcessMessage).AddText("1.0").AddText("__sendMessage").SetList(list)), decoded));
  EXPECT_EQ(decoded.GetKind(), EFrameKind::kProcessMessage);
  EXPECT_EQ(decoded.Text(1), "__sendMessage");
  ASSERT_EQ(decoded.List()->GetSize(), 6u);
  EXPECT_EQ(decoded.List()->GetType(0), EValueType::kString);
  EXPECT_EQ(decoded.List()->GetInt(1), -7);
  EXPECT_EQ(decoded.List()->GetType(2), EValueType::kBool);
  EXPECT_TRUE(decoded.List()->GetBool(2));
  EXPECT_EQ(decoded.List()->GetType(3), EValueType::kDouble);
  EXPECT_DOUBLE_EQ(decoded.List()->GetDouble(3), 2.5);
  EXPECT_EQ(decoded.List()->GetType(4), EValueType::kEmpty);
  EXPECT_EQ(decoded.List()->GetString(5), std::string("a\0b", 3));
}

TEST(WireFrameTest, EncodeRefusesFieldsThatDoNotFitTheKind) {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(CWireFrame(EFrameKind::kTitle).AddText("only one").Encode(bytes));
  EXPECT_FALSE(CWireFrame(EFrameKind::kClose).AddText("extra").Encode(bytes));
  EXPECT_FALSE(CWireFrame(EFrameKind::kTitle).AddText("a").AddText("b").SetList(CListValue::Create()).Encode(bytes));
  EXPECT_TRUE(CWireFrame(EFrameKind::kClose).Encode(bytes));
}

TEST(WireFrameTest, DecodeRefusesMalformedBodies) {
  const std::vector<uint8_t> title = Encoded(CWireFrame(EFrameKind::kTitle).AddText("1.0").AddText("hello"));
  const std::vector<uint8_t> body(title.begin() + 4, title.end());
  struct SCase {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated(body.begin(), body.end() - 1);
  std::vector<uint8_t> trailing = body;
  trailing.push_back(0);
  std::vector<uint8_t> unknownKind = body;
  unknownKind[0] = 99;
  std::vector<uint8_t> textTooLong = body;
  textTooLong[1] = 0xFF;
  const std::vector<uint8_t> badValueType = {4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 9};
  const std::vector<uint8_t> badBool = {4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 2};
  const std::vector<uint8_t> countTooLarge = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  const SCase cases[] = {{"empty", {}},
                         {"truncated", truncated},
                         {"trailing byte", trailing},
                         {"unknown kind", unknownKind},
                         {"text longer than the frame", textTooLong},
                         {"unknown value type", badValueType},
                         {"bool neither 0 nor 1", badBool},
                         {"list count beyond the frame", countTooLarge}};
  for (const SCase& entry : cases) {
    CWireFrame frame;
    EXPECT_FALSE(frame.Decode(entry.bytes.data(), entry.bytes.size())) << entry.name;
  }
}

TEST(WireChannelTest, CarriesFramesAndClosesOnAnOversizedLength) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  CWireChannel sender(fds[0]);
  CWireChannel receiver(fds[1]);
  ASSERT_TRUE(sender.Send(CWireFrame(EFrameKind::kConsole).AddText("1.0").AddText("line")));
  CWireFrame frame;
  ASSERT_EQ(receiver.Receive(frame, 5000), CWireChannel::EReceive::kFrame);
  EXPECT_EQ(frame.Text(1), "line");
  EXPECT_EQ(receiver.Receive(frame, 0), CWireChannel::EReceive::kTimeout);
  const uint8_t oversized[] = {0x01, 0x00, 0x80, 0x00, 8};
  ASSERT_EQ(::send(fds[0], oversized, sizeof oversized, 0), static_cast<ssize_t>(sizeof oversized));
  EXPECT_EQ(receiver.Receive(frame, 5000), CWireChannel::EReceive::kClosed);
  EXPECT_TRUE(receiver.IsClosed());
}

TEST(WireChannelTest, SendToAClosedPeerFailsWithoutASignal) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  CWireChannel sender(fds[0]);
  ::close(fds[1]);
  EXPECT_FALSE(sender.Send(CWireFrame(EFrameKind::kClose)));
}

}  // namespace
