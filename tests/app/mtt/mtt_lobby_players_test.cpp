#include <random>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "tests/app/mtt/mtt_lobby_fixture.h"

namespace mttlobbytest {
namespace {

// The row colours of the players provider's definition (mtt_selector_records.rdfi).
constexpr uint32_t kPlayerRowColor = 4293718257;
constexpr uint32_t kSelectedPlayerColor = 4294034447;
constexpr uint32_t kFinishedColor = 4288716960;

using TPlayer = CTalmirLobbyMttSpecificPlayersListDataProvider::SPlayer;

// One row as the provider draws it ("" for a hidden text).
struct SPlayerRow {
  std::string place, name, chips, projection, bounty;
  bool hudTag = false, levelHolder = false, levelIcon = false, projectionHolder = false;
  float chipsWeight = -1;
  uint32_t color = 0;
};

class CMttLobbyPlayersTest : public CMttLobbyTest {
 protected:
  CTalmirLobbyMttSpecificPlayersListDataProvider& Players() { return *m_view->GetPlayersProvider(); }
  static SPlayerRow Read(libvint::CDisplayObject* row) {
    SPlayerRow out;
    if (row == nullptr) return out;
    auto child = [&](int32_t index) -> libvint::CDisplayObject* {
      return index < row->GetNumChildren() ? row->GetChildObjectAt(index) : nullptr;
    };
    auto shown = [](libvint::CDisplayObject* object) {
      auto* field = dynamic_cast<libvint::CTextField*>(object);
      return field != nullptr && field->IsVisible() ? std::string(field->GetText().c_str()) : std::string();
    };
    auto inner = [&](int32_t index) {
      libvint::CDisplayObject* holder = child(index);
      return holder != nullptr && holder->GetNumChildren() > 0 ? holder->GetChildObjectAt(0) : nullptr;
    };
    out.place = shown(child(0));
    out.name = shown(child(1));
    out.hudTag = child(2) != nullptr && child(2)->IsVisible();
    out.levelHolder = child(3) != nullptr && child(3)->IsVisible();
    out.levelIcon = inner(3) != nullptr && inner(3)->IsVisible();
    out.chips = shown(inner(4));
    if (child(4) != nullptr) out.chipsWeight = child(4)->GetLayoutParams()->m_weight;
    out.projectionHolder = child(5) != nullptr && child(5)->IsVisible();
    out.projection = shown(inner(5));
    out.bounty = shown(child(6));
    if (auto* field = dynamic_cast<libvint::CTextField*>(child(0))) out.color = field->GetColor();
    return out;
  }
  SPlayerRow Row(int32_t position) { return Read(Players().GetView(position, nullptr).get()); }
  std::string Alias(int32_t position) {
    const CTndVariant entry = Players().GetItem(position);
    return TndRecord::IsArray(entry) ? TndRecord::Text(TndRecord::Element(entry, 2)).c_str() : "-";
  }
  // The aliases of the rows, "-" for a row without a player.
  std::string Aliases() {
    std::string out;
    const int32_t count = Players().GetCount();
    for (int32_t i = 0; i < count; ++i) out += (i > 0 ? " " : "") + Alias(i);
    return out;
  }
  std::string Chips(int64_t amount) const { return m_formatter->FormatCredits(amount, 1).c_str(); }
  void Show(const std::string& members) {
    m_view->Show(false);
    Push(++m_id, members);
    Open(m_id);
  }
  void Profile(int64_t previousValidUntil) {
    Feed(
        R"({"tags": ["getplayerprofile", "ok"], "payLoad": {"profile": [["Ann", 11], [["Second", 12]], 0, 0, [[], [], []], [[], [], [], []], [["Old", 13, )" +
        std::to_string(previousValidUntil) + R"(]], [0, 0]]}})");
  }
  uint64_t m_id = 60;
};

// Five players: chips, finishing place, alias, rank and extras, with
// bounties and levels missing, negative, zero and set.
const char* kMixed =
    R"("__tagBounty": 1, "players": [[500, -1, "dan", 3, {"bounties": 0, "mpko": {"level": 0}}], )"
    R"([900, -1, "Cat", 1, {"bounties": 700, "mpko": {"level": 2}}], [500, -1, "bob", 2, {"bounties": -5, "mpko": {"level": -4}}], )"
    R"([100, -1, "eve", 5], [300, -1, "Al", 4, {"bounties": 200, "mpko": {"level": "x"}}]])";

TEST_F(CMttLobbyPlayersTest, SortOrdersPerColumnAndDirection) {
  ASSERT_NE(m_view->GetPlayersProvider(), nullptr) << "the definitions give the players provider";
  struct SCase {
    int32_t column;
    bool ascending;
    const char* aliases;
  };
  // The filler row ("-") closes every list.
  const SCase cases[] = {
      {0, true, "Cat bob dan Al eve -"},
      {0, false, "eve Al dan bob Cat -"},
      {1, true, "Al bob Cat dan eve -"},
      {1, false, "eve dan Cat bob Al -"},
      // No bounty (0, negative, missing) stays last both ways, in reversed arrival order descending.
      {2, true, "Al Cat dan bob eve -"},
      {2, false, "Cat Al eve bob dan -"},
      // Level 0, negative, text and missing are no level; 2 is Cat's only.
      {3, true, "Cat dan bob eve Al -"},
      {3, false, "Cat Al eve bob dan -"},
      {4, true, "eve Al dan bob Cat -"},
      {4, false, "Cat bob dan Al eve -"},
  };
  Show(kMixed);
  for (const SCase& c : cases) {
    Players().SetSort(c.column, c.ascending);
    // A fresh record is sorted on arrival by the current column.
    Players().SetTournamentData(&m_view->GetRecord());
    EXPECT_EQ(Aliases(), c.aliases) << c.column << (c.ascending ? " ascending" : " descending");
  }
  EXPECT_FALSE(Players().SetSort(4, false)) << "the current sort changes nothing";
  // From the chips order kept in the array (eve Al dan bob Cat), which the players without a bounty keep.
  EXPECT_TRUE(Players().SetSort(2, true));
  EXPECT_EQ(Aliases(), "Al Cat eve dan bob -");
  EXPECT_TRUE(Players().SetSort(2, false));
  EXPECT_EQ(Aliases(), "Cat Al bob dan eve -") << "a direction switch re-sorts by bounty";
}

TEST_F(CMttLobbyPlayersTest, NamesSortByTheirAsciiLowerCase) {
  Show(R"("players": [[1, -1, "bob", 1], [1, -1, "alice2", 1], [1, -1, "Alice", 1], [1, -1, 7, 1]])");
  Players().SetSort(1, true);
  EXPECT_EQ(Aliases(), " Alice alice2 bob -") << "an alias that is no text counts as empty";
}

TEST_F(CMttLobbyPlayersTest, EveryComparatorIsAStrictWeakOrder) {
  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> small(-2, 3);
  const char* names[] = {"a", "B", "b", "ab", ""};
  std::vector<TPlayer> players(40);
  for (TPlayer& player : players) {
    player.chips = small(random) * 100;
    player.place = small(random);
    player.rank = small(random);
    player.bounty = small(random) * 50;
    player.level = small(random);
    player.key = names[random() % 5];
  }
  for (int32_t column = -1; column <= 5; ++column) {
    for (const bool ascending : {true, false}) {
      auto before = [&](const TPlayer& a, const TPlayer& b) {
        return CTalmirLobbyMttSpecificPlayersListDataProvider::ComesBefore(a, b, column, ascending);
      };
      auto equivalent = [&](const TPlayer& a, const TPlayer& b) { return !before(a, b) && !before(b, a); };
      int faults = 0;
      for (const TPlayer& a : players) {
        if (before(a, a)) ++faults;
        for (const TPlayer& b : players) {
          if (before(a, b) && before(b, a)) ++faults;
          for (const TPlayer& c : players) {
            if (before(a, b) && before(b, c) && !before(a, c)) ++faults;
            if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c)) ++faults;
          }
        }
      }
      EXPECT_EQ(faults, 0) << "column " << column << (ascending ? " ascending" : " descending");
    }
  }
}

