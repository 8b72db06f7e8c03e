#include "tndpokerlib/services/poker_hand_history_export_service.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/services/account_services_fixture.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/services/hand_history_feed.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;
using testing::ToJson;

std::string Compressed(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uLong>(text.size()), 9));
  out.resize(size);
  return out;
}

std::string Base64(const std::string& bytes) {
  std::vector<unsigned char> text(4 * ((bytes.size() + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(text.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(length));
}

std::string Hh(const std::string& text) { return Base64(Compressed(text)); }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file under the folder with its size, so that two states compare.
std::map<std::string, uintmax_t> Tree(const std::string& folder) {
  std::map<std::string, uintmax_t> files;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code sizeError;
    const uintmax_t size = it->is_regular_file(sizeError) ? it->file_size(sizeError) : 0;
    files[it->path().string()] = sizeError ? 0 : size;
  }
  return files;
}

TEST(HandHistoryFeedTest, NamesTheFileByFilenameOrByTheLocalDayAndInstance) {
  const std::string hh = Hh("text");
  const struct {
    const char* payLoad;
    int32_t minutes;
    const char* name;
  } cases[] = {
      {R"({"timestamp": 1777674600, "instance": "cg0a1b2c"})", 0, "HH2026-05-01 Tcg0a1b2c.txt"},
      {R"({"timestamp": 1777674600, "instance": "cg0a1b2c"})", 120, "HH2026-05-02 Tcg0a1b2c.txt"},
      {R"({"timestamp": "1777674600", "instance": "tt77"})", -1440, "HH2026-04-30 Ttt77.txt"},
      {R"({"timestamp": 3600, "instance": "x"})", -120, "HH1970-01-01 Tx.txt"},
      {R"({"timestamp": 3600, "instance": "x", "filename": "mine.txt"})", 0, "mine.txt"},
      {R"({"timestamp": 3600})", 0, ""},
      {R"({"instance": "x"})", 0, ""},
      {R"({"timestamp": "soon", "instance": "x"})", 0, ""},
      {R"({"timestamp": 3600, "instance": 12})", 0, ""},
  };
  for (const auto& c : cases) {
    CTndVariant payLoad = ParseJson(c.payLoad);
    payLoad.SetKey("hh", hh);
    TTndString<char> name;
    std::string bytes;
    EXPECT_EQ(*c.name != 0, TndDecodeHandHistoryFeed(payLoad, c.minutes, kTndMaxHandTextBytes, name, bytes))
        << c.payLoad;
    EXPECT_EQ(c.name, std::string(name)) << c.payLoad;
    if (*c.name) {
      EXPECT_EQ("text\n\n\n", bytes);
    }
  }
}

// Long instances and file names are shortened by one rule in both branches
// of a push and in the export's local names: within the cap, still apart,
// the same every time, the extension kept.
TEST(HandHistoryFeedTest, LongNamesAreCappedAlikeKeepingThemApartAndTheirExtension) {
  const std::string hh = Hh("text");
  const std::string longInstance(230, 'a');
  const std::string otherInstance = std::string(229, 'a') + "b";
  auto decoded = [&hh](const std::string& json) {
    CTndVariant payLoad = ParseJson(json);
    payLoad.SetKey("hh", hh);
    TTndString<char> name;
    std::string bytes;
    EXPECT_TRUE(TndDecodeHandHistoryFeed(payLoad, 0, kTndMaxHandTextBytes, name, bytes)) << json;
    return std::string(name);
  };
  const std::vector<std::string> names = {
      decoded(R"({"timestamp": 3600, "instance": ")" + longInstance + R"("})"),
      decoded(R"({"timestamp": 3600, "instance": ")" + otherInstance + R"("})"),
      decoded(R"({"timestamp": 3600, "instance": "x", "filename": ")" + std::string(300, 'f') + R"(.txt"})"),
      decoded(R"({"timestamp": 3600, "instance": ")" + std::string(300, 'a') + R"("})"),
  };
  for (const std::string& name : names) {
    EXPECT_EQ(name.size(), kTndMaxHandFileNameBytes) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    EXPECT_TRUE(TndIsSafeHandFileName(name)) << name;
  }
  EXPECT_NE(names[0], names[1]);
  EXPECT_EQ(names[0], decoded(R"({"timestamp": 3600, "instance": ")" + longInstance + R"("})"));
  EXPECT_EQ(std::string(TndCapHandFileName("short.txt")), "short.txt");
  EXPECT_EQ(TndCapHandFileName(std::string(250, 'z') + ".verylongextension").size(), kTndMaxHandFileNameBytes);
}

class HandHistoryExportTest : public testing::CAccountServicesTest {
 protected:
  void TearDown() override {
    if (m_service) m_service->Shutdown();
    m_service.reset();
    CAccountServicesTest::TearDown();
  }

  ITndCommonDBUserSettingsTable* LocalSettings() {
    return FindTable<ITndCommonDBUserSettingsTable>(m_store.get(), kLocalSettingsTableGuid);
  }
  CTndPokerHandHistoryExportService& Make(const std::string& configuration = "{}",
                                          const STndHandHistoryExportSettings& settings = {}) {
    m_service = std::make_unique<CTndPokerHandHistoryExportService>(m_context, settings);
    EXPECT_TRUE(m_service->Init(ParseJson(configuration)));
    return *m_service;
  }
  void StoreLocally() { LocalSettings()->SetValue("settingStoreHHLocally", CTndVariant(true)); }
  // A push as the classifier hands it on.
  void Push(const std::string& payLoad) {
    m_serverMessages.Dispatch(testing::ServerMessage(R"({"tags": ["hhfeed"], "payLoad": )" + payLoad + "}"));
  }
  std::string Automatic() { return m_service->GetAutomaticExportFolder(); }
  bool WaitForFile(const std::string& path) {
    return testing::WaitUntil([&] { return std::filesystem::exists(path); });
  }
  // Hands the service the XMPP messages that came since the last call.
  void DeliverXmpp() {
    const auto posts = m_poster->Posts();
    for (; m_delivered < posts.size(); ++m_delivered)
      if (posts[m_delivered].id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED)
        m_serverMessages.Dispatch(posts[m_delivered].data);
  }
  std::string Posted(uint32_t id) {
    std::string text;
    for (const auto& post : m_poster->PostsOf(id))
      text += (text.empty() ? "" : " ") +
              (post.data.GetType() == CTndVariant::TYPE_MAP ? ToJson(post.data) : std::string(post.data.ToString()));
    return text;
  }

  std::unique_ptr<CTndPokerHandHistoryExportService> m_service;
  size_t m_delivered = 0;
};

TEST_F(HandHistoryExportTest, DefaultFoldersAreMadeUnderTheDocumentsRootAndBothSwitchesOffRefuseTheService) {
  Make();
  const std::string root = m_harness.home.DocumentsFolder() + "MorvikPoker/History/Exports/";
  EXPECT_EQ(root + "Automatic/", Automatic());
  EXPECT_EQ(root + "Manual/", std::string(m_service->GetManualExportFolder()));
  EXPECT_TRUE(std::filesystem::is_directory(root + "Automatic"));
  EXPECT_TRUE(std::filesystem::is_directory(root + "Manual"));

  const std::string chosen = m_harness.home.Root() + "chosen";
  m_service->OnMessage(nullptr, VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED,
                       ParseJson(R"({"exportHHLocalFolder": ")" + chosen + R"(", "exportRequestHHLocalFolder": ""})"));
  EXPECT_EQ(chosen + "/", Automatic());
  EXPECT_FALSE(std::filesystem::exists(chosen)) << "a folder the player chose is never made";
  EXPECT_EQ(root + "Manual/", std::string(m_service->GetManualExportFolder())) << "empty: the default";

  EXPECT_FALSE(m_service->RequestExport("holdem", 1, 2)) << "no requests to a bare path without a link";
  ASSERT_TRUE(Config()->SetValue("disableHandHistoryFeeder", CTndVariant(true)));
  ASSERT_TRUE(Config()->SetValue("disableHandHistoryDownloadRequests", CTndVariant(true)));
  CTndPokerHandHistoryExportService off(m_context);
  EXPECT_FALSE(off.Init(ParseJson("{}")));
}

TEST_F(HandHistoryExportTest, PushesFromTheDoubleAreAppendedToOneFilePerTableAndLocalDay) {
  StoreLocally();
  m_timeZoneMinutes = 120;
  Connect();
  Make();
  ASSERT_TRUE(m_service->IsStoringHandsLocally());
  ASSERT_TRUE(m_service->Start());
  // 2026-05-01 22:30 UTC is already 2 May in a zone two hours ahead;
  // 2026-04-30 21:59:59 UTC is still 30 April there.
  const struct {
    const char* instance;
    int64_t timestamp;
    const char* text;
  } hands[] = {
      {"cg0a1b2c", 1777674600, "Hand #1\r\nSeat 1: ann (€10)\n"},
      {"cg0a1b2c", 1777755600, "Hand #2 \xe2\x99\xa0"},
      {"tt77", 1777674600, "Hand #3"},
      {"cg0a1b2c", 1777586399, "Hand #4"},
  };
  for (const auto& hand : hands)
    ASSERT_TRUE(m_double.SendToClient("table-11@poker.localhost", R"({"tags": ["hhfeed"], "payLoad": {"timestamp": )" +
                                                                      std::to_string(hand.timestamp) +
                                                                      R"(, "instance": ")" + hand.instance +
                                                                      R"(", "hh": ")" + Hh(hand.text) + R"("}})"));
  ASSERT_TRUE(m_double.SendToClient(
      "table-11@poker.localhost",
      R"({"tags": ["hhfeed"], "payLoad": {"filename": "My hands.txt", "timestamp": "1777584600", "instance": "x", )"
      R"("hh": ")" +
          Hh("Hand #5") + R"("}})"));
  ASSERT_TRUE(m_poster->WaitFor([](const auto& posts) {
    int feeds = 0;
    for (const auto& post : posts) feeds += post.id == VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED;
    return feeds >= 5;
  }));
  DeliverXmpp();
  ASSERT_TRUE(m_service->Stop());
  EXPECT_EQ(std::string("Hand #1\r\nSeat 1: ann (€10)\n\n\n\nHand #2 \xe2\x99\xa0\n\n\n"),
            ReadFile(Automatic() + "HH2026-05-02 Tcg0a1b2c.txt"));
  EXPECT_EQ("Hand #3\n\n\n", ReadFile(Automatic() + "HH2026-05-02 Ttt77.txt"));
  EXPECT_EQ("Hand #4\n\n\n", ReadFile(Automatic() + "HH2026-04-30 Tcg0a1b2c.txt"));
  EXPECT_EQ("Hand #5\n\n\n", ReadFile(Automatic() + "My hands.txt")) << "the file name wins";
  EXPECT_EQ(4u, Tree(Automatic()).size());
}

