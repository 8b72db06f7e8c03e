#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/variant.h"
#include "libvint/core/lang_localizer.h"
#include "platform/folders.h"
#include "tests/libvint/media/media_test_files.h"

namespace {

void CollectLanguageIds(const CTndVariant& value, std::set<std::string>* ids) {
  if (value.GetType() == CTndVariant::TYPE_VECTOR) {
    for (const auto& entry : value.GetVector()) {
      if (entry) CollectLanguageIds(*entry, ids);
    }
    return;
  }
  if (value.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, entry] : value.GetMap()) {
    if (!entry) continue;
    if (key == "langid_text" && entry->GetType() == CTndVariant::TYPE_STRING) {
      ids->insert(entry->ToString().c_str());
      continue;
    }
    CollectLanguageIds(*entry, ids);
  }
}

// A text field whose language id is missing shows the bare id: every id the
// client's definitions name must be in the language file of its stage, or,
// for a promotion game's own definitions, in that game's language file.
TEST(AssetLanguageIdsTest, EveryIdADefinitionNamesIsInTheClientsLanguageFiles) {
  const std::string assets = platform::folders::ExecutableDirectory() + "/assets";
  libvint::CLangLocalizer lobby;
  libvint::CLangLocalizer startup;
  ASSERT_TRUE(lobby.LoadFile((assets + "/lobby/language/en_US.txt").c_str(), "en_US", true));
  ASSERT_TRUE(startup.LoadFile((assets + "/startup/language/en_US.txt").c_str(), "en_US", true));
  std::map<std::string, std::unique_ptr<libvint::CLangLocalizer>> games;
  size_t ids = 0;
  int32_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    if (entry.path().filename().string().find(".rdf.bin") == std::string::npos) continue;
    const std::vector<uint8_t> bytes = mediatest::ReadFile(entry.path().string());
    CTndObject file;
    ASSERT_TRUE(file.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size()))) << entry.path();
    std::set<std::string> named;
    CollectLanguageIds(CTndVariant(file.GetEntries()), &named);
    ids += named.size();
    ++files;
    // assets/games/<game>/...: the game's own texts count too.
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), assets);
    libvint::CLangLocalizer* own = nullptr;
    if (relative.begin() != relative.end() && *relative.begin() == "games") {
      const std::string game = std::next(relative.begin())->string();
      auto& loaded = games[game];
      if (!loaded) {
        loaded = std::make_unique<libvint::CLangLocalizer>();
        loaded->LoadFile((assets + "/games/" + game + "/language/en_US.txt").c_str(), "en_US", true);
      }
      own = loaded.get();
    }
    for (const std::string& namedId : named) {
      // "[alias]:id" names the id in the game's own localizer.
      const size_t alias = namedId.find("]:");
      const std::string id = namedId[0] == '[' && alias != std::string::npos ? namedId.substr(alias + 2) : namedId;
      EXPECT_TRUE(lobby.HasText(id.c_str()) || startup.HasText(id.c_str()) ||
                  (own != nullptr && own->HasText(id.c_str())))
          << namedId << " in " << relative;
    }
  }
  EXPECT_GT(files, 20);
  EXPECT_GT(ids, 100u);
}

void CollectTextIds(const CTndVariant& value, const std::string& prefix, std::set<std::string>* ids) {
  if (value.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, entry] : value.GetMap()) {
    if (!entry) continue;
    const std::string id = prefix.empty() ? key.c_str() : prefix + "." + key.c_str();
    if (entry->GetType() == CTndVariant::TYPE_STRING) ids->insert(id);
    CollectTextIds(*entry, id, ids);
  }
}

// Every start-up text has its Danish form, so that a switch to Danish
// leaves no English text of the start-up and the table menu behind.
TEST(AssetLanguageIdsTest, TheDanishStartUpTextsHaveEveryEnglishId) {
  const std::string folder = platform::folders::ExecutableDirectory() + "/assets/startup/language/";
  CTndVariant english;
  tnddefparser::CTndDefinitionParser2 parser((folder + "en_US.txt").c_str());
  parser.ParseVariant(english);
  libvint::CLangLocalizer danish;
  ASSERT_TRUE(danish.LoadFile((folder + "da_DK.txt").c_str(), "da_DK", true));
  std::set<std::string> ids;
  CollectTextIds(english, "", &ids);
  EXPECT_GT(ids.size(), 30u);
  for (const std::string& id : ids) EXPECT_TRUE(danish.HasText(id.c_str())) << id;
}

}  // namespace