TEST_F(CMttLobbyPlayersTest, DescendingByPlaceWithFewerPlayersThanPaidPlaces) {
  const std::string prizes =
      R"("prizes": [{"first": 1, "last": 1, "prize": {"description": "P1"}}, {"first": 2, "last": 2, "prize": {"description": "P2"}}, )"
      R"({"first": 3, "last": 5, "prize": {"description": "P3-5"}}])";
  Show(prizes + R"(, "placesPaid": 5, "players": [[300, -1, "a", 1], [200, -1, "b", 2], [100, -1, "c", 3]])");
  Players().SetSort(0, false);
  ASSERT_EQ(Players().GetCount(), 6);
  struct SExpected {
    const char* place;
    const char* name;
    const char* projection;
  };
  const SExpected expected[] = {
      {"5", "", "P3-5"}, {"4", "", "P3-5"}, {"3", "c", "P3-5"}, {"2", "b", "P2"}, {"1", "a", "P1"}};
  for (int32_t row = 0; row < 5; ++row) {
    const SPlayerRow drawn = Row(row);
    EXPECT_EQ(drawn.place, expected[row].place) << row;
    EXPECT_EQ(drawn.name, expected[row].name) << row;
    EXPECT_EQ(drawn.projection, expected[row].projection) << row;
    EXPECT_EQ(drawn.chips.empty(), expected[row].name[0] == 0) << row << ": an empty place shows no chips";
  }
  EXPECT_EQ(Aliases(), "- - c b a -");
  // A click selects exactly the player it shows; an empty place selects nobody.
  const std::pair<int32_t, const char*> clicks[] = {{2, "c"}, {4, "a"}, {0, "a"}};
  for (const auto& [row, selected] : clicks) {
    CTndVariant data(TndVariantMap{});
    data.SetKey("selection", CTndVariant().SetInt32(row));
    EXPECT_EQ(m_view->OnMessage(Part("ListPlayers"), libvint::CListView::kMessageSelectedItemClicked, data), 0);
    EXPECT_EQ(Players().GetSelectedAlias(), selected) << row;
  }
  EXPECT_EQ(Row(4).color, kSelectedPlayerColor);
  EXPECT_EQ(Row(3).color, kPlayerRowColor);
  CTndVariant again(TndVariantMap{});
  again.SetKey("selection", CTndVariant().SetInt32(4));
  m_view->OnMessage(Part("ListPlayers"), libvint::CListView::kMessageSelectedItemClicked, again);
  EXPECT_EQ(m_commands, std::vector<std::string>{"getrailinfo " + std::to_string(m_id) + " a"})
      << "a click on the selected player asks for their table";
}

