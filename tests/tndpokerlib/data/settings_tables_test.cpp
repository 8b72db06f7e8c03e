#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/client_log.h"
#include "foundation/file.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/libvint_logger.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/common_db_user_local_settings_table.h"
#include "tndpokerlib/data/common_db_user_settings_table.h"
#include "tndpokerlib/data/internal/settings_table_base.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::ParseJson;
using testing::ToJson;

ITndCommonDBUserSettingsTable* UserSettings(CTalmirDB& store) {
  void* table = nullptr;
  EXPECT_TRUE(store.QueryTable(kUserSettingsTableGuid, &table));
  return static_cast<ITndCommonDBUserSettingsTable*>(table);
}

ITndCommonDBUserLocalSettingsTable* LocalSettings(CTalmirDB& store) {
  void* table = nullptr;
  EXPECT_TRUE(store.QueryTable(kLocalSettingsTableGuid, &table));
  return static_cast<ITndCommonDBUserLocalSettingsTable*>(table);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CTndVariant ReadSettingsFile(const char* path) {
  CTndVariant content;
  content.Deserialize(path);
  return content;
}

std::string ValueJson(ITndCommonDBUserSettingsTable* table, const char* key) {
  CTndVariant value;
  if (!table->GetValue(key, value)) return "<absent>";
  return value.GetType() == CTndVariant::TYPE_MAP ? ToJson(value) : value.ToString();
}

class SettingsPersistenceTest : public ::testing::Test {
 protected:
  CDataStoreHarness m_harness;
  // The tables log through the engine, as in the client.
  libvint::CLibVintaroLogger m_logger;
};

TEST_F(SettingsPersistenceTest, FreshStoreReadsBackBothFilesInTheBinaryForm) {
  {
    CTalmirDB store(m_harness.Context());
    UserSettings(store)->SetValue("language", CTndVariant("fr"));
    UserSettings(store)->SetValue("tableLayout", ParseJson(R"({"seats": 6, "theme": "dark"})"));
    LocalSettings(store)->SetValue("windowBounds", ParseJson(R"({"x": 10, "y": 20})"));
  }
  for (const char* name : {"settings.dat", "local.dat"}) {
    const std::string bytes = ReadBytes(m_harness.CacheFile(name));
    ASSERT_GE(bytes.size(), 2u) << name;
    EXPECT_EQ(0x01, bytes[0]) << name;
    EXPECT_EQ(0x01, bytes[1]) << name;
  }
  EXPECT_EQ(CTndVariant::TYPE_MAP, ReadSettingsFile("cache:/settings.dat").GetType());

  CTalmirDB fresh(m_harness.Context());
  EXPECT_EQ("fr", ValueJson(UserSettings(fresh), "language"));
  EXPECT_EQ(R"({"seats":6,"theme":"dark"})", ValueJson(UserSettings(fresh), "tableLayout"));
  EXPECT_EQ(R"({"x":10,"y":20})", ValueJson(LocalSettings(fresh), "windowBounds"));
}

TEST_F(SettingsPersistenceTest, ConfiguredDefaultsAreMergedUnderTheFile) {
  ASSERT_TRUE(ParseJson(R"({"soundVolume": 5, "deckStyle": {"front": "classic"}, "abcd": 1})")
                  .Serialize("cache:/settings.dat"));
  CTalmirDB store(m_harness.Context());
  EXPECT_TRUE(store.ApplyDatabaseConfiguration(ParseJson(R"({"tablesConfiguration": {
      "userSettings": {"soundVolume": 1, "language": "en", "deckStyle": {"back": "blue"}}}})")));

  ITndCommonDBUserSettingsTable* settings = UserSettings(store);
  EXPECT_EQ("5", ValueJson(settings, "soundVolume"));
  EXPECT_EQ("en", ValueJson(settings, "language"));
  EXPECT_EQ(R"({"back":"blue","front":"classic"})", ValueJson(settings, "deckStyle"));
  EXPECT_EQ("<absent>", ValueJson(settings, "abcd")) << "keys of four characters never merge";
  EXPECT_FALSE(store.ApplyDatabaseConfiguration(ParseJson(R"({"userSettings": {}})")));
}

TEST_F(SettingsPersistenceTest, ChangeOneSecondBeforeDestructionIsInBothFiles) {
  {
    CTalmirDB store(m_harness.Context());
    UserSettings(store)->SetValue("language", CTndVariant("de"));
    LocalSettings(store)->SetValue("lastLobbyTab", CTndVariant("sng"));
    m_harness.Advance(1000);
  }
  EXPECT_EQ("de", ReadSettingsFile("cache:/settings.dat").GetMap().at("language")->ToString());
  EXPECT_EQ("sng", ReadSettingsFile("cache:/local.dat").GetMap().at("lastLobbyTab")->ToString());
}

TEST_F(SettingsPersistenceTest, ChangesOneSecondApartAreWrittenOnceFiveSecondsAfterTheLast) {
  for (const char* guid : {kUserSettingsTableGuid, kLocalSettingsTableGuid}) {
    SCOPED_TRACE(guid);
    CTalmirDB store(m_harness.Context());
    void* found = nullptr;
    ASSERT_TRUE(store.QueryTable(guid, &found));
    auto* table = static_cast<ITndCommonDBUserSettingsTable*>(found);
    const std::string path = m_harness.CacheFile(guid == kUserSettingsTableGuid ? "settings.dat" : "local.dat");
    TndDeleteFileAbs(path.c_str());

    for (int32_t step = 1; step <= 3; ++step) {
      table->SetValue("counter", CTndVariant(step));
      m_harness.Advance(1000);
    }
    m_harness.Advance(3900);
    EXPECT_FALSE(TndFileExistsAbs(path.c_str())) << "written before the quiet period ended";
    m_harness.Advance(200);
    ASSERT_TRUE(TndFileExistsAbs(path.c_str()));
    CTndVariant content;
    content.Deserialize(path);
    EXPECT_EQ(3, content.GetMap().at("counter")->ToInt32());
  }
}

TEST_F(SettingsPersistenceTest, NoPartialFileIsEverVisible) {
  CTalmirDB store(m_harness.Context());
  ITndCommonDBUserSettingsTable* settings = UserSettings(store);
  const std::string bulk(64 * 1024, 'x');
  settings->SetValues(ParseJson(R"({"marker": 0})"), true);

  std::atomic<bool> done{false};
  std::atomic<int> broken{0};
  std::thread reader([&] {
    while (!done) {
      CTndVariant content;
      content.Deserialize("cache:/settings.dat");
      if (content.GetType() != CTndVariant::TYPE_MAP || !content.HasKey("marker")) ++broken;
    }
  });
  for (int32_t round = 1; round <= 200; ++round) {
    CTndVariant change(TndVariantMap{});
    change.SetKey("marker", round);
    change.SetKey("bulkText", TTndString<char>(bulk + std::to_string(round)));
    settings->SetValues(change, true);
  }
  done = true;
  reader.join();
  EXPECT_EQ(0, broken.load());
}

std::string LogText(const CDataStoreHarness& harness) {
  CClientLog::GetInstance()->Flush();
  return ReadBytes(harness.home.DocumentsFolder() + "MorvikPoker/Poker_log.txt");
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be read whole is never read in part nor overwritten by
// the defaults: it is kept aside (one copy), logged, and the defaults start.
TEST_F(SettingsPersistenceTest, AFileThatCannotBeReadWholeIsKeptAsideAndTheDefaultsStart) {
  CTndVariant saved(TndVariantMap{});
  saved.SetKey("tableTheme", "dark");
  saved.SetKey("soundVolume", 7);
  std::vector<uint8_t> whole;
  ASSERT_TRUE(saved.WriteBinary(whole));
  const std::string wholeText(whole.begin(), whole.end());
  struct SCase {
    const char* what;
    std::string bytes;
  };
  const SCase cases[] = {
      {"cut in its last text", wholeText.substr(0, wholeText.size() - 1)},
      {"cut in half", wholeText.substr(0, wholeText.size() / 2)},
      {"followed by stray bytes", wholeText + "xyz"},
      {"not the binary form", "{\"tableTheme\": \"dark\"}"},
      {"a text, not an object", "\x01\x01\x0B\x00\x00\x00\x04\x00\x00\x00dark"},
      {"empty", ""},
      {"far larger than any settings", wholeText + std::string(17u << 20, 'x')},
  };
  for (const char* name : {"settings.dat", "local.dat"}) {
    const bool user = std::string(name) == "settings.dat";
    const std::string path = m_harness.CacheFile(name);
    const std::string aside = path + ".bad";
    WriteBytes(aside, "an older damaged copy");
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      WriteBytes(path, c.bytes);
      {
        CTalmirDB store(m_harness.Context());
        ITndCommonDBUserSettingsTable* table = user ? UserSettings(store) : LocalSettings(store);
        EXPECT_EQ("<absent>", ValueJson(table, "tableTheme"));
        EXPECT_EQ("<absent>", ValueJson(table, "soundVolume"));
        EXPECT_EQ(c.bytes, ReadBytes(aside));
        EXPECT_THAT(LogText(m_harness),
                    ::testing::HasSubstr("[CTndSettingsTableBase::Initialize] " + path +
                                         " cannot be read whole; kept as " + aside + ", the defaults start"));
        table->SetValue("lastLobbyTab", CTndVariant("sng"));
      }
      // The next save writes a whole new file and leaves the copy aside alone.
      EXPECT_EQ("sng", ReadSettingsFile(path.c_str()).GetMap().at("lastLobbyTab")->ToString());
      EXPECT_EQ(c.bytes, ReadBytes(aside));
    }
  }
  // A whole file is read as it is, and nothing is put aside.
  TndDeleteFileAbs((m_harness.CacheFile("settings.dat") + ".bad").c_str());
  ASSERT_TRUE(saved.Serialize("cache:/settings.dat"));
  CTalmirDB store(m_harness.Context());
  EXPECT_EQ("dark", ValueJson(UserSettings(store), "tableTheme"));
  EXPECT_FALSE(TndFileExistsAbs((m_harness.CacheFile("settings.dat") + ".bad").c_str()));
}

// A FIFO in the file's place, nobody writing to it: the start-up does not
// wait on it, says so, and the first save puts a regular file there.
TEST_F(SettingsPersistenceTest, AFifoInTheFilesPlaceIsNotWaitedOnAndTheFirstSaveReplacesIt) {
  const std::string path = m_harness.CacheFile("settings.dat");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  CTalmirDB store(m_harness.Context());
  ITndCommonDBUserSettingsTable* settings = UserSettings(store);
  EXPECT_EQ("<absent>", ValueJson(settings, "tableTheme"));
  EXPECT_THAT(LogText(m_harness), ::testing::HasSubstr("[CTndSettingsTableBase::Initialize] cache:/settings.dat is "
                                                       "not a regular file; the defaults start"));
  settings->SetValue("tableTheme", CTndVariant("dark"));
  m_harness.Advance(CTndSettingsTableBase::kSaveDelayMs + 100);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ("dark", ReadSettingsFile(path.c_str()).GetMap().at("tableTheme")->ToString());
}

// A folder where the file should be: each save says why it failed, and the
// change after the folder is gone saves everything.
TEST_F(SettingsPersistenceTest, AFailedSaveIsLoggedWithTheReasonAndRetriedOnTheNextChange) {
  CTalmirDB store(m_harness.Context());
  ITndCommonDBUserSettingsTable* settings = UserSettings(store);
  const std::string path = m_harness.CacheFile("settings.dat");
  std::filesystem::remove(path);
  ASSERT_TRUE(std::filesystem::create_directories(path));

  settings->SetValue("language", CTndVariant("de"));
  m_harness.Advance(CTndSettingsTableBase::kSaveDelayMs + 100);
  EXPECT_THAT(LogText(m_harness),
              ::testing::HasSubstr("[CTndSettingsTableBase::Save] cache:/settings.dat not saved: Is a directory"));

  std::filesystem::remove(path);
  settings->SetValue("tableTheme", CTndVariant("dark"));
  m_harness.Advance(CTndSettingsTableBase::kSaveDelayMs + 100);
  const CTndVariant content = ReadSettingsFile(path.c_str());
  ASSERT_EQ(CTndVariant::TYPE_MAP, content.GetType());
  EXPECT_EQ("de", content.GetMap().at("language")->ToString());
  EXPECT_EQ("dark", content.GetMap().at("tableTheme")->ToString());
}

class SettingsTableRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_user.SetChangeMessageId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED);
    m_local.SetChangeMessageId(VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED);
    m_user.Initialize(ParseJson(R"({"language": "en", "deckStyle": {"front": "a"}})"), "");
    m_local.Initialize(ParseJson(R"({"language": "en", "deckStyle": {"front": "a"}})"), "");
  }

  size_t Announced(uint32_t id) { return m_harness.poster.PostedWithId(id).size(); }

  CDataStoreHarness m_harness;
  CTndCommonDBUserSettingsTable m_user{nullptr, m_harness.Context()};
  CTndCommonDBUserLocalSettingsTable m_local{m_harness.Context()};
};

