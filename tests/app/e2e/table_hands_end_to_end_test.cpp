#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "libvint/render/texture.h"
#include "libvint/widgets/iedit_box.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/controls/poker_player_turn_timer.h"
#include "platform/clock.h"
#include "tndpokerlib/controls/poker_table_chip_stack_renderer.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/table/seats/poker_table_chip_stack_player.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
#include "tndpokerlib/table/seats/poker_table_player_container.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using TTable = tndpokerlib::CCashGameTableLibBase;
using TSeat = tndpokerlib::CTndPokerTablePlayerContainer;

// The double's scripted cash game and its hands (tools/operatord/cash_tables.py).
constexpr int32_t kCashGame = 101;
constexpr uint64_t kFirstHand = 9001;
constexpr int32_t kHands = 3;
// Pictures of tools/cards/draw_cards.py: white faces, the red back (#b71c1c).
constexpr uint8_t kFace[3] = {255, 255, 255};
constexpr uint8_t kBack[3] = {183, 28, 28};
// The purple of the 5.00 chip (tools/cards/draw_cards.py), the one chip of the
// pot of 7.00 that no other picture of the table shows.
constexpr uint8_t kPurpleChip[3] = {0x7b, 0x1f, 0xa2};
// A dealt card shows at least this many pixels of its face or back.
constexpr int32_t kCardPixels = 100;

// The seat view showing the player of that alias.
std::shared_ptr<TSeat> SeatOf(TTable& table, const std::string& alias) {
  for (int32_t i = 0; i < static_cast<int32_t>(tndpokerlib::CTndPokerDataTableState::kMaxSeats); ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> view;
    if (!table.GetPlayerContainer(i, view)) continue;
    auto seat = std::dynamic_pointer_cast<TSeat>(view);
    if (seat && seat->GetPlayerName().c_str() == alias) return seat;
  }
  return nullptr;
}

// The pixels near the colour inside the rectangles of the seat's hole cards.
int32_t CardPixels(CX11ClientRun& run, TSeat& seat, const platform::gpu::SRgbaImage& picture,
                   const uint8_t (&colour)[3], int32_t tolerance) {
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  if (parts == nullptr) return 0;
  int32_t count = 0;
  for (const auto& card : parts->holeCards) {
    platform::SRect rect;
    // The card itself has no size: its face and its back lie where it is drawn.
    if (card && run.ClientRectOfObject(parts->stage, &card->GetBackImage(), rect)) {
      count += CountNear(picture, colour[0], colour[1], colour[2], tolerance, rect);
    }
  }
  return count;
}

// Where the picture shows chips of the colour: their count and middle.
struct SChipsSeen {
  int32_t count = 0;
  double x = 0;
  double y = 0;
};

SChipsSeen ChipsOf(const platform::gpu::SRgbaImage& picture, const uint8_t (&colour)[3],
                   platform::SRect area = {0, 0, INT32_MAX, INT32_MAX}) {
  SChipsSeen seen;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      if (std::abs(pixel[0] - colour[0]) > 20 || std::abs(pixel[1] - colour[1]) > 20 ||
          std::abs(pixel[2] - colour[2]) > 20) {
        continue;
      }
      ++seen.count;
      seen.x += x;
      seen.y += y;
    }
  }
  if (seen.count > 0) {
    seen.x /= seen.count;
    seen.y /= seen.count;
  }
  return seen;
}

int64_t NowMs() { return platform::clock::MonotonicNs() / 1000000; }

// The turn timer's bar at the acting seat, as the X server shows it: the
// pixels in its rectangle of a tint between its first and its last colour
// stop (the asset set's green to red, whatever the time it was drawn at);
// -1 while it is not shown.
int32_t TimerPixels(CX11ClientRun& run, TSeat& seat, const platform::gpu::SRgbaImage& picture) {
  constexpr double kFirst[3] = {0x44, 0xbe, 0x7a};
  constexpr double kLast[3] = {0xdf, 0x1d, 0x12};
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  platform::SRect rect;
  if (parts == nullptr || !parts->turnTimer || !run.ClientRectOfObject(parts->stage, parts->turnTimer.get(), rect)) {
    return -1;
  }
  double span = 0;
  for (size_t c = 0; c < 3; ++c) span += (kLast[c] - kFirst[c]) * (kLast[c] - kFirst[c]);
  int32_t count = 0;
  for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, picture.height); ++y) {
    for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, picture.width); ++x) {
      const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      double along = 0;
      for (size_t c = 0; c < 3; ++c) along += (pixel[c] - kFirst[c]) * (kLast[c] - kFirst[c]);
      const double t = std::clamp(along / span, 0.0, 1.0);
      double off = 0;
      for (size_t c = 0; c < 3; ++c) {
        const double expected = kFirst[c] + t * (kLast[c] - kFirst[c]);
        off += (pixel[c] - expected) * (pixel[c] - expected);
      }
      count += off < 20.0 * 20.0 ? 1 : 0;
    }
  }
  return count;
}