TEST_F(HandHistoryExportTest, UnsafeNamesBadStreamsAndBombsWriteNothingAnywhere) {
  StoreLocally();
  Make();
  ASSERT_TRUE(m_service->Start());
  const std::string good = Hh("Hand");
  const std::string outside = m_harness.home.WriteFile("outside.txt", "mine");
  std::filesystem::create_symlink(outside, Automatic() + "link.txt");
  Push(R"({"filename": "link.txt", "hh": ")" + good + R"("})");
  const auto before = Tree(m_harness.home.Root());
  for (const char* name : {"../x", "/abs", "a/b", "..", ".", ".hidden", "", "a\\b", "tab\tname", "x\ny"}) {
    CTndVariant payLoad = ParseJson(R"({"hh": ")" + good + R"("})");
    payLoad.SetKey("filename", name);
    m_serverMessages.Dispatch(testing::ServerMessage(R"({"tags": ["hhfeed"], "payLoad": )" + ToJson(payLoad) + "}"));
  }
  for (const char* instance : {"../evil", "a/b", "", "cg 1"})
    Push(R"({"timestamp": 1777584600, "instance": ")" + std::string(instance) + R"(", "hh": ")" + good + R"("})");
  Push(R"({"filename": "not-base64.txt", "hh": "a$b="})");
  Push(R"({"filename": "no-hh.txt"})");
  // 64 MiB of text in some 64 KiB of stream.
  Push(R"({"filename": "bomb.txt", "hh": ")" + Hh(std::string(64u << 20, 'x')) + R"("})");
  // Everything queued before it has been handled once this file is there.
  Push(R"({"filename": "last.txt", "hh": ")" + good + R"("})");
  ASSERT_TRUE(WaitForFile(Automatic() + "last.txt"));
  auto after = Tree(m_harness.home.Root());
  after.erase(Automatic() + "last.txt");
  EXPECT_EQ(before, after);
  EXPECT_EQ("mine", ReadFile(outside)) << "a link is never followed";
}

