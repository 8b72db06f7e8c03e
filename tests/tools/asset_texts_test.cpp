#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = TND_SOURCE_ROOT;
// The language files the client loads, in its order: the start-up's, then the lobby's added to them,
// and each promotion game's own, which its window's localizer adds.
const char* const kLanguageFiles[] = {
    "assets/startup/language/en_US.txt",         "assets/lobby/language/en_US.txt",
    "assets/games/penalty/language/en_US.txt",   "assets/games/pokerflips/language/en_US.txt",
    "assets/games/tridora21/language/en_US.txt", "assets/games/ragstoriches/language/en_US.txt"};
// The folders whose code looks texts up.
const char* const kCodeFolders[] = {"tndpokerlib", "app", "minigames"};

// A text id the client completes at run time: the id up to its first "%"
// (the whole pattern when it has none), followed by each completion the
// client can ask for. No completions: the server names them (error codes),
// so at least one text must exist under the prefix.
struct SIdPattern {
  const char* pattern;
  std::vector<std::string> completions;
};

std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

const std::vector<SIdPattern>& Patterns() {
  static const std::vector<SIdPattern> patterns = {
      // The definitions' formats and prefixes.
      {"lobby.newFeature.feature%d", {"1"}},
      {"bonusShop.tile.gameType.", {"trad", "lumora"}},
      {"gameLab.achievements.channel", Numbers(0, 2)},
      {"tickets.jackpot.gameType.", {"trad", "lumora", "extreme"}},
      {"gameLab.schoolPage.texas.position", Numbers(0, 3)},
      {"tridora21.win.tier", Numbers(0, 3)},
      {"mtt.break.stats.",
       {"chips", "topPercentOfField", "yourStackComparedToAverage", "yourStack", "yourStackOnNextLevel",
        "playersUntilMoney", "nextPrize"}},
      // The code's.
      {"appCustomRatingView.text.scene%d", Numbers(0, 2)},
      // A page's info text by section, sub-section and page: only the pages that have one.
      {"gameLab.infoPopupText.%02x%02x%02x", {}},
      {"common.tableType.sng%u", {"2", "6", "9"}},
      {"common.text.monthAbbrev.month%d", Numbers(1, 12)},
      {"common.text.monthAbbrev.month", Numbers(1, 12)},
      {"common.text.monthAbbrev.month%zu", Numbers(1, 12)},
      {"common.text.monthFull.month%d", Numbers(1, 12)},
      {"lobby.historyView.downloads.", {"queued", "processing", "ready", "failed"}},
      {"dailySpecials.labels.leaderTitleEvent%d", Numbers(1, 7)},
      {"welcomeScreen.page.dailySpecials.nameEvent", Numbers(1, 7)},
      {"welcomeScreen.page.dailySpecials.descriptionEvent", Numbers(1, 7)},
      // Variant ("trad", "lumora") and game ("HoldEm", "Omaha") of a cash game or queue.
      {"handHistory.%s%s", {"tradHoldEm", "tradOmaha", "lumoraHoldEm", "lumoraOmaha"}},
      {"handHistory.trad%s", {"HoldEm", "Omaha"}},
      {"handRankingPopup.text.combination%d", Numbers(0, 9)},
      {"jpSNGMainSelectionView.menu.", {"HoldEm", "Omaha"}},
      {"table.buttons.quickBet.", {"quarter", "half", "threeQuarters", "pot", "allIn", "2x", "3x", "4x"}},
      {"table.player.actions.%s", {"fold", "check", "call", "bet", "allin", "raise"}},
      {"tridoraBoost.prize.desc.%d", Numbers(1, 3)},
      // The bonus time's prizes by the server's prize id, its description by theme.
      {"bonustime.prizes.prize%d", Numbers(1, 7)},
      {"bonustime.text.description.", {"default", "winter"}},
      // The mission campaigns: the server's steps and prizes, the goals' and descriptions' prefixes.
      {"srv.mission.step.name.%d", {}},
      {"srv.mission.step.desc.%d", {}},
      {"srv.mission.phase.prize.%d", {}},
      {"srv.mission.step.name.", {}},
      {"srv.mission.step.desc.", {}},
      {"srv.mission.phase.prize.", {}},
      {"bonustime.promoGame.title.%s", {"default", "winter"}},
      {"penalty.ladderLevel%d", Numbers(0, 4)},
      {"teamCollector.description.", {"default"}},
      // The team collector's album: each phase's name and each team's abbreviation, as the server numbers them.
      {"srv.mission.phase.name.%d", {}},
      {"mission.step.abbrev.%lld", {}},
      {"daysOfChristmas.goals.ten", {".description", ".reward"}},
      {"daysOfChristmas.goals.all", {".description", ".reward"}},
      {"daysOfPromo.goals.five", {".description", ".reward"}},
      {"daysOfPromo.goals.money", {".description", ".reward"}},
      {"promo.bonustime.title.%s", {"default", "winter"}},
      {"settings.generalPage.biometric", {".android.faceId", ".android.touchId", ".iOS.faceId", ".iOS.touchId"}},
      {"message.biometricauth.doYouWantToUseBiometric",
       {".android.faceId", ".android.touchId", ".iOS.faceId", ".iOS.touchId"}},
      {"message.biometricauth.enableConfirm", {".android.faceId", ".android.touchId", ".iOS.faceId", ".iOS.touchId"}},
      {"message.biometricauth.disableConfirm", {".android.faceId", ".android.touchId", ".iOS.faceId", ".iOS.touchId"}},
      // The replay service's error codes, and the replayer's own default.
      {"replayerTable.errorMessage.", {"UNKNOWN", "HAND_NOT_FOUND", "INVALID_TOKEN"}},
      // The notices the client raises itself (the server's own ids are the server's to name).
      {"srv.notify.body.%d", {"6", "134"}},
      {"srv.notify.subject.%d", {"55", "139"}},
      // The sports predictor's prizes and the missions' steps, as the server numbers them.
      {"sportspredictor.prizes.prize%d", {}},
      {"srv.mission.step.desc.%u", {}},
      // The loyalty levels' names.
      {"loyalty2026.text.nameLevel%d", Numbers(1, 4)},
      // The prize drop page's tier names by 0-based tier.
      {"promo.prizeDropPopup.tierName%d", Numbers(0, 4)},
      // The prize drop's tier, as the server names it.
      {"promo.launchPromo.", {}},
      // The server's error codes.
      {"message.", {}},
      // The daily specials' page and week popup: the double's events 1 to 7;
      // a non-monetary text only for the events that have one.
      {"dailySpecialsPromoView.title.event%d", Numbers(1, 7)},
      {"dailySpecialsPromoView.description.event%d", Numbers(1, 7)},
      {"dailySpecialsPromoView.description.eventNonMonetary%d", {}},
      {"dailySpecialsFullView.bannerText.event%d", Numbers(1, 7)},
      {"dailySpecialsFullView.bannerText.eventNonMonetary%d", {}},
      {"dailySpecialsFullView.text.nameEvent%d", Numbers(1, 7)},
      {"dailySpecialsFullView.text.descriptionEvent%d", Numbers(1, 7)},
      {"dailySpecialsFullView.text.descriptionEventNonMonetary%d", {}},
  };
  return patterns;
}

