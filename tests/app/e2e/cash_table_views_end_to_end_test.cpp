#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/services/ipoker_tables_manager.h"
#include "tndpokerlib/table/variants/cash_game_table_lib_base.h"

namespace {

using platform::SRect;
using platform::gpu::SRgbaImage;

// The double's cash table seating the player at once (alice, bob and the hero).
const std::vector<std::string> kSeatedCashTable = {"--tournaments",     "0", "--cash-buyin", "seated",
                                                   "--cash-seat-delay", "0"};

using TTable = tndpokerlib::CCashGameTableLibBase;

void PostOpenCashGame() {
  CTndVariant request(TndVariantMap{});
  request.SetKey("cashGameId", 101);
  CLobbyClientRun::MainWindow()->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_OPEN_CASH_GAME_TABLE, request);
}

// Gives the window's client area the size, as the player drags its frame.
void SizeClient(libvint::IWindow* window, int32_t width, int32_t height) {
  const std::optional<platform::SWindowFacts> facts = platform::Windows().Facts(window->GetNativeHandle());
  if (!facts) return;
  const int32_t frameWidth = facts->outer.Width() - facts->client.Width();
  const int32_t frameHeight = facts->outer.Height() - facts->client.Height();
  platform::Windows().Place(window->GetNativeHandle(), std::nullopt,
                            platform::SSize{width + frameWidth, height + frameHeight});
}

bool HasClientSize(libvint::IWindow* window, int32_t width, int32_t height) {
  return window != nullptr && window->GetClientWidth() == width && window->GetClientHeight() == height;
}

// The relative luminance of a pixel.
double Luminance(const uint8_t* pixel) {
  const auto linear = [](uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(pixel[0]) + 0.7152 * linear(pixel[1]) + 0.0722 * linear(pixel[2]);
}

// A text field (or a button's caption) on screen: where it is and its colour.
struct SText {
  SRect rect{};
  uint32_t colour = 0;
  std::string text;
};

// Under the stage's lock.
std::optional<SText> TextShown(CX11ClientRun& run, libvint::IStage* stage, libvint::IDisplayObject* object) {
  auto* shape = dynamic_cast<libvint::CDisplayObject*>(object);
  auto* field = shape ? static_cast<libvint::ITextField*>(shape->QueryKind(libvint::kQueryKindTextField)) : nullptr;
  SText shown;
  if (field == nullptr) return std::nullopt;
  // A text with no place of its own (laid out by nobody) keeps an empty rectangle.
  run.ClientRectOfObject(stage, shape, shown.rect);
  shown.colour = field->GetTextColor();
  shown.text = field->GetText().c_str();
  return shown;
}

// A button's face without its rim and rounded corners, where only its caption draws.
SRect FaceOf(const SRect& button) { return {button.left + 12, button.top + 5, button.right - 12, button.bottom - 5}; }

std::string Describe(const SRect& rect) {
  return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom) + "]";
}

libvint::CDisplayObject* ChildAt(libvint::IDisplayObject* object, std::initializer_list<int32_t> path) {
  auto* node = dynamic_cast<libvint::CDisplayObject*>(object);
  for (const int32_t index : path) {
    if (node == nullptr || index >= node->GetNumChildren()) return nullptr;
    node = node->GetChildObjectAt(index);
  }
  return node;
}

// The shown object of that name (or its child at the path) as a text: a text
// field, or a button with its caption.
std::optional<SText> TextOfShown(CX11ClientRun& run, TTable& table, const std::string& name,
                                 std::initializer_list<int32_t> path = {}) {
  const CX11ClientRun::SShown found = CX11ClientRun::FindShownOn(table, name);
  if (found.object == nullptr) return std::nullopt;
  found.stage->GetStageObject().Lock();
  const std::optional<SText> text = TextShown(run, found.stage, ChildAt(found.object, path));
  found.stage->GetStageObject().Unlock();
  return text;
}

// The client at the double's cash table in a window of a player's laptop
// size, up to the hero's first turn; then the case's own phases.
class CCashTableRun {
 public:
  using TStep = std::function<bool(TTable& table, libvint::IWindow* window, int32_t waited)>;

  explicit CCashTableRun(CX11ClientRun& run) : m_run(run) {}

  void Run(const TStep& step) {
    m_run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
      const int32_t waited = m_run.Client().Frames() - m_since;
      if (waited > 900) {
        m_failure = "phase " + std::to_string(m_phase) + " timed out";
        return true;
      }
      if (m_phase == kLogin) {
        if (lobby == nullptr || !lobby->IsLoggedIn() || !m_run.Client().StartupDestroyed()) return false;
        PostOpenCashGame();
        return Next(kOpening);
      }
      const std::shared_ptr<TTable> table =
          m_phase == kOpening ? e2etest::FirstListedModuleOf<TTable>() : m_table.lock();
      if (!table) {
        if (m_phase != kOpening) m_failure = "the table went";
        return m_phase != kOpening;
      }
      const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(*table, "tableCardsScene");
      libvint::IWindow* window = board.stage != nullptr ? board.stage->GetWindow() : nullptr;
      if (m_phase == kOpening) {
        if (table->IsLoading() || window == nullptr) return false;
        m_table = table;
        SizeClient(window, 1024, 640);
        return Next(kSizing);
      }
      if (m_phase == kSizing) {
        if (!HasClientSize(window, 1024, 640)) return false;
        return Next(0);
      }
      return step(*table, window, waited);
    });
  }
  bool Next(int32_t phase) {
    m_phase = phase;
    m_since = m_run.Client().Frames();
    return false;
  }
  int32_t Phase() const { return m_phase; }
  const std::string& Failure() const { return m_failure; }

 private:
  static constexpr int32_t kLogin = -3;
  static constexpr int32_t kOpening = -2;
  static constexpr int32_t kSizing = -1;

  CX11ClientRun& m_run;
  std::weak_ptr<TTable> m_table;
  int32_t m_phase = kLogin;
  int32_t m_since = 0;
  std::string m_failure;
};