TEST_F(HandHistoryExportTest, ADamagedStreamWritesTheTextBeforeTheDamage) {
  StoreLocally();
  Make();
  ASSERT_TRUE(m_service->Start());
  std::string text;
  for (int line = 0; line < 2000; ++line) text += "Line " + std::to_string(line) + " of the hand\n";
  const std::string stream = Compressed(text);
  Push(R"({"filename": "cut.txt", "hh": ")" + Base64(stream.substr(0, stream.size() / 2)) + R"("})");
  Push(R"({"filename": "garbage.txt", "hh": ")" + Base64("not a zlib stream") + R"("})");
  Push(R"({"filename": "last.txt", "hh": ")" + Hh("x") + R"("})");
  ASSERT_TRUE(WaitForFile(Automatic() + "last.txt"));
  const std::string cut = ReadFile(Automatic() + "cut.txt");
  ASSERT_GT(cut.size(), 100u);
  EXPECT_EQ(text.substr(0, cut.size() - 3) + "\n\n\n", cut);
  EXPECT_LT(cut.size(), text.size());
  EXPECT_EQ("\n\n\n", ReadFile(Automatic() + "garbage.txt"));
}

TEST_F(HandHistoryExportTest, StopWritesEveryQueuedHandBeforeItReturns) {
  StoreLocally();
  Make();
  ASSERT_TRUE(m_service->Start());
  EXPECT_FALSE(m_service->Start()) << "one feeder thread";
  std::string expected;
  for (int hand = 0; hand < 200; ++hand) {
    const std::string text = "Hand #" + std::to_string(hand);
    Push(R"({"filename": "all.txt", "hh": ")" + Hh(text) + R"("})");
    expected += text + "\n\n\n";
  }
  ASSERT_TRUE(m_service->Stop());
  EXPECT_EQ(expected, ReadFile(Automatic() + "all.txt"));
}