// The pixels of the seat's turn timer rectangle that differ between the pictures.
int32_t TimerChanges(CX11ClientRun& run, TSeat& seat, const platform::gpu::SRgbaImage& before,
                     const platform::gpu::SRgbaImage& after) {
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  platform::SRect rect;
  if (parts == nullptr || !parts->turnTimer || !run.ClientRectOfObject(parts->stage, parts->turnTimer.get(), rect) ||
      before.width != after.width || before.height != after.height) {
    return 0;
  }
  int32_t changed = 0;
  for (int32_t y = std::max(rect.top, 0); y < std::min(rect.bottom, before.height); ++y) {
    for (int32_t x = std::max(rect.left, 0); x < std::min(rect.right, before.width); ++x) {
      const size_t at = (static_cast<size_t>(y) * before.width + x) * 4;
      for (size_t c = 0; c < 3; ++c) {
        if (std::abs(before.pixels[at + c] - after.pixels[at + c]) > 8) {
          ++changed;
          break;
        }
      }
    }
  }
  return changed;
}

// Whether the seat's first mover carries chips on their way from a pot to
// the seat's stack.
bool WinningsMove(TSeat& seat) {
  tndpokerlib::CTndPokerTableChipStackPlayer* stack = seat.GetBetChipStack();
  tndpokerlib::CTndPokerTableChipStackRenderer* mover = stack == nullptr ? nullptr : stack->GetMover(0);
  return mover != nullptr && mover->IsVisible() && mover->IsPlaying();
}

// The seat's showdown text while it shows, else empty.
std::string ShownHandText(CX11ClientRun& run, TSeat& seat, platform::SRect& rect) {
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  if (parts == nullptr || !parts->handStrengthText ||
      !run.ClientRectOfObject(parts->stage, parts->handStrengthText.get(), rect)) {
    return "";
  }
  return parts->handStrengthText->GetText().c_str();
}

// How many pixels of the rectangle the faces of the seat's hole cards cover.
int32_t CoveredByFaces(CX11ClientRun& run, TSeat& seat, const platform::SRect& area) {
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  if (parts == nullptr) return 0;
  int32_t covered = 0;
  for (const auto& card : parts->holeCards) {
    platform::SRect face;
    if (!card || !card->GetFaceImage().IsVisible() ||
        !run.ClientRectOfObject(parts->stage, &card->GetFaceImage(), face))
      continue;
    const int32_t width = std::min(face.right, area.right) - std::max(face.left, area.left);
    const int32_t height = std::min(face.bottom, area.bottom) - std::max(face.top, area.top);
    if (width > 0 && height > 0) covered += width * height;
  }
  return covered;
}

// The shown object of that name on one of the table's stages, with its stage.
libvint::IDisplayObject* FindShown(TTable& table, const std::string& name, libvint::IStage*& stage) {
  std::vector<libvint::IStage*> stages;
  table.GetStages(stages);
  for (libvint::IStage* candidate : stages) {
    if (candidate == nullptr || !candidate->IsActive()) continue;
    stage = candidate;
    if (libvint::IDisplayObject* found = CX11ClientRun::FindShownObject(candidate, name)) return found;
  }
  return nullptr;
}

// The amount the bet entry shows, in currency units; -1 without one.
double ShownBet(TTable& table) {
  libvint::IStage* stage = nullptr;
  auto* box = dynamic_cast<libvint::IEditBox*>(FindShown(table, "betValueInput", stage));
  if (box == nullptr) return -1;
  std::string digits;
  for (char c : std::string(box->GetText().c_str())) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
  }
  return digits.empty() ? -1 : std::atof(digits.c_str());
}

