#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/common/app_message_ids.h"
#include "app/lobby/talmir_lobby.h"
#include "foundation/record_members.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/list_view.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tndpokerlib/lobby/game_lab_section_pages_accordion.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/table/poker_table_replay_ui.h"
#include "tndpokerlib/table/variants/replayer_table_lib_base.h"

namespace {

int32_t MenuRowOf(libvint::CListView& list, int32_t wanted) {
  auto provider = std::dynamic_pointer_cast<tndpokerlib::CTndGenericSlideMenuDataProvider>(list.GetDataProvider());
  for (int32_t i = 0; provider != nullptr && i < provider->GetCount(); ++i) {
    int32_t action = -1;
    bool broadcast = false;
    TTndString<char> link;
    if (provider->GetItemAction(i, action, broadcast, link) && action == wanted) return i;
  }
  return -1;
}

libvint::CDisplayObject* Shown(libvint::IStage* stage, const std::string& name) {
  return dynamic_cast<libvint::CDisplayObject*>(CX11ClientRun::FindShownObject(stage, name));
}

struct SRgb {
  int32_t r;
  int32_t g;
  int32_t b;
};

SRgb PixelAt(const platform::gpu::SRgbaImage& picture, int32_t x, int32_t y) {
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return {picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
}

bool Near(const SRgb& a, const SRgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// Whether a text field under the object shows `part`.
bool HoldsText(libvint::CDisplayObject& object, const std::string& part) {
  if (!object.IsVisible()) return false;
  if (auto* text = dynamic_cast<libvint::CTextField*>(&object))
    if (std::string(text->GetText().c_str()).find(part) != std::string::npos) return true;
  for (int32_t i = 0; i < object.GetNumChildren(); ++i)
    if (HoldsText(*object.GetChildObjectAt(i), part)) return true;
  return false;
}

// The object at the index path under the open section's current page, null
// while the accordion shows none.
libvint::CDisplayObject* CurrentPagePart(libvint::IStage* stage, const char* path) {
  auto* accordion = dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Shown(stage, "labViewAccordionCtrl"));
  if (accordion == nullptr) return nullptr;
  const std::shared_ptr<libvint::CDisplayObject> page = accordion->GetStoredView(accordion->GetCurrentPage());
  if (!page) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(page.get(), path).get());
}

// The object's client rectangle as the last layout pass left it (the school's
// page keeps one pending).
bool RectAsLaidOut(libvint::IStage* stage, libvint::CDisplayObject& object, platform::SRect& out) {
  stage->GetStageObject().Lock();
  libvint::SRect bounds{};
  object.GetBounds(&stage->GetStageObject(), bounds);
  const libvint::SRect viewport = stage->GetViewportRect();
  const libvint::SSize size = stage->GetStageObjectSize();
  stage->GetStageObject().Unlock();
  if (size.width == 0 || size.height == 0 || bounds.right <= bounds.left) return false;
  const float sx = static_cast<float>(viewport.right - viewport.left) / static_cast<float>(size.width);
  const float sy = static_cast<float>(viewport.bottom - viewport.top) / static_cast<float>(size.height);
  out = {viewport.left + static_cast<int32_t>(static_cast<float>(bounds.left) * sx),
         viewport.top + static_cast<int32_t>(static_cast<float>(bounds.top) * sy),
         viewport.left + static_cast<int32_t>(static_cast<float>(bounds.right) * sx),
         viewport.top + static_cast<int32_t>(static_cast<float>(bounds.bottom) * sy)};
  return true;
}

// The asset set's sections in tile order, and a value each section's first
// page shows from the double's "labgetdata" bodies (none: nothing to read).
constexpr int32_t kTileTypes[] = {2, 1, 3, 4, 5, 6};
const std::map<int32_t, std::string> kShownValue = {{4, "€152"}, {5, "1,250"}};

// The view's background (0xFF14101E).
constexpr SRgb kBackground{0x14, 0x10, 0x1E};

// One section as the X server showed it: its type, the middle of the
// accordion's page and the back button's pixel.
struct SSectionShot {
  int32_t type = 0;
  SRgb page{};
  SRgb back{};
  // The school's first bar a quarter along: its lower range's colour.
  SRgb band{};
};

// With prosody and the operator double (demo mode with --game-lab): real
// clicks open the slide menu's game-lab entry, whose view asks the double
// for the player's level and shows the sections' tiles; each open tile is
// clicked, its section's pages come in (asking "labgetdata" for the levels
// the player has), and the back button returns to the tiles. The view and
// every section are read back from the X server.
TEST(GameLabViewX11EndToEndTest, TheMenuEntryOpensTheGameLabAndEveryOpenSectionShowsItsPages) {
  CX11ClientRun run({"--game-lab"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  ASSERT_TRUE(run.Client().IsReady());
  enum { kMenu, kEntry, kView, kTile, kSection, kBack, kDone } phase = kMenu;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t tile = 0;
  platform::gpu::SRgbaImage mainPicture;
  platform::SRect tileRect{};
  std::vector<int32_t> openTypes;
  std::vector<SSectionShot> shots;
  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
    libvint::IStage* stage = lobby->GetMainStage();
    const int32_t frames = run.Client().Frames();
    const auto next = [&](auto following) {
      phase = following;
      since = frames;
      deadline.Restart();
      return false;
    };
    const std::string tileName = "labViewSectionWidget" + std::to_string(tile);
    switch (phase) {
      case kMenu:
        if (!run.ClickShown(stage, "lobbyMainMenuButton")) return deadline.Passed();
        return next(kEntry);
      case kEntry: {
        auto* list = dynamic_cast<libvint::CListView*>(
            CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
        const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED);
        if (row < 0 || (frames - since) % 30 != 29) return deadline.Passed();
        if (!run.ClickShown(lobby->GetModalStage(), "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
          return deadline.Passed();
        return next(kView);
      }
      case kView: {
        auto* level = Shown(stage, "labViewTextCurrentLoyaltyLevel");
        if (level == nullptr || Shown(stage, "labViewSectionWidget0") == nullptr ||
            !CX11ClientRun::LayoutSettled(stage, "labViewContainerMainView") ||
            !run.ServerShowsTheChange(stage->GetWindow()))
          return deadline.Passed();
        mainPicture = run.ReadWindow(stage->GetWindow());
        run.ClientRectOf(stage, "labViewSectionWidget0", tileRect);
        return next(kTile);
      }
      case kTile: {
        // The tiles of the sections the player has opened: the lock cover (child 5) hidden.
        libvint::CDisplayObject* object = Shown(stage, tileName);
        if (object == nullptr || tile >= 6) {
          next(kDone);
          return true;
        }
        libvint::CDisplayObject* cover = object->GetChildObjectAt(5);
        if (cover != nullptr && cover->IsVisible()) {
          ++tile;
          return false;
        }
        if (!run.ClickShown(stage, tileName)) return deadline.Passed();
        return next(kSection);
      }
      case kSection: {
        libvint::CDisplayObject* section = Shown(stage, "labViewContainerSectionView");
        if (section == nullptr || section->GetAlpha() < 1.0f ||
            Shown(stage, "labViewSectionViewButtonClose") == nullptr ||
            Shown(stage, "labViewContainerMainView") != nullptr || !run.ServerShowsAFrameSince(stage->GetWindow()))
          return deadline.Passed();
        const int32_t type = kTileTypes[tile];
        const auto value = kShownValue.find(type);
        if (value != kShownValue.end() && !HoldsText(*section, value->second)) return deadline.Passed();
        // The page's corner animation keeps the window changing.
        const platform::gpu::SRgbaImage picture = run.ReadWindow(stage->GetWindow());
        SSectionShot shot;
        auto* accordion = Shown(stage, "labViewAccordionCtrl");
        platform::SRect page{};
        platform::SRect back{};
        CX11ClientRun::ClientRectAsLaidOut(stage, "labViewAccordionCtrl", page);
        CX11ClientRun::ClientRectAsLaidOut(stage, "labViewSectionViewButtonClose", back);
        if (accordion == nullptr || page.right <= page.left || back.right <= back.left) return deadline.Passed();
        shot.page = PixelAt(picture, (page.left + page.right) / 2, page.top + 6);
        shot.back = PixelAt(picture, back.left + 4, back.top + 4);
        shot.type = type;
        platform::SRect bar{};
        libvint::CDisplayObject* schoolBar = type == 1 ? CurrentPagePart(stage, "6/0/0/0/2/1/0") : nullptr;
        if (type == 1 && (schoolBar == nullptr || !RectAsLaidOut(stage, *schoolBar, bar))) return deadline.Passed();
        if (type == 1) shot.band = PixelAt(picture, bar.left + (bar.right - bar.left) / 4, (bar.top + bar.bottom) / 2);
        shots.push_back(shot);
        std::cout << "section " << type << ": "
                  << CX11ClientRun::SavePng("gamelab_section_" + std::to_string(type) + ".png", picture) << "\n";
        if (!run.ClickShownAsLaidOut(stage, "labViewSectionViewButtonClose")) return deadline.Passed();
        return next(kBack);
      }
      case kBack:
        if (Shown(stage, "labViewContainerSectionView") != nullptr || Shown(stage, tileName) == nullptr ||
            Shown(stage, "labViewPreventTouchCover") != nullptr)
          return deadline.Passed();
        ++tile;
        return next(kTile);
      case kDone:
        return true;
    }
    return true;
  });
  EXPECT_EQ(exitCode, 0);
  ASSERT_EQ(phase, kDone) << "phase " << phase << " tile " << tile << "\n" << run.Client().Log();
  std::cout << "the game lab: " << CX11ClientRun::SavePng("gamelab_view.png", mainPicture) << "\n";

  // The tiles on the view's background, the first tile's face inside its bounds.
  EXPECT_TRUE(Near(PixelAt(mainPicture, tileRect.left - 12, tileRect.top + 12), kBackground));
  EXPECT_FALSE(Near(PixelAt(mainPicture, tileRect.left + 6, tileRect.top + 6), kBackground));
  // Achievements, school, jackpot, tournaments and fast tables open at level 3; the hall of fame at 5.
  EXPECT_EQ(shots.size(), 5u);
  for (const SSectionShot& shot : shots) {
    SCOPED_TRACE(shot.type);
    EXPECT_TRUE(Near(shot.back, {0x3A, 0x30, 0x50})) << "the back button";
    EXPECT_FALSE(Near(shot.page, kBackground)) << "a page in the accordion";
    if (shot.type == 1) {
      EXPECT_TRUE(Near(shot.band, {224, 72, 72})) << "the school's lower range";
    }
  }

  COperatorDouble& operatorDouble = run.Client().Double();
  EXPECT_GE(
      tndpokerlib::testing::ParseJson(operatorDouble.Received("kind=xmpp&action=labgetavailabledata", 1, 0)).Count(),
      1u);
  const CTndVariant asked =
      tndpokerlib::testing::ParseJson(operatorDouble.Received("kind=xmpp&action=labgetdata", 5, 0));
  std::map<std::string, std::set<int32_t>> levels;
  for (const TndVariantPtr& request : TndRecord::Elements(asked)) {
    if (!request) continue;
    const CTndVariant& params = TndRecord::Member(*request, "params");
    levels[TndRecord::TextMember(params, "dataCategory").c_str()].insert(TndRecord::Int32Member(params, "level"));
    EXPECT_EQ(std::string(TndRecord::TextMember(*request, "to").c_str()).rfind("lab@", 0), 0u) << "to the lab's jid";
  }
  // Each section opens on its first page, which asks for its level's data.
  const std::map<std::string, std::set<int32_t>> expected = {
      {"achievements", {1}}, {"schoolCashTexas", {3}}, {"triDoraStats", {1}}, {"mttStats", {2}}, {"lumora20", {1}}};
  for (const auto& [category, wanted] : expected) EXPECT_EQ(levels[category], wanted) << category;
  for (const auto& [category, asked_levels] : levels) {
    for (const int32_t level : asked_levels) EXPECT_LE(level, 3) << category << ": only the levels the player has";
  }
}

// A section page's replay and the hand it names: the section's tile, the
// page-button clicks from its first page, the index paths of the winner's
// alias and replay button under the page, and the board the replay ends on
// (white faces, red and black suits).
struct SReplayCase {
  const char* name;
  const char* tile;
  int32_t nextPages;
  const char* aliasPath;
  const char* replayPath;
  uint64_t hand;
  int32_t faces;
  int32_t red;
  int32_t black;
};

// With the player at level 5 every section is open. The hall of fame's first
// page shows the double's podium of biggest wins, the fast format's second
// its biggest wins, each with replay buttons (the double's configuration
// allows replays of stored hands). A click on the winner's replay opens the
// replayer, which asks the double's "gethandreplay" for the hand and replays
// it to its end. The page and the replayed board are read back from the X
// server.
TEST(GameLabViewX11EndToEndTest, ASectionPagesReplayOpensTheHandInTheReplayer) {
  // Hand 31337 ends on the flop 7c 8d 9h, hand 9001 on 7c 8d 9h 2s 3c.
  const SReplayCase cases[] = {
      {"hall_of_fame", "labViewSectionWidget2", 0, "6/0/0/0/1", "6/0/0/0/3", 31337, 3, 2, 1},
      {"fast_format", "labViewSectionWidget5", 1, "6/0/0/0/1/1", "6/0/0/0/1/4", 9001, 5, 2, 3},
  };
  for (const SReplayCase& replayCase : cases) {
    SCOPED_TRACE(replayCase.name);
    CX11ClientRun run({"--game-lab"});
    if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
    ASSERT_TRUE(run.Client().IsReady());
    COperatorDouble& operatorDouble = run.Client().Double();
    ASSERT_NE(operatorDouble.Control("POST", "game-lab", R"({"loyaltyLevel": 5})").find("\"loyaltyLevel\": 5"),
              std::string::npos);
    enum { kMenu, kEntry, kView, kTile, kPages, kPage, kReplayer, kBoard, kDone } phase = kMenu;
    int32_t since = 0;
    // The guard of each step's wait against a hang.
    e2etest::CStepDeadline deadline;
    int32_t turned = 0;
    platform::gpu::SRgbaImage page;
    platform::gpu::SRgbaImage board;
    platform::SRect replayRect{};
    platform::SRect boardRect{};
    std::weak_ptr<tndpokerlib::CReplayerTableLibBase> replayer;
    uint64_t replayedHand = 0;
    const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      libvint::IStage* stage = lobby->GetMainStage();
      const int32_t frames = run.Client().Frames();
      const auto next = [&](auto following) {
        phase = following;
        since = frames;
        deadline.Restart();
        return false;
      };
      switch (phase) {
        case kMenu:
          if (!run.ClickShown(stage, "lobbyMainMenuButton")) return deadline.Passed();
          return next(kEntry);
        case kEntry: {
          auto* list = dynamic_cast<libvint::CListView*>(
              CX11ClientRun::FindShownObject(lobby->GetModalStage(), "lobbyMainSlideMenuList"));
          const int32_t row = list == nullptr ? -1 : MenuRowOf(*list, GM_TNDPOKER_LOBBY_GAME_LAB_MENU_CLICKED);
          if (row < 0 || (frames - since) % 30 != 29) return deadline.Passed();
          if (!run.ClickShown(lobby->GetModalStage(), "lobbyMainSlideMenuList", row - list->GetFirstShownPosition()))
            return deadline.Passed();
          return next(kView);
        }
        case kView: {
          // The section's tile without its lock cover.
          libvint::CDisplayObject* tile = Shown(stage, replayCase.tile);
          libvint::CDisplayObject* cover = tile != nullptr ? tile->GetChildObjectAt(5) : nullptr;
          if (tile == nullptr || cover == nullptr || cover->IsVisible() ||
              !CX11ClientRun::LayoutSettled(stage, "labViewContainerMainView"))
            return deadline.Passed();
          return next(kTile);
        }
        case kTile:
          if (!run.ClickShown(stage, replayCase.tile)) return deadline.Passed();
          return next(kPages);
        case kPages: {
          libvint::CDisplayObject* section = Shown(stage, "labViewContainerSectionView");
          auto* accordion =
              dynamic_cast<tndpokerlib::CGameLabSectionPagesAccordion*>(Shown(stage, "labViewAccordionCtrl"));
          if (section == nullptr || section->GetAlpha() < 1.0f || accordion == nullptr || accordion->IsAnimating())
            return deadline.Passed();
          if (accordion->GetCurrentPage() >= replayCase.nextPages) return next(kPage);
          if (accordion->GetCurrentPage() == turned && (frames - since) % 30 == 29 &&
              run.ClickShownAsLaidOut(stage, "labViewButtonNextPage"))
            turned = accordion->GetCurrentPage() + 1;
          return deadline.Passed();
        }
        case kPage: {
          // The winner's alias, then the replay button beside it.
          libvint::CDisplayObject* alias = CurrentPagePart(stage, replayCase.aliasPath);
          libvint::CDisplayObject* replay = CurrentPagePart(stage, replayCase.replayPath);
          if (alias == nullptr || !HoldsText(*alias, "RiverMara") || replay == nullptr || !replay->IsVisible() ||
              !RectAsLaidOut(stage, *replay, replayRect) || !run.ServerShowsAFrameSince(stage->GetWindow()))
            return deadline.Passed();
          page = run.ReadWindow(stage->GetWindow());
          platform::SPoint middle;
          if (!run.ScreenPointOfObject(stage, replay, 0.5f, 0.5f, middle)) return deadline.Passed();
          run.Click(middle);
          return next(kReplayer);
        }
        case kReplayer: {
          const auto listed = e2etest::ListedModulesOf<tndpokerlib::CReplayerTableLibBase>();
          if (listed.empty()) return deadline.Passed();
          replayer = listed.front();
          return next(kBoard);
        }
        case kBoard: {
          const auto table = replayer.lock();
          if (!table) return true;
          {
            // The replayer's thread loads the hand and plays it under its lock.
            const std::lock_guard lock(table->GetModuleMutex());
            const auto bar = table->GetReplayBar();
            if (table->IsLoading() || !bar || !bar->IsStopped()) return deadline.Passed();
            replayedHand = table->GetHandId();
          }
          const CX11ClientRun::SShown cards = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
          if (cards.stage == nullptr || !run.ClientRectOfObject(cards.stage, cards.object, boardRect))
            return deadline.Passed();
          platform::Windows().Raise(cards.stage->GetWindow()->GetNativeHandle(), true);
          if (!run.ServerShowsTheChange(cards.stage->GetWindow())) return deadline.Passed();
          board = run.ReadWindow(cards.stage->GetWindow());
          next(kDone);
          return true;
        }
        case kDone:
          return true;
      }
      return true;
    });
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(phase, kDone) << "phase " << phase << "\n" << run.Client().Log();
    const std::string name = replayCase.name;
    std::cout << "the page: " << CX11ClientRun::SavePng("gamelab_" + name + "_page.png", page) << "\n";
    std::cout << "its replay: " << CX11ClientRun::SavePng("gamelab_" + name + "_replay.png", board) << "\n";

    // The replay button's picture on the page (tools/gamelabart's light arrow on its disc).
    EXPECT_GT(CountNear(page, 255, 255, 255, 60, replayRect), 20) << "the replay button drawn";
    EXPECT_EQ(replayedHand, replayCase.hand);
    const CTndVariant replays =
        tndpokerlib::testing::ParseJson(operatorDouble.Received("kind=http&path=/poker/handhistory/gethandreplay", 1));
    ASSERT_EQ(replays.Count(), 1u);
    const CTndVariant asked =
        tndpokerlib::testing::ParseJson(TndRecord::TextMember(*replays.GetVector()[0], "body").c_str());
    EXPECT_EQ(TndRecord::Member(asked, "hid").ToUInt64(), replayCase.hand);
    EXPECT_GT(CountNear(board, 255, 255, 255, 8, boardRect), replayCase.faces * 600) << "white faces";
    EXPECT_GT(CountNear(board, 198, 40, 40, 30, boardRect), replayCase.red * 40) << "red suits";
    EXPECT_GT(CountNear(board, 17, 17, 17, 30, boardRect), replayCase.black * 40) << "black suits";
  }
}

}  // namespace