class HandHistoryExportRequestsTest : public HandHistoryExportTest {
 protected:
  void SetUp() override {
    HandHistoryExportTest::SetUp();
    SetLink("pokercapi", m_double.Url("/"));
    Connect();
  }
  bool SetExports(const std::string& exportsJson) {
    return Control("hh-exports", R"({"exports": )" + exportsJson + "}");
  }
  void Announce() {
    m_serverMessages.Dispatch(testing::ServerMessage(R"({"tags": ["notify", "hhexport"], "payLoad": {}})"));
  }
  // Waits for the n-th post of the id.
  bool WaitPosts(uint32_t id, size_t count) {
    return m_poster->WaitFor([&](const auto& posts) {
      size_t found = 0;
      for (const auto& post : posts) found += post.id == id;
      return found >= count;
    });
  }
  std::vector<SHandHistoryExport> Exports() {
    std::vector<SHandHistoryExport> exports;
    m_service->GetExports(exports);
    return exports;
  }
};

TEST_F(HandHistoryExportRequestsTest, RequestAndListCarryTheSessionAndTheCooldownAndBusyRulesHold) {
  struct SCase {
    const char* name;
    int64_t limitMs;
    const char* listedStatus;
    int64_t advanceMs;
    bool canRequest;
  };
  const SCase cases[] = {
      {"no cooldown, still queued", 0, "queued", 0, false}, {"no cooldown, processing", 0, "processing", 0, false},
      {"no cooldown, ready", 0, "ready", 0, true},          {"cooldown running", 5000, "ready", 4900, false},
      {"cooldown over", 5000, "ready", 5000, true},
  };
  const std::string token = ParseJson(m_double.Tokens()).GetMap().at("u1")->ToString();
  for (const SCase& c : cases) {
    m_poster->Clear();
    ASSERT_TRUE(SetExports("[]"));
    Make(R"({"handHistoryExportService": {"exportRequestTimeLimit": )" + std::to_string(c.limitMs) + "}}");
    const size_t requests = CountReceived("kind=http&path=/poker/handhistory/request_hh_export");
    ASSERT_TRUE(m_service->CanRequestExport()) << c.name;
    ASSERT_TRUE(m_service->RequestExport("holdem", 1767000000, 1767086400)) << c.name;
    EXPECT_FALSE(m_service->CanRequestExport()) << c.name;
    EXPECT_FALSE(m_service->RequestExport("holdem", 1, 2)) << c.name;
    const CTndVariant sent = Received("kind=http&path=/poker/handhistory/request_hh_export", requests + 1);
    const CTndVariant body = ParseJson(sent.GetVector()[requests]->GetMap().at("body")->ToString());
    EXPECT_EQ(R"({"gametype":"holdem","periodend":1767086400,"periodstart":1767000000,"playerid":"u1",)"
              R"("tandutoken":")" +
                  token + R"("})",
              ToJson(body))
        << c.name;
    ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 1)) << c.name;
    if (c.limitMs == 0) {
      EXPECT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER, 1)) << c.name << ": at once";
    } else {
      EXPECT_TRUE(m_poster->PostsOf(VRM_TNDPOKERLIB_HH_EXPORT_COOLDOWN_OVER).empty()) << c.name;
    }
    EXPECT_EQ(0u, Exports().size()) << "the list is stale: asked for first";
    ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 2)) << c.name;
    ASSERT_TRUE(SetExports(R"([{"id": 1, "status": ")" + std::string(c.listedStatus) + R"("}])"));
    Announce();
    ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 3)) << c.name;
    Advance(c.advanceMs);
    EXPECT_EQ(c.canRequest, m_service->CanRequestExport()) << c.name;
    const CTndVariant lists = Received("kind=http&path=/poker/handhistory/get_hh_exports", 1);
    EXPECT_EQ(R"({"playerid":"u1","tandutoken":")" + token + R"("})",
              ToJson(ParseJson(lists.GetVector()[0]->GetMap().at("body")->ToString())));
    m_service->Shutdown();
  }
}