TEST_F(SettingsTableRulesTest, EqualValuesAnnounceOnlyWhereTheTableSaysSo) {
  struct SCase {
    const char* key;
    const char* value;
    size_t userMessages;
    size_t localMessages;
  };
  const SCase cases[] = {
      {"language", R"("en")", 0, 0},
      {"language", R"("fr")", 1, 1},
      {"deckStyle", R"({"front": "a"})", 1, 0},
      {"deckStyle", R"({"front": "b"})", 1, 1},
      {"newKey", R"(["x"])", 1, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    const size_t userBefore = Announced(108694);
    const size_t localBefore = Announced(108705);
    const CTndVariant value = ParseJson(c.value);
    m_user.SetValue(c.key, value);
    m_local.SetValue(c.key, value);
    EXPECT_EQ(c.userMessages, Announced(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) - userBefore);
    EXPECT_EQ(c.localMessages, Announced(VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED) - localBefore);
  }
  const auto last = m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED).back();
  EXPECT_EQ(R"({"newKey":["x"]})", ToJson(last.data));
}

TEST_F(SettingsTableRulesTest, SetValuesMergesAndAnnouncesTheArgument) {
  const CTndVariant change =
      ParseJson(R"({"lang": "xx", "language": "it", "deckStyle": "plain", "sounds": {"on": true}})");
  EXPECT_TRUE(m_local.SetValues(change, false));
  EXPECT_EQ("<absent>", ValueJson(&m_local, "lang"));
  EXPECT_EQ("it", ValueJson(&m_local, "language"));
  EXPECT_EQ("plain", ValueJson(&m_local, "deckStyle"));
  EXPECT_EQ(ToJson(change), ToJson(m_harness.poster.PostedWithId(VRM_TNDPOKERLIB_LOCAL_SETTINGS_UPDATED).back().data));
  EXPECT_FALSE(m_local.SetValues(change, false)) << "nothing changes the second time";
  EXPECT_FALSE(m_local.SetValues(CTndVariant("text"), false));

  EXPECT_TRUE(m_local.SetValues(ParseJson(R"({"deckStyle": {"front": "c"}})"), false));
  EXPECT_EQ(R"({"front":"c"})", ValueJson(&m_local, "deckStyle"));
}

