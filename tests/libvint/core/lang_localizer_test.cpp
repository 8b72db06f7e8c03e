#include "libvint/core/lang_localizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/event_listener.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using libvint::CBoss;
using libvint::CEventListener;
using libvint::CLangLocalizer;
using libvint::IEvent;

const std::string kEnglishFile = std::string(TND_TEST_DATA_DIR) + "/lang/en_US.txt";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Keeps every line the engine logs.
class CLineSink : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override { m_lines.emplace_back(line); }
  std::vector<std::string> m_lines;
};

// A localizer of its own whose "language_loaded" events are counted, beside
// an engine with one window, whose posted messages show the other announcement.
class CLangLocalizerTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    m_boss = StartEngine(1);
    m_boss->SetExternalLog(&m_sink);
    m_listener = CEventListener::Create(CLangLocalizer::kEventLanguageLoaded, [this](IEvent* event) {
      ++m_loadedEvents;
      EXPECT_EQ(event->GetData(), nullptr);
      EXPECT_FALSE(event->Bubbles());
    });
    m_localizer.AddEventListener(m_listener);
  }
  void TearDown() override {
    m_boss->SetExternalLog(nullptr);
    CEngineTest::TearDown();
  }

  // The languages announced to the window so far, once `count` have arrived.
  std::vector<std::string> AnnouncedLanguages(size_t count) {
    std::vector<std::string> languages;
    for (const auto& message : Window(0).WaitFor(count)) {
      EXPECT_EQ(message.id, libvint::VRM_LIBVINT_LANGUAGE_LOADED);
      EXPECT_EQ(message.data.GetType(), CTndVariant::TYPE_STRING);
      languages.push_back(message.data.ToString());
    }
    return languages;
  }

  CBoss* m_boss = nullptr;
  CLineSink m_sink;
  CLangLocalizer m_localizer;
  std::shared_ptr<CEventListener> m_listener;
  int m_loadedEvents = 0;
};

TEST_F(CLangLocalizerTest, LoadsTheEnglishFileIntoDottedIds) {
  ASSERT_TRUE(m_localizer.LoadFile(kEnglishFile, "en_US", false));

  EXPECT_EQ(m_localizer.GetText("dialogs.connectionDialogs.loginFailed.text", false),
            "The user name or password is not correct.");
  EXPECT_EQ(m_localizer.GetText("dialogs.buttons.cancel", false), "Cancel");
  EXPECT_EQ(m_localizer.GetText("table.actions.raise", false), "Raise to %s");
  EXPECT_TRUE(m_localizer.HasText("lobby.title"));
  EXPECT_FALSE(m_localizer.HasText("lobby"));
  EXPECT_FALSE(m_localizer.HasText("dialogs.buttons"));
  EXPECT_EQ(m_localizer.GetLanguage(), "en_US");
  EXPECT_EQ(m_localizer.GetSource(), ReadWhole(kEnglishFile));
  EXPECT_EQ(m_loadedEvents, 1);
  EXPECT_THAT(AnnouncedLanguages(1), testing::ElementsAre("en_US"));
}

TEST_F(CLangLocalizerTest, MissingIdsFallBackToTheIdOrNothing) {
  ASSERT_TRUE(m_localizer.LoadFile(kEnglishFile, "en_US", false));
  EXPECT_EQ(m_localizer.GetText("lobby.missing", true), "lobby.missing");
  EXPECT_EQ(m_localizer.GetText("lobby.missing", false), "");
  EXPECT_FALSE(m_localizer.HasText("lobby.missing"));
}

TEST_F(CLangLocalizerTest, TruncatedFileKeepsTheOldTextsAndLogsWhy) {
  ASSERT_TRUE(m_localizer.LoadFile(kEnglishFile, "en_US", false));
  const std::string whole = ReadWhole(kEnglishFile);
  const CTempDir folder;
  const std::string truncated = folder.WriteFile("fr_FR.txt", whole.substr(0, whole.size() / 2));

  EXPECT_FALSE(m_localizer.LoadFile(truncated, "fr_FR", false));

  EXPECT_EQ(m_localizer.GetLanguage(), "en_US");
  EXPECT_EQ(m_localizer.GetText("lobby.tournaments", false), "Tournaments");
  EXPECT_EQ(m_localizer.GetSource(), whole);
  EXPECT_EQ(m_loadedEvents, 1);
  ASSERT_EQ(m_sink.m_lines.size(), 1u);
  EXPECT_THAT(m_sink.m_lines[0], testing::StartsWith("[CLangLocalizer::LoadBuffer] Failed to load language 'fr_FR': "));
  EXPECT_THAT(m_sink.m_lines[0], testing::HasSubstr("in line"));
  // Only the first load was announced; a later one shows nothing came in between.
  ASSERT_TRUE(m_localizer.LoadFile(kEnglishFile, "en_GB", false));
  EXPECT_THAT(AnnouncedLanguages(2), testing::ElementsAre("en_US", "en_GB"));
}

TEST_F(CLangLocalizerTest, SameLanguageReloadsOnlyWhenForced) {
  ASSERT_TRUE(m_localizer.LoadBuffer("{a: \"1\"}", "de_DE", false));
  EXPECT_FALSE(m_localizer.LoadBuffer("{a: \"2\"}", "de_DE", false));
  EXPECT_EQ(m_localizer.GetText("a", false), "1");
  EXPECT_EQ(m_loadedEvents, 1);

  ASSERT_TRUE(m_localizer.LoadBuffer("{a: \"2\"}", "de_DE", true));
  EXPECT_EQ(m_localizer.GetText("a", false), "2");
  EXPECT_EQ(m_loadedEvents, 2);
  EXPECT_THAT(AnnouncedLanguages(2), testing::ElementsAre("de_DE", "de_DE"));
}