// The bet of 2.00 the script waits for, set by dragging the slider as a
// player does: pressed at its low end, moved a pixel at a time once the
// entry settled, released once it shows 2.00.
class CBetDrag {
 public:
  // True once released at 2.00.
  bool Step(CX11ClientRun& run, TTable& table, int32_t waited) {
    if (!m_pressed) return Press(run, table, waited);
    const double shown = ShownBet(table);
    m_settled = shown == m_shown ? m_settled + 1 : 0;
    m_shown = shown;
    if (m_settled < 4) return false;
    const bool onTarget = std::abs(m_shown - 2.0) < 1e-9;
    if (onTarget && m_settled >= 8) {
      run.Release(m_at);
      m_pressed = false;
      return true;
    }
    if (onTarget) return false;
    m_at.x += m_shown < 2.0 ? 1 : -1;
    run.MoveTo(m_at);
    m_settled = 0;
    return false;
  }

 private:
  bool Press(CX11ClientRun& run, TTable& table, int32_t waited) {
    libvint::IStage* stage = nullptr;
    libvint::IDisplayObject* slider = FindShown(table, "tableBetSlider", stage);
    if (waited < 15 || slider == nullptr || !run.ScreenPointOfObject(stage, slider, 0.03f, 0.5f, m_at)) return false;
    run.Press(m_at);
    m_pressed = true;
    m_settled = 0;
    return false;
  }

  platform::SPoint m_at;
  double m_shown = -1;
  int32_t m_settled = 0;
  bool m_pressed = false;
};

// Whether the seat's turn timer runs.
bool TimerRuns(TSeat* seat) {
  const tndpokerlib::SPlayerContainerParams* parts = seat == nullptr ? nullptr : seat->GetParts();
  return parts != nullptr && parts->turnTimer && parts->turnTimer->IsRunning();
}

// Whether the hole cards of the seats have ended their deal's flight (a
// card on its way may cover another seat's timer).
bool DealLanded(const std::vector<TSeat*>& seats) {
  for (TSeat* seat : seats) {
    const tndpokerlib::SPlayerContainerParams* parts = seat == nullptr ? nullptr : seat->GetParts();
    if (parts == nullptr) return false;
    for (const auto& card : parts->holeCards) {
      if (card && card->IsPlaying()) return false;
    }
  }
  return true;
}

// The hero's seat and the action buttons drawn for his turn.
bool ViewsShowTheTurn(TTable& table, TSeat& hero) {
  const tndpokerlib::SPlayerContainerParams* parts = hero.GetParts();
  if (parts == nullptr || !parts->turnTimer || !parts->turnTimer->IsRunning()) return false;
  for (const auto& card : parts->holeCards) {
    if (!card || card->GetFaceId() == "none" || card->GetFaceId() == "unknown") return false;
  }
  libvint::IStage* stage = nullptr;
  return FindShown(table, "buttonTablePlayerActionCheck", stage) != nullptr;
}

// The hero's turn in the current hand, with seconds left.
bool HeroActs(TTable& table, uint64_t hand) {
  tndpokerlib::CTndPokerDataTableState* state = table.GetDataTableState();
  if (state == nullptr || state->GetHandId() != hand) return false;
  tndpokerlib::CTndPokerTableDataPlayerState* hero = state->GetHeroPlayerState();
  tndpokerlib::STndPokerSeatTurnInfo turn;
  return hero != nullptr && hero->GetTurnInfo(turn) && turn.secondsLeft > 0;
}

// What one hand showed, read while the run goes on.
struct SHandSeen {
  int32_t heroFaces = 0;
  int32_t aliceBacks = 0;
  int32_t bobBacks = 0;
  int32_t opponentTimerFirst = -1;
  int32_t opponentTimerLater = -1;
  int32_t opponentTimerChanged = 0;
  // The hero's timer: its pixels at the start of his turn, and how many of
  // them changed two seconds on.
  int32_t timerFirst = -1;
  int32_t timerChanged = 0;
  int32_t bobFacesAtShowdown = 0;
  // Between the hand's end and the winnings' move: the pot's chips at the
  // pot and the total-pot label's text.
  int32_t potChipsAtEnd = 0;
  std::string potLabelAtEnd;
  // Whether a picture was read before the move began: a starved test thread
  // may first look once the chips are already on their way.
  bool pauseSeen = false;
  // Once the winnings landed: the chips at the winner's seat; two seconds
  // later: the chips at the pot.
  int32_t chipsAtWinner = 0;
  int32_t chipsAtPot = -1;
  // The pot's chips on the river, how far from bob's stack, and how far
  // along the way from the pot to it they were seen once the winnings
  // moved (1 at his stack; more where his plate gathers them).
  int32_t potChips = 0;
  double potToWinner = -1;
  double farthestAlong = 0;
  std::string winnerText;
  int32_t winnerTextPixels = 0;
  // The most of the winner's hand name his shown cards covered.
  int32_t winnerTextUnderCards = 0;
  bool resultKeptTwoSeconds = false;
};

