#include "tndpokerlib/net/internal/xmpp_stanza_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tndpokerlib {
namespace {

const std::string kHeader =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' from='localhost' version='1.0'>";

struct SGateRun {
  std::string passed;
  std::vector<std::pair<size_t, std::string>> refused;
};

// Feeds the stream in pieces of `piece` bytes, as the network may cut it.
SGateRun FeedInPieces(size_t limit, const std::string& stream, size_t piece) {
  SGateRun run;
  CXmppStanzaGate gate(limit, [&run](size_t bytes, const std::string& from) { run.refused.emplace_back(bytes, from); });
  for (size_t at = 0; at < stream.size(); at += piece) run.passed += gate.Feed(stream.substr(at, piece));
  return run;
}

TEST(XmppStanzaGateTest, PassesTheStreamAndStanzasUpToTheLimitWholeAndDropsLargerOnes) {
  const std::string small = "<message from='t1@poker.localhost/t'><body>{&quot;a&quot;:1}</body></message>";
  const std::string large =
      "<message from=\"t2@poker.localhost/t\" to='u1@localhost'><body>" + std::string(300, 'x') + "</body></message>";
  const std::string selfClosed = "<presence from='localhost'/>";
  const std::string quotedMarkup = "<iq id='a>b' type='result'><q v=\"</iq>\"/></iq>";
  const std::string cdata = "<message><body><![CDATA[</message><x>]]></body></message>";
  const std::string comment = "<!-- <message> -->";
  const struct {
    const char* name;
    std::string stream;
    std::string passed;
    std::vector<std::pair<size_t, std::string>> refused;
  } cases[] = {
      {"small stanzas and keep-alive blanks pass",
       kHeader + small + " \n" + selfClosed,
       kHeader + small + " \n" + selfClosed,
       {}},
      {"a large stanza is dropped, the next one passes",
       kHeader + large + small,
       kHeader + small,
       {{large.size(), "t2@poker.localhost/t"}}},
      {"markup inside quotes and CDATA ends nothing",
       kHeader + quotedMarkup + cdata + small,
       kHeader + quotedMarkup + cdata + small,
       {}},
      {"a comment between stanzas passes", kHeader + comment + small, kHeader + comment + small, {}},
      {"a restarted stream and its end pass",
       kHeader + small + kHeader + selfClosed + "</stream:stream>",
       kHeader + small + kHeader + selfClosed + "</stream:stream>",
       {}},
      {"text between stanzas passes up to the limit", kHeader + "stray" + small, kHeader + "stray" + small, {}},
      {"longer text between stanzas is dropped", kHeader + std::string(300, 't') + small, kHeader + small, {{300, ""}}},
      {"a large stanza without a sender",
       kHeader + "<message>" + std::string(300, 'y') + "</message>" + small,
       kHeader + small,
       {{309 + 10, ""}}},
  };
  for (const auto& entry : cases) {
    for (size_t piece : {size_t(1), size_t(7), entry.stream.size()}) {
      SCOPED_TRACE(std::string(entry.name) + ", pieces of " + std::to_string(piece));
      const SGateRun run = FeedInPieces(200, entry.stream, piece);
      EXPECT_EQ(run.passed, entry.passed);
      EXPECT_EQ(run.refused, entry.refused);
    }
  }
}

TEST(XmppStanzaGateTest, AStanzaThatOutgrowsTheLimitPassesNothingAndIsRefusedOnceWhenItEnds) {
  std::vector<size_t> refused;
  CXmppStanzaGate gate(1024, [&refused](size_t bytes, const std::string&) { refused.push_back(bytes); });
  EXPECT_EQ(gate.Feed(kHeader), kHeader);
  EXPECT_EQ(gate.Feed("<message><body>"), "");
  const std::string chunk(64 * 1024, 'z');
  for (int i = 0; i < 64; ++i) EXPECT_EQ(gate.Feed(chunk), "");
  EXPECT_TRUE(refused.empty()) << "refused only once it ends";
  EXPECT_EQ(gate.Feed("</body></message><presence/>"), "<presence/>");
  EXPECT_EQ(refused, (std::vector<size_t>{15 + 64 * chunk.size() + 17}));
}

}  // namespace
}  // namespace tndpokerlib
