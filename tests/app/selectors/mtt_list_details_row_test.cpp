#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view_creators.h"
#include "libvint/widgets/widget_creators.h"
#include "tests/app/selectors/mtt_list_fixture.h"
#include "tests/libvint/display/asset_set_fixture.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;
using TndRecord::Member;

enum {
  kName,
  kPrizepool,
  kPaidPlaces,
  kStartingStack,
  kGameType,
  kLevelUp,
  kBlinds,
  kAddonRebuy,
  kRebuyAddonLevels,
  kRebuy,
  kAddon,
  kBountyPrizepool,
  kBountyProgressive,
  kRegister,
  kUnregister,
  kOpenTable
};

// The details row that the provider fills from the asset set's template
// (mttList.rdf) for one tournament of the real tournaments table, opened as
// the only row of the list, on a server clock fixed at kNow.
class MttListDetailsRowTest : public CAssetSetTest {
 protected:
  void SetUp() override {
    CAssetSetTest::SetUp();
    platform::clock::UseWallSourceForTests([] { return kNow; });
    ASSERT_NO_FATAL_FAILURE(LoadScreen("lobby/mttList.rdf", 800, 420));
    ASSERT_TRUE(m_texts.LoadFile(AssetPath("lobby/language/en_US.txt").c_str(), "en_US", false));
    const std::vector<uint8_t> bytes = mediatest::ReadFile(AssetPath("lobby/mttList.rdf.bin"));
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    m_definitions = CTndVariant(definition.GetEntries());
    m_creator.RegisterBuiltInTypes();
    libvint::RegisterWidgetCreators(m_creator);
    libvint::RegisterListViewCreators(m_creator);
    m_formatter = std::make_unique<tndpokerlib::CTndPokerCurrencyFormatter>(CTndVariant(), nullptr);
    m_owner.SetStage(m_stage);
  }
  void TearDown() override {
    if (m_provider) m_provider->StopWorker();
    m_provider.reset();
    m_owner.SetStage(nullptr);
    platform::clock::UseSystemWallSource();
    CAssetSetTest::TearDown();
  }

  // The details row of the tournament (trid 1) with the given members.
  std::shared_ptr<libvint::CDisplayObject> DetailsOf(const std::string& members) {
    CTndVariant record = ParseJson("{" + members + "}");
    record.SetKey("trid", 1);
    record.SetKey("tournamentType", "MTT");
    if (!record.HasKey("tname")) record.SetKey("tname", "T1");
    // A store of its own for each tournament: the list holds it alone.
    m_store = std::make_unique<CListStore>();
    m_store->m_tournaments.ApplyTournamentsUpdate(record, "");
    STalmirSelectorServices services;
    services.store = m_store.get();
    services.currencyFormatter = m_formatter.get();
    services.localizer = &m_texts;
    services.creator = &m_creator;
    services.deviceOrientation = [] { return 2; };
    m_provider = std::make_shared<CProbedProvider>(&m_owner, services);
    EXPECT_TRUE(m_provider->Init(m_definitions, "mttList"));
    m_provider->ReloadTexts();
    m_provider->StartWorker();
    EXPECT_TRUE(m_provider->WaitUntilNotified());
    m_stage->Lock();
    EXPECT_TRUE(m_provider->ToggleExpandedAt(0));
    std::shared_ptr<libvint::CDisplayObject> row = m_provider->GetView(1, nullptr);
    m_stage->Unlock();
    m_provider->StopWorker();
    m_provider.reset();
    return row;
  }
  // The element at the path the asset set's configuration gives it.
  libvint::CDisplayObject* Element(libvint::CDisplayObject* row, int element) {
    static const char* const kKeys[] = {
        "textTournamentName",    "textPrizepool",  "textPaidPlaces",   "textStartingStack",
        "textGameType",          "textLevelUp",    "textBlinds",       "textAddonRebuy",
        "textRebuyAddonLevels",  "textRebuy",      "textAddon",        "textBountyPrizepool",
        "textBountyProgressive", "buttonRegister", "buttonUnregister", "buttonOpenTable"};
    const CTndVariant& patterns =
        Member(Member(Member(m_definitions, "mttListDataProviderConfig"), "childrenPatternsExpandedRow"), "landscape");
    std::vector<int64_t> path;
    for (const std::string& index : Split(Member(patterns, kKeys[element]).ToString().c_str()))
      path.push_back(std::stoll(index));
    return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndices(row, path).get());
  }
  static std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t start = 0, slash = 0; slash != std::string::npos; start = slash + 1) {
      slash = text.find('/', start);
      parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    }
    return parts;
  }
  // The text, or "<hidden>" when the element is hidden together with the
  // caption of its cell ("<caption left>" when the caption still shows).
  std::string TextOf(libvint::CDisplayObject* row, int element) {
    auto* field = dynamic_cast<libvint::CTextField*>(Element(row, element));
    if (field == nullptr) return "<none>";
    if (field->IsVisible()) return field->GetText().c_str();
    libvint::CDisplayObject* cell = field->GetParent();
    return cell == row || !cell->IsVisible() ? "<hidden>" : "<caption left>";
  }
  // "R:11 U:00 O:00": each button's visibility and enabled state.
  std::string Buttons(libvint::CDisplayObject* row) {
    std::string out;
    const char* const names[] = {"R", "U", "O"};
    for (int i = 0; i < 3; ++i) {
      libvint::CDisplayObject* button = Element(row, kRegister + i);
      out += std::string(i > 0 ? " " : "") + names[i] + ":" + (button->IsVisible() ? "1" : "0") +
             (button->IsEnabled() ? "1" : "0");
    }
    return out;
  }
  std::string Money(int64_t amount, int32_t kind) { return m_formatter->FormatMoney(amount, kind).c_str(); }
  std::string Chips(int64_t amount, int32_t kind) { return m_formatter->FormatChips(amount, kind).c_str(); }
  static std::string At(int64_t offset) { return std::to_string(kNow + offset); }

  std::unique_ptr<CListStore> m_store;
  COwner m_owner;
  std::unique_ptr<tndpokerlib::CTndPokerCurrencyFormatter> m_formatter;
  libvint::CLangLocalizer m_texts;
  libvint::CDisplayObjectsCreator m_creator;
  CTndVariant m_definitions;
  std::shared_ptr<CProbedProvider> m_provider;
};