TEST_F(CMttLobbyPlayersTest, PrizeRangesExpandIntoPlacesUnderACap) {
  auto range = [](const char* first, const char* last) {
    return std::string(R"({"first": )") + first + R"(, "last": )" + last + R"(, "prize": {"description": "x"}})";
  };
  struct SCase {
    const char* what;
    std::string members;
    int32_t rows;
  };
  const std::vector<SCase> cases = {
      {"three ranges",
       R"("placesPaid": 10, "prizes": [)" + range("1", "1") + ", " + range("2", "3") + ", " + range("4", "10") + "]",
       10},
      {"first 0 and last below first add none",
       R"("placesPaid": 10, "prizes": [)" + range("0", "3") + ", " + range("5", "4") + ", " + range("1", "2") + "]", 2},
      {"a range of two billion places stops at the players that could play",
       R"("count": 40, "playersleft": 12, "placesPaid": 6, "prizes": [)" + range("1", "2000000000") + "]", 40},
      {"and never above 100,000",
       R"("count": 5000000, "prizes": [)" + range("1", "2000000000") + ", " + range("1", "3") + "]", 100000},
      {"no count: the registered players",
       R"("players": [[1, -1, "a", 1], [1, -1, "b", 2]], "prizes": [)" + range("1", "2000000000") + "]", 2},
      {"prizes no list", R"("placesPaid": 10, "prizes": 3)", 0},
  };
  for (const SCase& c : cases) {
    Show(c.members);
    EXPECT_EQ(Players().GetCount(), c.rows == 0 ? 0 : c.rows + 1) << c.what << " (with the filler row)";
  }
}