std::string EditText(TTable& table) {
  const CX11ClientRun::SShown found = CX11ClientRun::FindShownOn(table, "betValueInput");
  auto* box = dynamic_cast<libvint::IEditBox*>(found.object);
  if (box == nullptr) return "";
  found.stage->GetStageObject().Lock();
  const std::string text = box->GetText().c_str();
  found.stage->GetStageObject().Unlock();
  return text;
}

// Pixels of the area darker than any part of the action buttons' plates.
double DarkShare(const SRgbaImage& picture, const SRect& area) {
  int32_t dark = 0;
  int32_t all = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      dark += Luminance(&picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4]) < 0.02;
      ++all;
    }
  }
  return all == 0 ? 1.0 : static_cast<double>(dark) / all;
}

// On the flop the player types 2 into the bet entry: the Bet button's
// amount follows at once. The player then enlarges the window: nothing dark
// (the chat popup before it was ever opened) is left over the action buttons.
TEST(CashTableViewsEndToEndTest, TheBetCaptionFollowsTheEntryAndNothingCoversTheButtonsOfALargerWindow) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) GTEST_SKIP() << run.Failure();
  CCashTableRun table(run);
  enum { kCheckPreflop, kFlopTurn, kTyping, kTyped, kEnlarged };
  SRgbaImage typedPicture;
  SRgbaImage enlargedPicture;
  std::string captionBefore;
  std::optional<SText> betAmountAfter;
  std::optional<SText> checkEnlarged;
  std::optional<SText> betEnlarged;
  table.Run([&](TTable& module, libvint::IWindow* window, int32_t waited) {
    switch (table.Phase()) {
      case kCheckPreflop: {
        if (CX11ClientRun::FindShownOn(module, "buttonTablePlayerActionBet").object != nullptr)
          return table.Next(kFlopTurn);
        const CX11ClientRun::SShown check = CX11ClientRun::FindShownOn(module, "buttonTablePlayerActionCheck");
        platform::SPoint point;
        if (check.object != nullptr && waited % 30 == 29 &&
            run.ScreenPointOfObject(check.stage, check.object, 0.5f, 0.5f, point)) {
          run.Click(point);
        }
        return false;
      }
      case kFlopTurn: {
        const CX11ClientRun::SShown input = CX11ClientRun::FindShownOn(module, "betValueInput");
        if (input.object == nullptr || waited < 30) return false;
        if (const auto amount = TextOfShown(run, module, "textButtonTablePlayerActionBetAmount")) {
          captionBefore = amount->text;
        }
        platform::SPoint point;
        if (!run.ScreenPointOfObject(input.stage, input.object, 0.5f, 0.5f, point)) return false;
        // The focusing click selects the entry's text: what is typed replaces it.
        run.Click(point);
        return table.Next(kTyping);
      }
      case kTyping:
        if (waited < 10) return false;
        run.Type("2");
        return table.Next(kTyped);
      case kTyped:
        if (EditText(module).find('2') == std::string::npos || waited < 10) return false;
        typedPicture = run.ReadWindow(window);
        betAmountAfter = TextOfShown(run, module, "textButtonTablePlayerActionBetAmount");
        SizeClient(window, 1240, 775);
        return table.Next(kEnlarged);
      case kEnlarged:
        if (!HasClientSize(window, 1240, 775) || waited < 30) return false;
        enlargedPicture = run.ReadWindow(window);
        checkEnlarged = TextOfShown(run, module, "buttonTablePlayerActionCheck");
        betEnlarged = TextOfShown(run, module, "buttonTablePlayerActionBet");
        return true;
    }
    return false;
  });
  ASSERT_EQ(table.Failure(), "") << run.Client().Log();
  ASSERT_EQ(table.Phase(), kEnlarged);
  std::cout << "2 typed: " << CX11ClientRun::SavePng("cash_table_bet_typed.png", typedPicture) << "\n";
  std::cout << "enlarged: " << CX11ClientRun::SavePng("cash_table_enlarged.png", enlargedPicture) << "\n";

  EXPECT_EQ(captionBefore, "€1");
  ASSERT_TRUE(betAmountAfter.has_value());
  EXPECT_EQ(betAmountAfter->text, "€2") << "the Bet caption follows the typed amount";

  ASSERT_TRUE(checkEnlarged && betEnlarged);
  for (const SText* button : {&*checkEnlarged, &*betEnlarged}) {
    EXPECT_LT(DarkShare(enlargedPicture, FaceOf(button->rect)), 0.02) << button->text << " " << Describe(button->rect);
  }
}

}  // namespace