TEST_F(MttListDetailsRowTest, TermsOfTheTournamentInEachText) {
  struct SCase {
    const char* what;
    std::string members;
    int element;
    std::string expected;
  };
  const std::string na = "n/a";
  const std::vector<SCase> cases = {
      {"bounty split", R"("prizePool": 10000, "totalBountyPrizes": 5000, "tournamentTags": ["bounty"])", kPrizepool,
       Money(15000, 0) + " (" + Money(10000, 0) + " + " + Money(5000, 0) + ")"},
      {"no bounty: the pool alone", R"("prizePool": 10000, "totalBountyPrizes": 5000)", kPrizepool, Money(10000, 0)},
      {"paid places", R"("placesPaid": 15)", kPaidPlaces, "15"},
      {"no paid places: hidden", R"("tname": "X")", kPaidPlaces, "<hidden>"},
      {"starting stack", R"("stack": 5000)", kStartingStack, Chips(5000, 1)},
      {"omaha", R"("game": "Omaha", "type": "PL")", kGameType, "Omaha PL"},
      {"any other game is hold'em", R"("game": "HoldEm", "type": "NL")", kGameType, "Hold'em NL"},
      {"level range over the exceptions", R"("levelLength": 600, "levelExceptions": [[5, 900], [9, 300], [12]])",
       kLevelUp, "5-15m"},
      {"exceptions that are no list", R"("levelLength": 600, "levelExceptions": {"5": 900})", kLevelUp, "10m"},
      {"minutes as units", R"("levelLength": 12, "levelTimeUnits": "minutes")", kLevelUp, "12m"},
      {"no level length", R"("tname": "X")", kLevelUp, na},
      {"blinds with ante while running", R"("tournamentStatus": "RUNNING", "sb": 50, "bb": 100, "ante": 10)", kBlinds,
       Chips(50, 4) + "/" + Chips(100, 4) + "(" + Chips(10, 4) + ")"},
      {"blinds without big blind", R"("tournamentStatus": "ON_BREAK", "sb": 50)", kBlinds, Chips(50, 4) + "/ - "},
      {"no blinds before the start", R"("tournamentStatus": "NOT_STARTED", "sb": 50, "bb": 100)", kBlinds, "<hidden>"},
      {"rebuys without add-on", R"("rebuyRules": {"rebuys": {"chips": 1500, "levels": 6}})", kAddonRebuy,
       Chips(1500, 1) + "/ -"},
      {"add-on without rebuys", R"("rebuyRules": {"addon": {"chips": 3000, "levels": 8}})", kAddonRebuy,
       "- /" + Chips(3000, 1)},
      {"rebuy levels", R"("rebuyRules": {"rebuys": {"chips": 1500, "levels": 6}})", kRebuyAddonLevels, "1-6/ -"},
      {"add-on levels", R"("rebuyRules": {"addon": {"chips": 3000, "levels": 8}})", kRebuyAddonLevels, "- /8"},
      {"neither", R"("rebuyRules": {"rebuys": {}})", kAddonRebuy, na},
      {"limited rebuys", R"("rebuyRules": {"rebuys": {"chips": 1500, "rebuyLimit": 2, "cost": 200}})", kRebuy,
       "max 2, " + Chips(1500, 1) + " chips, " + Money(200, 1)},
      {"unlimited rebuys", R"("rebuyRules": {"rebuys": {"chips": 1500}})", kRebuy,
       "\xE2\x88\x9E, " + Chips(1500, 1) + " chips, " + Money(0, 1)},
      {"add-on terms", R"("rebuyRules": {"addon": {"chips": 3000, "cost": 500}})", kAddon,
       Chips(3000, 1) + " chips, " + Money(500, 0)},
      {"no add-on", R"("rebuyRules": {"rebuys": {"chips": 1500}})", kAddon, na},
      {"bounty value", R"("tournamentTags": ["bounty"], "bounty": {"value": 250})", kBountyPrizepool, Money(250, 1)},
      {"bounty value without bounty tag", R"("bounty": {"value": 250})", kBountyPrizepool, na},
      {"progressive share", R"("tournamentTags": ["bounty"], "bounty": {"progressive": 0.25})", kBountyProgressive,
       "75% progressive"},
      {"rounded half up", R"("tournamentTags": ["bounty"], "bounty": {"progressive": 0.665})", kBountyProgressive,
       "34% progressive"},
      {"all progressive: hidden", R"("tournamentTags": ["bounty"], "bounty": {"progressive": 1})", kBountyProgressive,
       "<hidden>"},
  };
  for (const SCase& c : cases) {
    std::shared_ptr<libvint::CDisplayObject> row = DetailsOf(c.members);
    ASSERT_NE(nullptr, row) << c.what;
    EXPECT_EQ(c.expected, TextOf(row.get(), c.element)) << c.what;
  }
}