// Literals of the code shaped like text ids that name something else.
const std::set<std::string> kNotTextIds = {
    "checkbox2.event_manual_selection_changed",
    "checkbox2frame.event_manual_selection_changed",
    "com.morvikpoker.client",
    "editbox.killFocus",
    "editbox.text_changed",
    "pagedata.key",
    // Keys of a campaign's texts, completed by the provider under "sportspredictor." and its theme.
    "text.correctPredictions",
    "text.correctXColon",
    "text.description",
    "text.legXColon",
    "text.legXMission",
    "text.prizesTitleLeg%d",
    "text.timeLeftMission",
    // The bingo page's default prefix of its text ids.
    "promo.bingo",
    // The predictions view's text keys and prefix, completed by the provider
    // under "sportspredictor.predictionsView." (and its theme), and its teams'
    // key under "sportspredictor.".
    "sportspredictor.predictionsView",
    "text.cancelled",
    "text.confirm",
    "text.confirmationError",
    "text.description2",
    "text.legs",
    "text.missionIncompleted",
    "text.title",
    "text.waitingForConfirmation",
    "teams.team%d",
};

// Text ids the code asks for only when the language has them, with a text of its own otherwise.
const std::set<std::string> kOptionalTextIds = {
    "welcomeScreen.page.dailySpecials.descriptionEventNonMonetary",
};

