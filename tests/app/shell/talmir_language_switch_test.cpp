#include "app/shell/talmir_language_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libvint/core/event_listener.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "platform/folders.h"

namespace {

// The asset set's language files, found as the client finds them ("app:"
// is the program's folder), in a localizer of the test's.
class TalmirLanguageSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::current_path();
    std::filesystem::current_path(platform::folders::ExecutableDirectory());
    ASSERT_TRUE(m_texts.LoadFile("app:/assets/startup/language/en_US.txt", "en_US", false)) << "build the assets";
    libvint::TndSetLocalizerOverride(&m_texts);
  }
  void TearDown() override {
    libvint::TndSetLocalizerOverride(nullptr);
    std::filesystem::current_path(m_folder);
  }
  std::string Text(const char* id) { return m_texts.GetText(id, true).c_str(); }

  std::filesystem::path m_folder;
  libvint::CLangLocalizer m_texts;
};

// A pick of Danish brings the Danish start-up texts and keeps the lobby's
// texts (in English where the lobby has no Danish file); codes that are no
// language, or a language without texts, change nothing.
TEST_F(TalmirLanguageSwitchTest, APickedLanguageReplacesTheTextsAndKeepsTheLobbys) {
  EXPECT_EQ(Text("startup.button.retry"), "Try again");
  for (const char* refused : {"", "../en_US", "en_US/../../x", "xx_XX", "en_US"}) {
    EXPECT_FALSE(TndSwitchLanguage(refused)) << refused;
  }
  EXPECT_EQ(m_texts.GetLanguage(), "en_US");
  ASSERT_TRUE(TndSwitchLanguage("da_DK"));
  EXPECT_EQ(m_texts.GetLanguage(), "da_DK");
  EXPECT_EQ(Text("startup.button.retry"), "Pr\u00f8v igen");
  EXPECT_EQ(Text("table.menu.settings"), "Indstillinger");
  EXPECT_TRUE(m_texts.HasText("dialogs.connectionDialogs.loginFailed.text")) << "the lobby's texts are back";
  EXPECT_FALSE(TndSwitchLanguage("da_DK")) << "already shown";
  ASSERT_TRUE(TndSwitchLanguage("en_US"));
  EXPECT_EQ(Text("startup.button.retry"), "Try again");
}

// A text field that follows the language reads its text when the localizer
// announces a load: the last announcement of a switch comes with the
// lobby's texts in, so the lobby's captions show in the picked language.
TEST_F(TalmirLanguageSwitchTest, TheLastAnnouncementOfASwitchHasTheLobbysTexts) {
  std::string read;
  const auto listener =
      libvint::CEventListener::Create(libvint::CLangLocalizer::kEventLanguageLoaded,
                                      [&](libvint::IEvent*) { read = Text("lobby.bottomBar.settings"); });
  m_texts.AddEventListener(listener);
  ASSERT_TRUE(TndSwitchLanguage("da_DK"));
  EXPECT_EQ(read, "Indstillinger");
  ASSERT_TRUE(TndSwitchLanguage("en_US"));
  EXPECT_EQ(read, "Settings");
  m_texts.RemoveEventListener(listener);
}

}  // namespace