TEST_F(CMttLobbyPlayersTest, RecordWithoutPlayersListsEveryPaidPlace) {
  Show(R"("placesPaid": 5, "prizes": [{"first": 1, "last": 5, "prize": {"description": "Ticket"}}])");
  ASSERT_EQ(Players().GetCount(), 6);
  for (int32_t row = 0; row < 5; ++row) {
    const SPlayerRow drawn = Row(row);
    EXPECT_EQ(drawn.place, std::to_string(row + 1));
    EXPECT_EQ(drawn.name, "");
    EXPECT_EQ(drawn.chips, "");
    EXPECT_EQ(drawn.projection, "Ticket");
  }
  EXPECT_EQ(Players().GetItemViewType(5), 1) << "the filler row is last";
  EXPECT_EQ(Row(5).place, "") << "and carries nothing";
}

TEST_F(CMttLobbyPlayersTest, FinishedPlayersEndedTournamentsBountiesAndLevels) {
  const std::string paid =
      R"("prizes": [{"first": 1, "last": 6, "prize": {"description": "€10"}}, {"first": 7, "last": 7, "prize": {"description": "€5"}}])";
  Show(paid + R"(, "count": 9, "players": [[2000, -1, "in", 1], [0, 7, "out", 7]])");
  const SPlayerRow out = Row(1);
  EXPECT_EQ(out.place, "7");
  EXPECT_EQ(out.chips, "€5") << "the prize won in the chips column";
  EXPECT_EQ(out.projection, "") << "no projection for a finished player";
  EXPECT_TRUE(out.projectionHolder);
  EXPECT_EQ(out.color, kFinishedColor);
  const SPlayerRow in = Row(0);
  EXPECT_EQ(in.chips, Chips(2000));
  EXPECT_EQ(in.projection, "€10");
  EXPECT_EQ(in.chipsWeight, 0.0f);
  EXPECT_EQ(in.bounty, "") << "not a bounty tournament";
  EXPECT_FALSE(in.levelHolder) << "not a mystery tournament";

  Show(
      paid +
      R"(, "count": 9, "tournamentStatus": "ENDED", "mysteryProgressive": true, "players": [[2000, -1, "in", 1, {"mpko": {"level": 3}}]])");
  const SPlayerRow ended = Row(0);
  EXPECT_EQ(ended.chips, Chips(2000)) << "a player still in keeps the chips";
  EXPECT_FALSE(ended.projectionHolder);
  EXPECT_EQ(ended.chipsWeight, 1.0f);
  EXPECT_FALSE(ended.levelHolder);

  Show(
      R"("__tagBounty": 1, "mysteryProgressive": true, "players": [[2000, -1, "a", 1, {"bounties": 1500, "mpko": {"level": 3}}], )"
      R"([100, -1, "b", 2, {"bounties": 0, "mpko": {"level": 0}}]])");
  EXPECT_EQ(Row(0).bounty, m_formatter->FormatMoney(1500, 1).c_str());
  EXPECT_TRUE(Row(0).levelHolder);
  EXPECT_TRUE(Row(0).levelIcon);
  const SPlayerRow none = Row(1);
  EXPECT_EQ(none.bounty, "") << "a bounty of 0 is empty";
  EXPECT_TRUE(none.levelHolder);
  EXPECT_FALSE(none.levelIcon) << "level 0 shows no icon";
}