// The middle of the seat's bet chips (the stack its bets and winnings go
// to) while it shows a bet.
bool StackMiddle(CX11ClientRun& run, TSeat& seat, double& x, double& y) {
  tndpokerlib::CTndPokerTableChipStackPlayer* stack = seat.GetBetChipStack();
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  const std::shared_ptr<libvint::IDisplayObject> root = stack == nullptr ? nullptr : stack->GetRootObject();
  auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get());
  if (object == nullptr || parts == nullptr) return false;
  platform::SRect rect;
  if (!run.ClientRectOfObject(parts->stage, object, rect)) return false;
  x = (rect.left + rect.right) / 2.0;
  y = (rect.top + rect.bottom) / 2.0;
  return true;
}

// The rectangle of the seat's plate and of its bet chips together, widened
// by the margin: where the seat's winnings come to lie.
bool SeatArea(CX11ClientRun& run, TSeat& seat, double stackX, double stackY, int32_t margin, platform::SRect& area) {
  const tndpokerlib::SPlayerContainerParams* parts = seat.GetParts();
  if (parts == nullptr || !parts->root || !run.ClientRectOfObject(parts->stage, parts->root.get(), area)) return false;
  area = {std::min(area.left, static_cast<int32_t>(stackX)) - margin,
          std::min(area.top, static_cast<int32_t>(stackY)) - margin,
          std::max(area.right, static_cast<int32_t>(stackX)) + margin,
          std::max(area.bottom, static_cast<int32_t>(stackY)) + margin};
  return true;
}

// The rectangle of the table's shown object of that name, widened by the margin.
bool ShownArea(CX11ClientRun& run, TTable& table, const std::string& name, int32_t margin, platform::SRect& area) {
  libvint::IStage* stage = nullptr;
  libvint::IDisplayObject* object = FindShown(table, name, stage);
  if (object == nullptr || !run.ClientRectOfObject(stage, object, area)) return false;
  area = {area.left - margin, area.top - margin, area.right + margin, area.bottom + margin};
  return true;
}