// Definition members whose values are text ids: "langId", "textId", "langid_text", "menuTitleLangId"...
bool NamesTextId(const std::string& member) {
  std::string lower = member;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string textId = "textid";
  return lower.find("langid") != std::string::npos ||
         (lower.size() >= textId.size() && lower.compare(lower.size() - textId.size(), textId.size(), textId) == 0);
}

void CollectTexts(const CTndVariant& value, const std::string& prefix, std::set<std::string>& ids) {
  if (value.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, child] : value.GetMap()) {
    if (!child) continue;
    const std::string id = prefix.empty() ? std::string(key.c_str()) : prefix + "." + key.c_str();
    if (child->GetType() == CTndVariant::TYPE_STRING) ids.insert(id);
    CollectTexts(*child, id, ids);
  }
}

// Every (member, text id) under a definition value, with the path that leads to it.
struct SUse {
  std::string where;
  std::string id;
};

// "[name]:id" names the text of the localizer registered as name, a game's
// own: its language file is among the ones read.
std::string WithoutLocalizer(const std::string& id) {
  const size_t end = id.find("]:");
  return !id.empty() && id[0] == '[' && end != std::string::npos ? id.substr(end + 2) : id;
}

void CollectUses(const CTndVariant& value, const std::string& path, std::vector<SUse>& uses) {
  if (value.GetType() == CTndVariant::TYPE_VECTOR) {
    for (size_t i = 0; i < value.GetVector().size(); ++i) {
      if (value.GetVector()[i]) CollectUses(*value.GetVector()[i], path + "[" + std::to_string(i) + "]", uses);
    }
    return;
  }
  if (value.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, child] : value.GetMap()) {
    if (!child) continue;
    const std::string where = path + "." + key.c_str();
    if (child->GetType() == CTndVariant::TYPE_STRING && NamesTextId(key.c_str()) && !child->GetStringRef().empty()) {
      uses.push_back({where, WithoutLocalizer(child->GetStringRef().c_str())});
    }
    CollectUses(*child, where, uses);
  }
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The string literals of a C++ source outside its comments.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> literals;
  size_t i = 0;
  while (i < source.size()) {
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
    } else if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (source[i] == '\'' || source[i] == '"') {
      const char quote = source[i++];
      std::string text;
      while (i < source.size() && source[i] != quote) {
        if (source[i] == '\\' && i + 1 < source.size()) text += source[i++];
        text += source[i++];
      }
      ++i;
      if (quote == '"') literals.push_back(text);
    } else {
      ++i;
    }
  }
  return literals;
}

// Lower-camel words joined by dots, "%" conversions allowed, a trailing dot for a prefix; no file names.
bool LooksLikeTextId(const std::string& literal) {
  static const std::regex shape(R"(^[a-z][A-Za-z0-9_]*\.([A-Za-z0-9_%]+\.)*[A-Za-z0-9_%]*$)");
  static const std::regex fileName(R"(\.(png|jpg|dat|dt2|rdf|rdfi|bin|json|txt|log|xml|ogg|kpaf|atlas|html)$)");
  return std::regex_match(literal, shape) && !std::regex_search(literal, fileName) && kNotTextIds.count(literal) == 0 &&
         kOptionalTextIds.count(literal) == 0;
}

class AssetTextsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : kLanguageFiles) {
      CTndVariant parsed;
      tnddefparser::CTndDefinitionParser2 parser((kRoot / file).string());
      ASSERT_NO_THROW(parser.ParseVariant(parsed)) << file;
      CollectTexts(parsed, "", m_texts);
    }
    ASSERT_GT(m_texts.size(), 100u);
  }

  bool HasTextUnder(const std::string& prefix) const {
    const auto next = m_texts.lower_bound(prefix);
    return next != m_texts.end() && next->compare(0, prefix.size(), prefix) == 0;
  }

  // The ids of `id` without a text; `id` itself when it is a pattern the table does not complete.
  std::vector<std::string> Missing(const std::string& id) const {
    const auto& patterns = Patterns();
    const auto row =
        std::find_if(patterns.begin(), patterns.end(), [&](const SIdPattern& p) { return id == p.pattern; });
    if (row == patterns.end()) {
      const bool pattern = id.find('%') != std::string::npos || id.back() == '.';
      if (pattern || m_texts.count(id) == 0) return {id};
      return {};
    }
    const std::string prefix = id.substr(0, id.find('%'));
    if (row->completions.empty()) return HasTextUnder(prefix) ? std::vector<std::string>() : std::vector{id};
    std::vector<std::string> missing;
    for (const std::string& completion : row->completions) {
      if (m_texts.count(prefix + completion) == 0) missing.push_back(prefix + completion);
    }
    return missing;
  }

  std::set<std::string> m_texts;
};

TEST_F(AssetTextsTest, EveryTextIdOfTheDefinitionsHasAText) {
  const tnddefparser::CTndDefinitionParser2::TNameList noDefines;
  const tnddefparser::CTndDefinitionParser2::TNameList includes = {(kRoot / "assets").string() + "/"};
  size_t checked = 0;
  std::vector<std::string> failures;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets")) {
    if (entry.path().extension() != ".rdf") continue;
    tnddefparser::CTndDefinitionParser2 parser(entry.path().string(), noDefines, includes);
    CTndObject record;
    ASSERT_NO_THROW(parser.Parse(record)) << entry.path();
    std::vector<SUse> uses;
    CollectUses(CTndVariant(record.GetEntries()), fs::relative(entry.path(), kRoot).string(), uses);
    for (const SUse& use : uses) {
      ++checked;
      for (const std::string& id : Missing(use.id)) failures.push_back(id + " (" + use.where + ")");
    }
  }
  EXPECT_GT(checked, 100u);
  std::sort(failures.begin(), failures.end());
  failures.erase(std::unique(failures.begin(), failures.end()), failures.end());
  std::string list;
  for (const std::string& failure : failures) list += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " text ids without a text:" << list;
}