TEST_F(HandHistoryExportRequestsTest, AReadyExportIsNotifiedOncePerIdAndItsFileIsDownloadedByteForByte) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  ASSERT_TRUE(m_double.PutFile("/exports/u1/hh-5.zip", bytes, "application/zip"));
  const std::string url = m_double.Url("/exports/u1/hh-5.zip?sig=abc");
  Make();
  ASSERT_TRUE(SetExports(R"([{"id": 5, "status": "processing"}, {"id": 3, "status": "expired"}])"));
  Announce();
  ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 1));
  ASSERT_EQ(1u, Exports().size()) << "expired exports are left out";
  ASSERT_TRUE(SetExports(R"([{"id": 6, "status": "queued"}, {"id": 5, "status": "ready", "fileurl": ")" + url +
                         R"(", "created": "1767000000"}])"));
  Announce();
  ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 2));
  Announce();
  ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 3));
  EXPECT_EQ(R"({"idBody":134,"idSubject":139})", Posted(VRM_TNDPOKERLIB_SHOW_NOTIFICATION)) << "once, by id";
  ASSERT_EQ(2u, Exports().size());
  EXPECT_EQ(1767000000u, Exports()[1].created);

  m_poster->Clear();
  ASSERT_TRUE(m_service->DownloadExport(5));
  const std::string file = std::string(m_service->GetManualExportFolder()) + "hh-5.zip";
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_SHOW_NOTIFICATION));
  ASSERT_TRUE(testing::WaitUntil([&] {
    std::pair<int64_t, int64_t> counts;
    return !m_service->GetDownloadProgress(5, counts);
  }));
  EXPECT_EQ(bytes, ReadFile(file));
  EXPECT_EQ(1u, Tree(m_service->GetManualExportFolder()).size()) << "no partial file is left";
  EXPECT_EQ(R"({"textBody":"text of lobby.historyView.downloads.notification.body.downloadCompleted",)"
            R"("textSubject":"text of lobby.historyView.downloads.notification.subject"})",
            Posted(VRM_TNDPOKERLIB_SHOW_NOTIFICATION));
  const auto progress = m_poster->PostsOf(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS);
  ASSERT_GE(progress.size(), 2u);
  bool progressAfterTheEnd = false;
  bool ended = false;
  for (const auto& post : m_poster->Posts()) {
    ended = ended || post.id == VRM_TNDPOKERLIB_SHOW_NOTIFICATION;
    progressAfterTheEnd = progressAfterTheEnd || (ended && post.id == VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS);
  }
  EXPECT_TRUE(progressAfterTheEnd) << "a last progress tells the end";
  for (const auto& post : progress) EXPECT_EQ(5, post.data.ToInt32());
  std::pair<int64_t, int64_t> counts;
  EXPECT_FALSE(m_service->GetDownloadProgress(5, counts)) << "finished";
  EXPECT_FALSE(m_service->DownloadExport(4)) << "no such export";

  // A second download of one export replaces the first: one file, whole.
  ASSERT_TRUE(m_service->DownloadExport(5));
  ASSERT_TRUE(m_service->DownloadExport(5));
  ASSERT_TRUE(testing::WaitUntil([&] { return !m_service->GetDownloadProgress(5, counts); }));
  EXPECT_EQ(bytes, ReadFile(file));
  EXPECT_TRUE(testing::WaitUntil([&] { return Tree(m_service->GetManualExportFolder()).size() == 1; }))
      << "the cancelled download's partial file goes too";
}