TEST_F(CLangLocalizerTest, RefusedLoadsChangeAndRaiseNothing) {
  const CTempDir folder;
  const std::string emptyFile = folder.WriteFile("empty.txt", "");
  struct SCase {
    const char* name;
    std::function<bool(CLangLocalizer&)> load;
  };
  const std::vector<SCase> cases = {
      {"empty language on a new localizer", [](CLangLocalizer& l) { return l.LoadBuffer("{a: \"1\"}", "", false); }},
      {"empty buffer", [](CLangLocalizer& l) { return l.LoadBuffer("", "it_IT", true); }},
      {"missing file", [&](CLangLocalizer& l) { return l.LoadFile(folder.Path() + "absent.txt", "it_IT", true); }},
      {"empty file", [&](CLangLocalizer& l) { return l.LoadFile(emptyFile, "it_IT", true); }},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    EXPECT_FALSE(refused.load(m_localizer));
    EXPECT_EQ(m_localizer.GetLanguage(), "");
    EXPECT_EQ(m_localizer.GetSource(), "");
    EXPECT_FALSE(m_localizer.HasText("a"));
  }
  EXPECT_EQ(m_loadedEvents, 0);
  EXPECT_TRUE(m_sink.m_lines.empty());
}

TEST_F(CLangLocalizerTest, ByteOrderMarkIsSkippedAndSourceEndsAtZeroByte) {
  const std::string text = "{greeting: \"Hello\"}";
  ASSERT_TRUE(
      m_localizer.LoadBuffer(TTndString<char>("\xEF\xBB\xBF" + text + std::string(1, '\0') + "junk"), "en_US", false));
  EXPECT_EQ(m_localizer.GetText("greeting", false), "Hello");
  EXPECT_EQ(m_localizer.GetSource(), text);
}

TEST_F(CLangLocalizerTest, OnlyStringLeavesBecomeTexts) {
  ASSERT_TRUE(m_localizer.LoadBuffer(
      "{menu: {size: 12, wide: true, items: [\"a\", \"b\"], label: \"Menu\", sub: {deep: \"Deep\"}}, top: 3.5}",
      "en_US", false));
  EXPECT_EQ(m_localizer.GetText("menu.label", false), "Menu");
  EXPECT_EQ(m_localizer.GetText("menu.sub.deep", false), "Deep");
  for (const char* ignored : {"menu.size", "menu.wide", "menu.items", "top", "menu", "menu.sub"}) {
    SCOPED_TRACE(ignored);
    EXPECT_FALSE(m_localizer.HasText(ignored));
  }
}

TEST_F(CLangLocalizerTest, DottedKeyVisitedLaterWinsOverTheNestedPath) {
  // Keys are visited in byte order: "a" comes before "a.b".
  ASSERT_TRUE(m_localizer.LoadBuffer("{\"a.b\": \"flat\", a: {b: \"nested\"}}", "en_US", false));
  EXPECT_EQ(m_localizer.GetText("a.b", false), "flat");
}

TEST_F(CLangLocalizerTest, EachLoadReplacesEveryText) {
  ASSERT_TRUE(m_localizer.LoadBuffer("{old: \"x\", kept: \"1\"}", "en_US", false));
  ASSERT_TRUE(m_localizer.LoadBuffer("{kept: \"2\"}", "fr_FR", false));
  EXPECT_FALSE(m_localizer.HasText("old"));
  EXPECT_EQ(m_localizer.GetText("kept", false), "2");
}

TEST_F(CLangLocalizerTest, RootThatIsNoMapLoadsWithoutTexts) {
  ASSERT_TRUE(m_localizer.LoadBuffer("{a: \"1\"}", "en_US", false));
  ASSERT_TRUE(m_localizer.LoadBuffer("\"just text\"", "fr_FR", false));
  EXPECT_FALSE(m_localizer.HasText("a"));
  EXPECT_EQ(m_localizer.GetLanguage(), "fr_FR");
}

TEST_F(CLangLocalizerTest, AddTextsMergesUnderThePrefix) {
  CTndVariant texts;
  texts.SetKey("title", "Flips");
  texts.SetKey("rounds", 3);
  EXPECT_TRUE(m_localizer.AddTexts(texts, "games.flips"));
  EXPECT_TRUE(m_localizer.AddTexts(CTndVariant("not a map"), "ignored"));
  EXPECT_EQ(m_localizer.GetText("games.flips.title", false), "Flips");
  EXPECT_FALSE(m_localizer.HasText("games.flips.rounds"));
  EXPECT_FALSE(m_localizer.HasText("ignored"));
}

TEST(CLangLocalizerWithoutEngineTest, LoadsWithoutAnEngineSingleton) {
  CBoss::Shutdown();
  CLangLocalizer localizer;
  EXPECT_TRUE(localizer.LoadFile(kEnglishFile, "en_US", false));
  EXPECT_FALSE(localizer.LoadBuffer("{a: ", "fr_FR", false));
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
  EXPECT_EQ(localizer.GetText("lobby.title", false), "Lobby");
}

}  // namespace