// The player sits at the double's cash table, which plays its scripted hand
// three times in a row (--cash-hands 3), and plays every hand with XTest
// clicks: in each hand the X server must show the hero's cards and the
// opponents' backs, the hero's turn timer shortening, and at the showdown
// the pot and its label until the chips move, then the winner's hand name
// (clear of his shown cards)
// and the pot's chips at the winner's seat, kept until the next hand.
TEST(TableHandsEndToEndTest, EveryHandShowsTheCardsTheTurnTimerAndTheWinner) {
  CX11ClientRun run({"--tournaments", "0", "--cash-buyin", "seated", "--cash-hands", std::to_string(kHands),
                     "--cash-hand-pause", "6", "--cash-think", "10"});
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  // Three hands with their pauses.
  COperatorDouble& operatorDouble = run.Client().Double();
  ASSERT_TRUE(operatorDouble.IsRunning());

  enum EPhase {
    kLogin,
    kTableOpens,
    kOpponentTurn,
    kOpponentLater,
    kPreflop,
    kTimerLater,
    kCheck,
    kBet,
    kBetPressed,
    kCheckTurn,
    kCheckRiver,
    kShowdown,
    kPaid,
    kKept,
    kDone
  };
  EPhase phase = kLogin;
  int32_t since = 0;
  // The guard of each step's wait against a hang.
  e2etest::CStepDeadline deadline;
  int32_t hand = 0;
  std::map<std::string, size_t> actionsSent;
  CBetDrag drag;
  double winnerX = 0;
  double winnerY = 0;
  int64_t shownAtMs = 0;
  platform::SRect flight{};
  double potX = 0;
  double potY = 0;
  platform::gpu::SRgbaImage opponentPicture;
  int32_t pressedTurn = -1;
  int32_t answeredTurn = -1;
  int32_t pressedAt = 0;
  std::vector<SHandSeen> seen(kHands);
  std::vector<platform::gpu::SRgbaImage> turnPictures(kHands);
  std::vector<platform::gpu::SRgbaImage> showdownPictures(kHands);
  std::vector<platform::gpu::SRgbaImage> keptPictures(kHands);
  std::string failure;
  // The last picture read: a picture like it shows the same frame again.
  platform::gpu::SRgbaImage lastPicture;
  const auto newFrame = [&](const platform::gpu::SRgbaImage& picture) {
    if (picture.pixels == lastPicture.pixels) return false;
    lastPicture = picture;
    return true;
  };
  // When bob's hand's name first showed in the display tree: the result's
  // two seconds count from then, however late a picture shows it. It was kept
  // once any step sees it two seconds on in the same hand, however late the
  // step after that comes.
  const auto noteResult = [&](TSeat& seat, bool sameHand, SHandSeen& now) {
    platform::SRect rect;
    if (!sameHand || ShownHandText(run, seat, rect).empty()) return;
    if (shownAtMs == 0) shownAtMs = NowMs();
    if (NowMs() - shownAtMs >= 2000) now.resultKeptTwoSeconds = true;
  };
  const auto received = [&](const std::string& action) {
    return jsontest::ParseJson(operatorDouble.Received("kind=xmpp&action=" + action, 0, 0)).Count();
  };
  const auto next = [&](EPhase to) {
    phase = to;
    since = run.Client().Frames();
    deadline.Restart();
    return false;
  };
  const auto fail = [&](const std::string& why) {
    failure = why + " (hand " + std::to_string(hand + 1) + ", phase " + std::to_string(phase) + ")";
    const std::string log = run.Client().Log();
    std::cerr << failure << "\n"
              << operatorDouble.ScriptStatus(0) << "\n"
              << log.substr(log.size() > 4000 ? log.size() - 4000 : 0) << "\n";
    return true;
  };
  // Presses the shown action button; false while there is none.
  const auto press = [&](TTable& table, const std::string& name) {
    std::vector<libvint::IStage*> stages;
    table.GetStages(stages);
    for (libvint::IStage* stage : stages) {
      if (stage == nullptr || !stage->IsActive()) continue;
      libvint::IDisplayObject* button = CX11ClientRun::FindShownObject(stage, name);
      platform::SPoint point;
      if (button == nullptr || !run.ScreenPointOfObject(stage, button, 0.2f, 0.5f, point)) continue;
      run.Click(point);
      return true;
    }
    return false;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const int32_t waited = run.Client().Frames() - since;
    if (phase != kLogin && deadline.Passed()) return fail("timed out");
    if (phase == kLogin) {
      if (lobby == nullptr || !lobby->IsLoggedIn() || !run.Client().StartupDestroyed()) return false;
      CTndVariant request(TndVariantMap{});
      request.SetKey("cashGameId", kCashGame);
      CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
      return next(kTableOpens);
    }
    const std::shared_ptr<TTable> table = e2etest::FirstListedModuleOf<TTable>();
    if (!table || table->IsLoading() || table->GetGameStage() == nullptr) {
      return phase == kTableOpens ? false : fail("the table closed");
    }
    const uint64_t handId = kFirstHand + static_cast<uint64_t>(hand);
    // The phases that wait for a turn start their time-out once it came: a hand
    // that went by meanwhile fails at once rather than waiting for ever.
    const tndpokerlib::CTndPokerDataTableState* dealt = table->GetDataTableState();
    if ((phase == kOpponentTurn || phase == kPreflop) && dealt != nullptr && dealt->GetHandId() > handId) {
      return fail("the hand went by before its turn was seen");
    }
    // The script's players: bob wins every hand.
    const std::shared_ptr<TSeat> hero = SeatOf(*table, "hero");
    const std::shared_ptr<TSeat> alice = SeatOf(*table, "alice");
    const std::shared_ptr<TSeat> bob = SeatOf(*table, "bob");
    if (phase > kPreflop && (!hero || !alice || !bob)) return fail("a seat view is missing");
    libvint::IWindow* window = table->GetGameStage()->GetWindow();
    SHandSeen& now = seen[static_cast<size_t>(hand)];
    // Each action is pressed again a second apart until the double has it.
    // Pressed at most once per turn (a second press would answer the same
    // turn again), and again a second later while that turn still waits.
    const auto act = [&](const std::string& action, const std::string& button, EPhase then) {
      const int32_t turn = table->GetDataTableState()->GetActionId();
      if (received(action) > actionsSent[action]) {
        ++actionsSent[action];
        answeredTurn = pressedTurn;
        return next(then);
      }
      if (!HeroActs(*table, handId) || turn == answeredTurn || (turn == pressedTurn && waited - pressedAt < 30)) {
        return false;
      }
      if (press(*table, button)) {
        pressedTurn = turn;
        pressedAt = waited;
      }
      return false;
    };
    switch (phase) {
      case kLogin:
        return false;
      case kTableOpens:
        if (received("hello") == 0) return false;
        return next(kOpponentTurn);
      case kOpponentTurn: {
        // Alice thinks first (--cash-think): her timer runs at her seat. Ten seconds of
        // it: on a machine loaded to twice its cores six passed between two looks.
        if (!TimerRuns(alice.get()) || table->GetDataTableState()->GetHandId() != handId ||
            !DealLanded({hero.get(), alice.get(), bob.get()})) {
          since = run.Client().Frames();
          deadline.Restart();
          now.opponentTimerFirst = -1;
          return false;
        }
        // The X server shows frames a while after the display tree changed: her bar is
        // read from the first frame drawn once the deal landed on, not from one on its way.
        if (now.opponentTimerFirst < 0 && !run.ServerShowsAFrameSince(window)) return false;
        // Her bar drawn whole (its picture loads on its own): a new frame that shows it
        // no longer than the one before.
        const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
        if (!newFrame(picture)) return false;
        const int32_t pixels = TimerPixels(run, *alice, picture);
        if (now.opponentTimerFirst < 100 || pixels > now.opponentTimerFirst) {
          now.opponentTimerFirst = pixels;
          opponentPicture = picture;
          return false;
        }
        return next(kOpponentLater);
      }
      case kOpponentLater: {
        // Looked at until the bar changed: it counts down, shorter and redder. Her turn
        // lasts (--cash-think) long enough for any frame rate the render thread keeps.
        // Counted only while it runs: once her turn ends the bar has no place to look at.
        const bool runs = TimerRuns(alice.get());
        const platform::gpu::SRgbaImage later = run.ReadWindow(window);
        const int32_t pixels = runs ? TimerPixels(run, *alice, later) : -1;
        if (pixels >= 0) {
          now.opponentTimerLater = pixels;
          now.opponentTimerChanged = TimerChanges(run, *alice, opponentPicture, later);
        }
        if (now.opponentTimerChanged <= 20 && runs) return false;
        return next(kPreflop);
      }
      case kPreflop: {
        // The hero's turn before the flop, drawn: his timer runs, his cards
        // and the action buttons are there, a moment after the deal.
        if (!HeroActs(*table, handId) || !hero || !alice || !bob || !ViewsShowTheTurn(*table, *hero)) {
          since = run.Client().Frames();
          deadline.Restart();
          return false;
        }
        // Looked at, from a frame drawn once his turn showed on, until the X server shows
        // the deal and the hero's bar drawn whole (no longer than in the frame before),
        // while his turn lasts.
        if (now.timerFirst < 0 && !run.ServerShowsAFrameSince(window)) return false;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
        if (!newFrame(picture)) return false;
        const int32_t timer = TimerPixels(run, *hero, picture);
        const bool dealt =
            now.heroFaces > 2 * kCardPixels && now.aliceBacks > 2 * kCardPixels && now.bobBacks > 2 * kCardPixels;
        if (!dealt || now.timerFirst <= 0 || timer > now.timerFirst) {
          turnPictures[static_cast<size_t>(hand)] = picture;
          now.heroFaces = CardPixels(run, *hero, picture, kFace, 8);
          now.aliceBacks = CardPixels(run, *alice, picture, kBack, 30);
          now.bobBacks = CardPixels(run, *bob, picture, kBack, 30);
          now.timerFirst = timer;
          return false;
        }
        // Bob's call shows where his chips stand.
        StackMiddle(run, *bob, winnerX, winnerY);
        return next(kTimerLater);
      }
      case kTimerLater:
        // Looked at until the bar is shorter or of another tint, while his turn lasts.
        now.timerChanged = TimerChanges(run, *hero, turnPictures[static_cast<size_t>(hand)], run.ReadWindow(window));
        if (now.timerChanged == 0 && HeroActs(*table, handId)) return false;
        return next(kCheck);
      case kCheck:
        return act("check", "buttonTablePlayerActionCheck", kBet);
      case kBet:
        return drag.Step(run, *table, waited) ? next(kBetPressed) : false;
      case kBetPressed:
        return act("bet", "buttonTablePlayerActionBet", kCheckTurn);
      case kCheckTurn:
        return act("check", "buttonTablePlayerActionCheck", kCheckRiver);
      case kCheckRiver: {
        // The river's pot of 7.00 on the felt, before the hero's last check.
        // Looked at until the X server shows it, for three seconds at most.
        if (now.potChips <= 4 && waited < 90) {
          const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
          const SChipsSeen pot = ChipsOf(picture, kPurpleChip);
          now.potChips = pot.count;
          if (pot.count > 0 && winnerX > 0) {
            now.potToWinner = std::hypot(pot.x - winnerX, pot.y - winnerY);
            potX = pot.x;
            potY = pot.y;
            // The way between them, to look at every frame.
            const double margin = 40;
            flight = {static_cast<int32_t>(std::min(pot.x, winnerX) - margin),
                      static_cast<int32_t>(std::min(pot.y, winnerY) - margin),
                      static_cast<int32_t>(std::max(pot.x, winnerX) + margin),
                      static_cast<int32_t>(std::max(pot.y, winnerY) + margin)};
          }
          return false;
        }
        return act("check", "buttonTablePlayerActionCheck", kShowdown);
      }
      case kShowdown: {
        // The hand's end: bob's cards turned up.
        tndpokerlib::CTndPokerDataTableState* state = table->GetDataTableState();
        const auto record = state == nullptr ? nullptr : state->GetTagData();
        if (!record || record->GetFinished() == nullptr || state->GetHandId() != handId) return false;
        // Until the winnings move: the pot and its label still there, and bob's cards
        // turning up (looked at until the winnings landed). The picture is read before
        // the move is asked about, so it shows the felt before the move whatever the
        // render thread's pace.
        const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
        now.bobFacesAtShowdown = std::max(now.bobFacesAtShowdown, CardPixels(run, *bob, picture, kFace, 8));
        noteResult(*bob, true, now);
        platform::SRect potArea;
        const int32_t potChips =
            ShownArea(run, *table, "tablePot0", 20, potArea) ? ChipsOf(picture, kPurpleChip, potArea).count : 0;
        now.potChipsAtEnd = std::max(now.potChipsAtEnd, potChips);
        libvint::IStage* labelStage = nullptr;
        auto* label = dynamic_cast<libvint::CTextField*>(FindShown(*table, "tableTotalPotText", labelStage));
        if (label != nullptr && potChips > 4) now.potLabelAtEnd = label->GetText().c_str();
        // A slow main thread may miss the whole move: then the winnings already lie at bob's seat.
        platform::SRect seatArea;
        const bool landed = SeatArea(run, *bob, winnerX, winnerY, 40, seatArea) &&
                            ChipsOf(picture, kPurpleChip, seatArea).count > 4 && potChips == 0;
        const bool moving = WinningsMove(*bob);
        if (!moving && !landed) now.pauseSeen = true;
        return moving || landed ? next(kPaid) : false;
      }
      case kPaid: {
        // The pot's chips fly to bob: read in every picture from the move's start until
        // the X server shows them landed at his seat beside his hand's name (a loaded
        // render thread may draw none of the flight between).
        const bool moving = WinningsMove(*bob);
        const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
        now.bobFacesAtShowdown = std::max(now.bobFacesAtShowdown, CardPixels(run, *bob, picture, kFace, 8));
        platform::SRect seatArea;
        const bool seatShown = SeatArea(run, *bob, winnerX, winnerY, 40, seatArea);
        const platform::SRect way =
            !seatShown
                ? flight
                : platform::SRect{std::min(flight.left, seatArea.left), std::min(flight.top, seatArea.top),
                                  std::max(flight.right, seatArea.right), std::max(flight.bottom, seatArea.bottom)};
        const SChipsSeen chips = ChipsOf(picture, kPurpleChip, way);
        if (chips.count > 3 && now.potToWinner > 0) {
          const double along = ((chips.x - potX) * (winnerX - potX) + (chips.y - potY) * (winnerY - potY)) /
                               (now.potToWinner * now.potToWinner);
          now.farthestAlong = std::max(now.farthestAlong, along);
        }
        platform::SRect textRect;
        const std::string text = ShownHandText(run, *bob, textRect);
        noteResult(*bob, table->GetDataTableState()->GetHandId() == handId, now);
        if (!text.empty()) {
          now.winnerText = text;
          now.winnerTextPixels = std::max(now.winnerTextPixels, CountNear(picture, 0xF6, 0x6F, 0x02, 24, textRect));
          now.winnerTextUnderCards = std::max(now.winnerTextUnderCards, CoveredByFaces(run, *bob, textRect));
        }
        // Once landed, before his plate gathers them.
        if (!moving && seatShown)
          now.chipsAtWinner = std::max(now.chipsAtWinner, ChipsOf(picture, kPurpleChip, seatArea).count);
        const bool landed =
            !moving && now.chipsAtWinner > 4 && now.winnerTextPixels > 8 && now.bobFacesAtShowdown > 2 * kCardPixels;
        if (!landed && table->GetDataTableState()->GetHandId() == handId) return false;
        showdownPictures[static_cast<size_t>(hand)] = picture;
        return next(kKept);
      }
      case kKept: {
        // The result stays two seconds after it showed, in the same hand: the pot empty
        // (or hidden), his hand's name. His plate gathers the winnings at random places
        // under it by then, so their chips at his seat are counted once they landed.
        noteResult(*bob, table->GetDataTableState()->GetHandId() == handId, now);
        if (NowMs() - shownAtMs < 2000) return false;
        const platform::gpu::SRgbaImage picture = run.ReadWindow(window);
        platform::SRect potArea;
        now.chipsAtPot =
            ShownArea(run, *table, "tablePot0", 20, potArea) ? ChipsOf(picture, kPurpleChip, potArea).count : 0;
        keptPictures[static_cast<size_t>(hand)] = picture;
        shownAtMs = 0;
        if (++hand == kHands) return next(kDone);
        return next(kOpponentTurn);
      }
      case kDone:
        return true;
    }
    return false;
  });
  ASSERT_EQ(failure, "");
  EXPECT_EQ(exitCode, 0);
  for (int32_t i = 0; i < kHands; ++i) {
    const SHandSeen& hand = seen[static_cast<size_t>(i)];
    SCOPED_TRACE("hand " + std::to_string(i + 1));
    std::cout << "turn of hand " << i + 1 << ": "
              << CX11ClientRun::SavePng("table_hands_turn_" + std::to_string(i + 1) + ".png",
                                        turnPictures[static_cast<size_t>(i)])
              << "\nshowdown of hand " << i + 1 << ": "
              << CX11ClientRun::SavePng("table_hands_showdown_" + std::to_string(i + 1) + ".png",
                                        showdownPictures[static_cast<size_t>(i)])
              << "\nwinnings of hand " << i + 1 << ": "
              << CX11ClientRun::SavePng("table_hands_winnings_" + std::to_string(i + 1) + ".png",
                                        keptPictures[static_cast<size_t>(i)])
              << "\n";
    EXPECT_GT(hand.heroFaces, 2 * kCardPixels) << "the hero's two faces";
    EXPECT_GT(hand.aliceBacks, 2 * kCardPixels) << "alice's two backs";
    EXPECT_GT(hand.bobBacks, 2 * kCardPixels) << "bob's two backs";
    EXPECT_GT(hand.opponentTimerFirst, 100) << "alice's turn timer";
    EXPECT_GT(hand.opponentTimerLater, 0) << "alice's turn timer later";
    EXPECT_LE(hand.opponentTimerLater, hand.opponentTimerFirst) << "alice's turn timer shortens";
    EXPECT_GT(hand.opponentTimerChanged, 20) << "alice's turn timer counts down";
    // The hero's bar as long as alice's at the start of her turn: not covered.
    EXPECT_GT(hand.timerFirst, hand.opponentTimerFirst * 3 / 4) << "the hero's turn timer is seen";
    EXPECT_GT(hand.timerChanged, 0) << "the hero's turn timer counts down";
    EXPECT_GT(hand.bobFacesAtShowdown, 2 * kCardPixels) << "bob's cards turned up";
    EXPECT_GT(hand.potChips, 4) << "the pot's chips on the felt";
    EXPECT_GT(hand.potToWinner, 0);
    EXPECT_GT(hand.farthestAlong, 0.3) << "the pot's chips moved to the winner's stack";
    if (hand.pauseSeen) {
      EXPECT_GT(hand.potChipsAtEnd, 4) << "the pot's chips stay until they move";
      EXPECT_EQ(hand.potLabelAtEnd, "Pot: \u20ac7") << "the total pot stays until the chips move";
    }
    EXPECT_GT(hand.chipsAtWinner, 4) << "the winnings lie at the winner's seat";
    EXPECT_EQ(hand.chipsAtPot, 0) << "the pot gave its chips away";
    EXPECT_EQ(hand.winnerText, "Pair of queens");
    EXPECT_GT(hand.winnerTextPixels, 8) << "the winner's hand name in the win colour";
    EXPECT_EQ(hand.winnerTextUnderCards, 0) << "his shown cards lie over his hand name";
    EXPECT_TRUE(hand.resultKeptTwoSeconds);
  }
}

}  // namespace