TEST_F(AssetTextsTest, EveryTextIdTheCodeNamesHasAText) {
  size_t checked = 0;
  std::map<std::string, std::string> failures;
  for (const char* folder : kCodeFolders) {
    if (!fs::exists(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      for (const std::string& literal : StringLiterals(ReadWhole(entry.path()))) {
        if (!LooksLikeTextId(literal)) continue;
        ++checked;
        for (const std::string& id : Missing(literal)) failures.emplace(id, fs::relative(entry.path(), kRoot).string());
      }
    }
  }
  EXPECT_GT(checked, 100u);
  std::string list;
  for (const auto& [id, file] : failures) list += "\n  " + id + " (" + file + ")";
  EXPECT_TRUE(failures.empty()) << failures.size() << " text ids without a text:" << list;
}

// Every text field's "langid_text" under a definition value, as written.
void CollectTextFieldIds(const CTndVariant& value, const std::string& path, std::vector<SUse>& uses) {
  if (value.GetType() == CTndVariant::TYPE_VECTOR) {
    for (size_t i = 0; i < value.GetVector().size(); ++i) {
      if (value.GetVector()[i]) CollectTextFieldIds(*value.GetVector()[i], path + "[" + std::to_string(i) + "]", uses);
    }
    return;
  }
  if (value.GetType() != CTndVariant::TYPE_MAP) return;
  for (const auto& [key, child] : value.GetMap()) {
    if (!child) continue;
    const std::string where = path + "." + key.c_str();
    if (child->GetType() == CTndVariant::TYPE_STRING && std::string(key.c_str()) == "langid_text") {
      uses.push_back({where, child->GetStringRef().c_str()});
    }
    CollectTextFieldIds(*child, where, uses);
  }
}

std::set<std::string> TextsOf(const std::vector<fs::path>& files) {
  std::set<std::string> texts;
  for (const fs::path& file : files) {
    CTndVariant parsed;
    tnddefparser::CTndDefinitionParser2 parser(file.string());
    parser.ParseVariant(parsed);
    CollectTexts(parsed, "", texts);
  }
  return texts;
}

// The games that put their own texts on their plain "<game>.<id>" ids once
// their language has loaded (rags to riches' ShowOwnTexts).
const std::set<std::string> kGamesShowingTheirOwnPlainIds = {"ragstoriches"};

// A promotion game's text field finds its text in one localizer only: a
// "[name]:id" in the game's own, registered under its definition's
// "gameLangLocalizerAlias", and a plain id in the client's, which holds the
// start-up's and the lobby's texts. The same id in the other one shows the
// id itself.
TEST(GameTextsTest, EveryTextFieldOfAGameNamesTheLocalizerThatHoldsItsText) {
  const std::set<std::string> clientTexts =
      TextsOf({kRoot / "assets/startup/language/en_US.txt", kRoot / "assets/lobby/language/en_US.txt"});
  const tnddefparser::CTndDefinitionParser2::TNameList noDefines;
  const tnddefparser::CTndDefinitionParser2::TNameList includes = {(kRoot / "assets").string() + "/"};
  size_t checked = 0;
  std::vector<std::string> failures;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets/games")) {
    if (entry.path().extension() != ".rdf") continue;
    tnddefparser::CTndDefinitionParser2 parser(entry.path().string(), noDefines, includes);
    CTndObject record;
    ASSERT_NO_THROW(parser.Parse(record)) << entry.path();
    const CTndVariant definition(record.GetEntries());
    const std::string game = entry.path().parent_path().filename().string();
    const CTndVariant& variables = TndRecord::Member(definition, "variables");
    const std::string alias = TndRecord::Text(TndRecord::Member(variables, "gameLangLocalizerAlias")).c_str();
    // "cache:app:/assets/games/<game>/language/": a game without one has no texts of its own.
    const std::string folder = TndRecord::Text(TndRecord::Member(variables, "gameLanguageFilesPath")).c_str();
    const std::string app = "cache:app:/";
    const fs::path ownFile = kRoot / (folder.rfind(app, 0) == 0 ? folder.substr(app.size()) : folder) / "en_US.txt";
    const std::set<std::string> gameTexts =
        folder.empty() || !fs::exists(ownFile) ? std::set<std::string>() : TextsOf({ownFile});
    std::vector<SUse> uses;
    CollectTextFieldIds(definition, fs::relative(entry.path(), kRoot).string(), uses);
    for (const SUse& use : uses) {
      ++checked;
      const std::string id = WithoutLocalizer(use.id);
      if (id == use.id) {
        const bool own =
            kGamesShowingTheirOwnPlainIds.count(game) != 0 && id.rfind(game + ".", 0) == 0 && gameTexts.count(id) != 0;
        if (!own && clientTexts.count(id) == 0) {
          failures.push_back(id + " (" + use.where + "): not in the client's texts");
        }
        continue;
      }
      const std::string name = use.id.substr(1, use.id.find("]:") - 1);
      if (name != alias || gameTexts.count(id) == 0) {
        failures.push_back(use.id + " (" + use.where + "): not in the game's own texts");
      }
    }
  }
  EXPECT_GT(checked, 20u);
  std::string list;
  for (const std::string& failure : failures) list += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " text fields that show their id:" << list;
}

// The patterns table stays true: each row is a pattern the definitions or the code still name.
TEST_F(AssetTextsTest, EveryPatternOfTheTableIsStillNamed) {
  std::set<std::string> named;
  for (const char* folder : kCodeFolders) {
    if (!fs::exists(kRoot / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".cpp" && extension != ".h") continue;
      for (const std::string& literal : StringLiterals(ReadWhole(entry.path()))) named.insert(literal);
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "assets")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".rdf" && extension != ".rdfi") continue;
    for (const std::string& literal : StringLiterals(ReadWhole(entry.path()))) named.insert(literal);
  }
  for (const SIdPattern& pattern : Patterns()) {
    EXPECT_EQ(named.count(pattern.pattern), 1u) << pattern.pattern << " is named nowhere: drop its row";
  }
}

}  // namespace