TEST_F(SettingsTableRulesTest, NestedMergeLeavesAHeldCopyUnchanged) {
  m_user.SetValue("tableTheme", ParseJson(R"({"cards": {"front": "a"}})"));
  CTndVariant held;
  ASSERT_TRUE(m_user.GetValue("tableTheme", held));
  EXPECT_TRUE(m_user.SetValues(ParseJson(R"({"tableTheme": {"cards": {"front": "z", "backs": 2}}})"), false));
  EXPECT_EQ(R"({"cards":{"front":"a"}})", ToJson(held));
  EXPECT_EQ(R"({"cards":{"backs":2,"front":"z"}})", ValueJson(&m_user, "tableTheme"));
}

TEST_F(SettingsTableRulesTest, UserTableRaisesItsEventWithTheChange) {
  std::string seen;
  auto listener = libvint::CEventListener::Create("event_dbtable_usersettings_updated", [&](libvint::IEvent* event) {
    seen = ToJson(*static_cast<const CTndVariant*>(event->GetData()));
  });
  m_user.AddEventListener(listener);
  m_local.AddEventListener(listener);
  m_local.SetValue("language", CTndVariant("pt"));
  EXPECT_EQ("", seen) << "the local table raises no event";
  m_user.SetValue("language", CTndVariant("pt"));
  EXPECT_EQ(R"({"language":"pt"})", seen);
}

TEST_F(SettingsTableRulesTest, RemoveAndQueryInterface) {
  EXPECT_TRUE(m_user.RemoveValue("language"));
  EXPECT_FALSE(m_user.RemoveValue("language"));
  EXPECT_EQ(0u, Announced(108694)) << "removal announces nothing";

  void* out = nullptr;
  EXPECT_TRUE(m_user.QueryInterface(kUserSettingsTableGuid, &out));
  EXPECT_EQ(static_cast<ITndCommonDBUserSettingsTable*>(&m_user), out);
  EXPECT_TRUE(m_local.QueryInterface(kSettingsTableInterfaceId, &out));
  EXPECT_EQ(static_cast<ITndCommonDBUserSettingsTable*>(&m_local), out);
  EXPECT_FALSE(m_local.QueryInterface(kUserSettingsTableGuid, &out));
  EXPECT_FALSE(m_user.IsSynchronized());
}

}  // namespace
}  // namespace tndpokerlib