TEST_F(MttListDetailsRowTest, ButtonsFollowTheRegistrationAndTheStart) {
  struct SCase {
    const char* what;
    std::string members;
    std::string expected;
  };
  const std::string before = R"("time": )" + At(600);
  const std::string after = R"("time": )" + At(-600);
  const std::vector<SCase> cases = {
      {"registration open", before + R"(, "registrationOpens": )" + At(-60), "R:11 U:00 O:00"},
      {"registration not open yet", before + R"(, "registrationOpens": )" + At(60), "R:10 U:00 O:00"},
      {"no registration opening", before, "R:10 U:00 O:00"},
      {"late registration", after + R"(, "registrationCloses": )" + At(60), "R:11 U:00 O:00"},
      {"late registration over", after + R"(, "registrationCloses": )" + At(-1), "R:10 U:00 O:00"},
      {"entry not allowed", after + R"(, "registrationCloses": )" + At(60) + R"(, "entryAllowed": false)",
       "R:10 U:00 O:00"},
      {"a level played", after + R"(, "registrationCloses": )" + At(60) + R"(, "firstPlayedLevel": 3)",
       "R:10 U:00 O:00"},
      {"registered before the start", before + R"(, "__registered": "tt1")", "R:00 U:11 O:00"},
      {"unregistration closed", before + R"(, "__registered": "tt1", "unregistrationCloses": )" + At(-1),
       "R:00 U:10 O:00"},
      {"unregistration still open", before + R"(, "__registered": "tt1", "unregistrationCloses": )" + At(60),
       "R:00 U:11 O:00"},
      {"registered, a level played", before + R"(, "__registered": "tt1", "firstPlayedLevel": 1)", "R:00 U:10 O:00"},
      {"registered, eliminated", before + R"(, "__registered": "tt1", "__eliminated": true)", "R:00 U:10 O:00"},
      {"registered at the start", R"("time": )" + At(0) + R"(, "__registered": "tt1")", "R:00 U:00 O:11"},
      {"registered after the start, a level played", after + R"(, "__registered": "tt1", "firstPlayedLevel": 1)",
       "R:00 U:00 O:11"},
      {"registered after the start, eliminated", after + R"(, "__registered": "tt1", "__eliminated": true)",
       "R:00 U:00 O:10"},
      {"no start time", R"("__registered": "tt1", "registrationOpens": )" + At(-60), "R:00 U:00 O:00"},
  };
  for (const SCase& c : cases) {
    std::shared_ptr<libvint::CDisplayObject> row = DetailsOf(c.members);
    ASSERT_NE(nullptr, row) << c.what;
    EXPECT_EQ(c.expected, Buttons(row.get())) << c.what;
  }
}

}  // namespace
}  // namespace mtttest