TEST_F(HandHistoryExportRequestsTest, AnErrorPageOrAFileUrlLeavesNoFile) {
  Make();
  ASSERT_TRUE(SetExports(R"([{"id": 7, "status": "ready", "fileurl": ")" + m_double.Url("/exports/missing.zip") +
                         R"("}, {"id": 8, "status": "ready", "fileurl": "file:///etc/passwd"},)"
                         R"( {"id": 9, "status": "ready", "fileurl": ")" +
                         m_double.Url("/exports/") + R"("}])"));
  Announce();
  ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_STATE_CHANGED, 1));
  ASSERT_EQ(3u, Exports().size());
  EXPECT_FALSE(m_service->DownloadExport(8)) << "file:// is refused";
  EXPECT_FALSE(m_service->DownloadExport(9)) << "a URL naming no file";
  ASSERT_TRUE(m_service->DownloadExport(7));
  ASSERT_TRUE(m_poster->WaitForPost(VRM_TNDPOKERLIB_SHOW_NOTIFICATION));
  EXPECT_NE(std::string::npos, Posted(VRM_TNDPOKERLIB_SHOW_NOTIFICATION).find("downloadFailed"));
  ASSERT_TRUE(WaitPosts(VRM_TNDPOKERLIB_HH_EXPORT_DOWNLOAD_PROGRESS, 1));
  EXPECT_TRUE(Tree(m_service->GetManualExportFolder()).empty());
}

TEST_F(HandHistoryExportRequestsTest, LocalNamesComeFromTheLastSegmentOfTheUrlsPath) {
  Make();
  const std::string folder = m_service->GetManualExportFolder();
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"https://h/exports/hh-1.zip", "hh-1.zip"},
      {"https://h/exports/hh-1.zip?sig=a/b&x=1#frag", "hh-1.zip"},
      {"https://h/a/b%2F..%2Fc.zip", "b_2F.._2Fc.zip"},
      {"https://h/a/..", ""},
      {"https://h/a/.", ""},
      {"https://h/exports/", ""},
      {"https://h", ""},
      {"https://h/.bashrc", "_bashrc"},
      {"https://h/a/x y\\z.zip", "x_y_z.zip"},
  };
  const std::string longName = std::string(260, 'e') + ".zip";
  const std::string capped = m_service->GetLocalPathForExportUrl("https://h/exports/" + longName);
  EXPECT_EQ(capped, folder + std::string(TndCapHandFileName(longName)));
  EXPECT_EQ(capped.size(), folder.size() + kTndMaxHandFileNameBytes);
  for (const auto& c : cases)
    EXPECT_EQ(*c.name ? folder + c.name : std::string(), std::string(m_service->GetLocalPathForExportUrl(c.url)))
        << c.url;
}

}  // namespace
}  // namespace tndpokerlib