TEST_F(CMttLobbyPlayersTest, BountyAndLevelOfAnEntry) {
  struct SCase {
    const char* entry;
    int64_t bounty;
    int32_t level;
  };
  const SCase cases[] = {
      {R"([1, -1, "a", 1, {"bounties": 250, "mpko": {"level": 4}}])", 250, 4},
      {R"([1, 3, "a", 1, {"bounties": 250, "mpko": {"level": 4}}])", 250, -1},
      {R"([1, -1, "a", 1, {"bounties": "12", "mpko": {"level": "abc"}}])", 12, -1},
      {R"([1, -1, "a", 1, {"mpko": {"level": -9}}])", 0, -1},
      {R"([1, -1, "a", 1, 5])", 0, -1},
      {R"([1, -1, "a", 1])", 0, -1},
  };
  for (const SCase& c : cases) {
    CTndVariant entry;
    ASSERT_TRUE(CTndObject((std::string(R"({"e": )") + c.entry + "}").c_str()).Get("e", entry)) << c.entry;
    EXPECT_EQ(CTalmirLobbyMttSpecificPlayersListDataProvider::GetPlayerBounty(entry), c.bounty) << c.entry;
    EXPECT_EQ(CTalmirLobbyMttSpecificPlayersListDataProvider::GetMysteryLevel(entry), c.level) << c.entry;
  }
}

TEST_F(CMttLobbyPlayersTest, HeroRowByAliasIdentityAndUnexpiredEarlierAlias) {
  struct SCase {
    int64_t validUntil;
    std::string players;
    bool ascending;
    const char* heroName;
  };
  const std::string others = R"([900, -1, "Someone", 1], [800, -1, "Else", 2])";
  const SCase cases[] = {
      {kNow, others + R"(, [400, -1, "Ann", 3], [500, -1, "Second", 4])", true, "Ann"},
      {kNow, others + R"(, [400, -1, "Old", 3], [500, -1, "Second", 4])", true, "Second"},
      {kNow, others + R"(, [400, -1, "Second", 3])", false, "Second"},
      {kNow, others + R"(, [400, -1, "Old", 3])", true, "Old"},
      {kNow - 1, others + R"(, [400, -1, "Old", 3])", true, ""},
  };
  for (const SCase& c : cases) {
    Profile(c.validUntil);
    Show(R"("players": [)" + c.players + "]");
    Players().SetSort(0, c.ascending);
    const std::shared_ptr<libvint::CDisplayObject> hero =
        Players().CreateHeroRow(Table<tndpokerlib::ITndPokerDBPlayerProfileTable>(tndpokerlib::kPlayerProfileTableGuid),
                                nullptr, true, 0xFF00FF00u);
    EXPECT_EQ(Read(hero.get()).name, c.heroName) << c.players;
    if (hero) {
      EXPECT_EQ(Read(hero.get()).color, 0xFF00FF00u) << "the hero row's own colour";
    }
  }
  EXPECT_EQ(Row(0).color, kPlayerRowColor) << "the list keeps its colours";
}

TEST_F(CMttLobbyPlayersTest, HudTagsOfKnownAliases) {
  m_hud.notes["tagged"] = {"sharp", 3};
  m_hud.notes["untagged"] = {"note", 0};
  Show(R"("players": [[3, -1, "tagged", 1], [2, -1, "untagged", 2], [1, -1, "unknown", 3]])");
  EXPECT_TRUE(Row(0).hudTag);
  auto* image = dynamic_cast<libvint::CImage*>(Players().GetView(0, nullptr)->GetChildObjectAt(2));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(Row(1).hudTag) << "tag 0";
  EXPECT_FALSE(Row(2).hudTag) << "an alias the HUD does not know";
  m_hud.notes["unknown"] = {"", 1};
  EXPECT_EQ(m_view->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_HUD_NOTES_UPDATED, CTndVariant()), -1);
  EXPECT_TRUE(Row(2).hudTag) << "new notes show at the next reading";
}

TEST_F(CMttLobbyPlayersTest, SortHeadersDriveTheListAndItsProviderIsAttached) {
  Show(kMixed);
  libvint::CListView* list = dynamic_cast<libvint::CListView*>(Part("ListPlayers"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetDataProvider().get(), m_view->GetPlayersProvider());
  EXPECT_EQ(Aliases(), "Cat bob dan Al eve -");
  Click("TabPagePlayersHeaderSortableColumn1");
  EXPECT_EQ(Aliases(), "Al bob Cat dan eve -");
  Click("TabPagePlayersHeaderSortableColumn1");
  EXPECT_EQ(Aliases(), "eve dan Cat bob Al -");
}

}  // namespace
}  // namespace mttlobbytest
