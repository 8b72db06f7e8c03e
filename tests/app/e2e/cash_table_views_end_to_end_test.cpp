#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/widgets/iedit_box.h"
#include "platform/window_system.h"
#include "tests/app/e2e/listed_modules.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tndpokerlib/controls/slider.h"
#include "tndpokerlib/table/seats/poker_table_player_card.h"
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

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A text as the picture shows it: the ground is the area's most frequent
// colour, the glyphs the pixels near the text's own colour.
struct SInk {
  SRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  double contrast = 1.0;
  int32_t pixels = 0;
  int32_t Height() const { return box.bottom >= box.top ? box.bottom - box.top + 1 : 0; }
  // Glyphs are strokes: a block of the text's colour (something drawn over
  // the text) fills most of its box.
  bool LooksLikeGlyphs() const { return pixels > 0 && pixels * 10 < Height() * (box.right - box.left + 1) * 6; }
};

uint32_t Rgb(const uint8_t* p) { return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]; }

SInk InkIn(const SRgbaImage& picture, SRect area, uint32_t textArgb) {
  area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, picture.width),
          std::min(area.bottom, picture.height)};
  const auto at = [&](int32_t x, int32_t y) {
    return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  };
  std::map<uint32_t, int32_t> counts;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) ++counts[Rgb(at(x, y))];
  }
  SInk ink;
  if (counts.empty()) return ink;
  const uint32_t ground = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
  const uint8_t groundPixel[3] = {static_cast<uint8_t>(ground >> 16), static_cast<uint8_t>(ground >> 8),
                                  static_cast<uint8_t>(ground)};
  const uint8_t text[3] = {static_cast<uint8_t>(textArgb >> 16), static_cast<uint8_t>(textArgb >> 8),
                           static_cast<uint8_t>(textArgb)};
  ink.contrast = Contrast(Luminance(text), Luminance(groundPixel));
  for (int32_t y = area.top; y < area.bottom; ++y) {
    for (int32_t x = area.left; x < area.right; ++x) {
      const uint8_t* p = at(x, y);
      const bool glyph = std::abs(p[0] - text[0]) <= 48 && std::abs(p[1] - text[1]) <= 48 &&
                         std::abs(p[2] - text[2]) <= 48 && Rgb(p) != ground;
      if (!glyph) continue;
      ++ink.pixels;
      ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y), std::max(ink.box.right, x),
                 std::max(ink.box.bottom, y)};
    }
  }
  return ink;
}

// The share of the area's pixels within 48 of the colour in each channel.
double ShareNear(const SRgbaImage& picture, const SRect& area, uint32_t argb) {
  int32_t near = 0;
  int32_t all = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      near += std::abs(p[0] - static_cast<int32_t>((argb >> 16) & 0xFF)) <= 48 &&
              std::abs(p[1] - static_cast<int32_t>((argb >> 8) & 0xFF)) <= 48 &&
              std::abs(p[2] - static_cast<int32_t>(argb & 0xFF)) <= 48;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(near) / all;
}

bool Overlap(const SRect& a, const SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

// What a seat with a player shows, in the window's client pixels.
struct SSeatShown {
  std::string alias;
  SRect plate{};
  SText aliasText;
  SText balanceText;
};

// The seats with a player, read from the game stage under its lock.
std::vector<SSeatShown> ShownSeats(CX11ClientRun& run, libvint::IStage* stage) {
  std::vector<SSeatShown> seats;
  stage->GetStageObject().Lock();
  for (int32_t i = 0; i < 9; ++i) {
    libvint::IDisplayObject* root = stage->FindObjectByName(("tablePlayerPos" + std::to_string(i)).c_str());
    SSeatShown seat;
    const std::optional<SText> alias = TextShown(run, stage, ChildAt(root, {0, 2, 0}));
    const std::optional<SText> balance = TextShown(run, stage, ChildAt(root, {0, 2, 1}));
    if (!alias || alias->text.empty() || !balance || !run.ClientRectOfObject(stage, ChildAt(root, {0, 0}), seat.plate))
      continue;
    seat.alias = alias->text;
    seat.aliasText = *alias;
    seat.balanceText = *balance;
    seats.push_back(seat);
  }
  stage->GetStageObject().Unlock();
  return seats;
}

// The cards dealt face up: the hero's.
std::vector<SRect> HeroCards(CX11ClientRun& run, libvint::IStage* stage) {
  std::vector<SRect> cards;
  stage->GetStageObject().Lock();
  if (auto* group = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("playersCardsGroup"))) {
    for (int32_t i = 0; i < group->GetNumChildren(); ++i) {
      auto* card = dynamic_cast<tndpokerlib::CTndPokerTablePlayerCard*>(group->GetChildObjectAt(i));
      if (card == nullptr || !card->IsVisible()) continue;
      const std::string face = card->GetFaceId().c_str();
      SRect rect{};
      if (face.empty() || face == "none" || face == "unknown") continue;
      if (run.ClientRectOfObject(stage, &card->GetFaceImage(), rect)) cards.push_back(rect);
    }
  }
  stage->GetStageObject().Unlock();
  return cards;
}

// The action panel's shown controls: its buttons, the bet entry's parts and
// the boxes, each with its place.
std::vector<std::pair<std::string, SRect>> ActionControls(CX11ClientRun& run, libvint::IStage* stage) {
  std::vector<std::pair<std::string, SRect>> controls;
  stage->GetStageObject().Lock();
  libvint::IDisplayObject* panel = stage->FindObjectByName("tableActionUI");
  std::vector<libvint::IDisplayObject*> pending = {panel};
  while (!pending.empty()) {
    auto* shape = dynamic_cast<libvint::CDisplayObject*>(pending.back());
    pending.pop_back();
    if (shape == nullptr || !shape->IsVisible()) continue;
    const std::string name = shape->GetName().c_str();
    const bool control = name.rfind("button", 0) == 0 || name.rfind("bet", 0) == 0 || name == "tableBetSlider" ||
                         name.rfind("checkbox", 0) == 0;
    SRect rect{};
    if (shape != panel && control && run.ClientRectOfObject(stage, shape, rect)) {
      controls.emplace_back(name, rect);
      continue;
    }
    for (int32_t i = 0; i < shape->GetNumChildren(); ++i) pending.push_back(shape->GetChildObjectAt(i));
  }
  stage->GetStageObject().Unlock();
  return controls;
}

// The bet slider's knob in the window's client pixels, with its colour.
std::optional<SText> KnobOf(CX11ClientRun& run, TTable& table) {
  const CX11ClientRun::SShown found = CX11ClientRun::FindShownOn(table, "tableBetSlider");
  auto* slider = dynamic_cast<tndpokerlib::CSlider*>(found.object);
  if (slider == nullptr) return std::nullopt;
  found.stage->GetStageObject().Lock();
  SText knob;
  SRect track{};
  const libvint::CDisplayObject* thumb = slider->GetThumb();
  const bool shown = thumb != nullptr && run.ClientRectOfObject(found.stage, slider, track);
  if (shown) {
    // The thumb is the slider's own part, placed in the slider's units.
    const float scale = static_cast<float>(track.Width()) / static_cast<float>(std::max(slider->GetWidth(), 1));
    const auto at = [scale](int32_t units) { return static_cast<int32_t>(static_cast<float>(units) * scale); };
    knob.rect = {track.left + at(thumb->GetX()), track.top + at(thumb->GetY()),
                 track.left + at(thumb->GetX() + thumb->GetWidth()),
                 track.top + at(thumb->GetY() + thumb->GetHeight())};
    knob.colour = thumb->GetColor();
  }
  found.stage->GetStageObject().Unlock();
  if (!shown) return std::nullopt;
  return knob;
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
      if (m_deadline.Passed()) {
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
        if (m_phase != kOpening)
          m_failure = "the table went in phase " + std::to_string(m_phase) + " after " + std::to_string(waited) +
                      " frames, listed " + std::to_string(e2etest::ListedModulesOf<TTable>().size());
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
    m_deadline.Restart();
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
  // The guard of each phase's wait against a hang.
  e2etest::CStepDeadline m_deadline;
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

// The felt's colours (tools/tableart/draw_table.py): the rail's red channel
// against the felt's tells how much of a pixel the felt covers.
constexpr double kRailRed = 110.0;
constexpr double kFeltRed = 24.0;
// The rail's inner edge as a share of the oval's half axes, inside the
// picture's margin of 6 of its 819 x 403 units.
constexpr double kRailInner = 0.8832;

// How much, from row to row, the felt's edge inside the rail jumps off its
// ellipse on the oval's left part: each row's felt, read from the red channel
// between the rail's outer edge and a third of the way to the middle, less
// the ellipse's width there (averaged over the row's height), and of these
// offsets the mean size of the second difference. A smooth edge follows the
// curve, or lies a steady fraction off it; the stair steps of a small
// picture stretched over the stage jump by whole pixels every few rows.
double FeltEdgeRoughness(const SRgbaImage& picture, const SRect& felt) {
  const double cx = (felt.left + felt.right) / 2.0;
  const double cy = (felt.top + felt.bottom) / 2.0;
  const double outerA = felt.Width() / 2.0 * (1.0 - 12.0 / 819.0);
  const double outerB = felt.Height() / 2.0 * (1.0 - 12.0 / 403.0);
  const double innerA = outerA * kRailInner;
  const double innerB = outerB * kRailInner;
  const double right = std::floor(cx - innerA * 0.7);
  constexpr int32_t kSamples = 8;
  std::vector<double> offsets;
  for (int32_t y = static_cast<int32_t>(cy - innerB) + 1; y < static_cast<int32_t>(cy + innerB) - 1; ++y) {
    const double dy = std::abs(y + 0.5 - cy) / outerB;
    // From a pixel inside the rail's outer edge: the ground before it is no rail.
    const int32_t left = static_cast<int32_t>(cx - outerA * std::sqrt(std::max(0.0, 1.0 - dy * dy))) + 2;
    double width = 0.0;
    for (int32_t i = 0; i < kSamples; ++i) {
      const double sy = std::abs(y + (i + 0.5) / kSamples - cy);
      if (sy >= innerB) continue;
      const double edge = cx - innerA * std::sqrt(1.0 - (sy / innerB) * (sy / innerB));
      width += std::max(0.0, right - std::max(edge, static_cast<double>(left))) / kSamples;
    }
    double covered = 0.0;
    for (int32_t x = std::max(0, left); x < std::min(picture.width, static_cast<int32_t>(right)); ++x) {
      const double red = picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      covered += std::clamp((kRailRed - red) / (kRailRed - kFeltRed), 0.0, 1.0);
    }
    offsets.push_back(covered - width);
  }
  if (offsets.size() < 3) return 1e9;
  double jumps = 0.0;
  for (size_t i = 1; i + 1 < offsets.size(); ++i) jumps += std::abs(offsets[i + 1] - 2 * offsets[i] + offsets[i - 1]);
  return jumps / static_cast<double>(offsets.size() - 2);
}

// The smallest glyph a player reads at a glance: the ink of a capital or an
// ascender of a 14 px text is 10 px high.
constexpr int32_t kMinInkHeight = 10;
constexpr double kMinContrast = 4.5;

void ExpectReadable(const SRgbaImage& picture, const SText& text, const std::string& what) {
  const SInk ink = InkIn(picture, text.rect, text.colour);
  EXPECT_GE(ink.Height(), kMinInkHeight) << what << " \"" << text.text << "\" in " << Describe(text.rect);
  EXPECT_GE(ink.contrast, kMinContrast) << what << " \"" << text.text << "\" in " << Describe(text.rect);
  EXPECT_TRUE(ink.LooksLikeGlyphs()) << what << " \"" << text.text << "\" is covered in " << Describe(text.rect);
}

// At the hero's first turn in a 1024 x 640 table window the player reads
// every seat's name and stack and the bets, sees his cards at a size read at
// a glance, and the action panel keeps clear of every seat and of his
// cards; the bet slider shows its knob, a filled disc. The felt's curve
// inside its rail is smooth, not stair-stepped.
TEST(CashTableViewsEndToEndTest, SeatsCardsAndTheActionPanelReadAtTheHerosTurn) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CCashTableRun table(run);
  SRgbaImage picture;
  std::vector<SSeatShown> seats;
  std::vector<SRect> heroCards;
  std::vector<std::pair<std::string, SRect>> controls;
  std::optional<SText> heroBet;
  std::optional<SText> knob;
  SRect felt{};
  table.Run([&](TTable& module, libvint::IWindow* window, int32_t waited) {
    const CX11ClientRun::SShown button = CX11ClientRun::FindShownOn(module, "buttonTablePlayerActionCheck");
    // The hole cards' deal and the chips' moves settle first.
    if (button.object == nullptr || waited < 45) return false;
    const CX11ClientRun::SShown board = CX11ClientRun::FindShownOn(module, "tableCardsScene");
    seats = ShownSeats(run, board.stage);
    heroCards = HeroCards(run, board.stage);
    controls = ActionControls(run, button.stage);
    heroBet = TextOfShown(run, module, "tablePlayerPos0PotStack", {0, 0});
    knob = KnobOf(run, module);
    run.ClientRectOf(board.stage, "tableFelt", felt);
    picture = run.ReadWindow(window);
    return true;
  });
  ASSERT_EQ(table.Failure(), "") << run.Client().Log();
  ASSERT_GT(picture.width, 0);
  std::cout << "the hero's turn: " << CX11ClientRun::SavePng("cash_table_hero_turn.png", picture) << "\n";
  ASSERT_EQ(seats.size(), 3u) << "alice, bob and the hero";
  for (const SSeatShown& seat : seats) {
    SCOPED_TRACE(seat.alias);
    ExpectReadable(picture, seat.aliasText, "the name");
    ExpectReadable(picture, seat.balanceText, "the stack");
    for (const auto& [name, rect] : controls) {
      EXPECT_FALSE(Overlap(rect, seat.plate)) << name << " " << Describe(rect) << " over " << Describe(seat.plate);
    }
  }
  ASSERT_EQ(heroCards.size(), 2u);
  for (const SRect& card : heroCards) {
    EXPECT_GE(card.Width(), 40) << Describe(card);
    EXPECT_GE(card.Height(), 56) << Describe(card);
    for (const auto& [name, rect] : controls) {
      EXPECT_FALSE(Overlap(rect, card)) << name << " " << Describe(rect) << " over the card " << Describe(card);
    }
  }
  ASSERT_TRUE(heroBet.has_value());
  ExpectReadable(picture, *heroBet, "the hero's big blind");
  ASSERT_TRUE(knob.has_value());
  EXPECT_GE(knob->rect.Height(), 16) << Describe(knob->rect);
  // A disc fills pi/4 of its box; a frame or a tick far less.
  EXPECT_GE(ShareNear(picture, knob->rect, knob->colour), 0.6) << Describe(knob->rect);
  ASSERT_GT(felt.Width(), 400) << Describe(felt);
  const double roughness = FeltEdgeRoughness(picture, felt);
  std::cout << "the felt's edge roughness: " << roughness << " px\n";
  EXPECT_LT(roughness, 0.25) << "the felt " << Describe(felt);
}

// The bets' amounts in front of the seats that show one.
std::vector<SText> ShownBets(CX11ClientRun& run, TTable& table) {
  std::vector<SText> bets;
  for (int32_t i = 0; i < 9; ++i) {
    const std::optional<SText> bet = TextOfShown(run, table, "tablePlayerPos" + std::to_string(i) + "PotStack", {0, 0});
    if (bet && !bet->text.empty()) bets.push_back(*bet);
  }
  return bets;
}

// The blinds' amounts at the hero's first turn in a 1024 x 640 window, then
// in a small one of 960 x 540: a table drawn smaller grows its bets' labels,
// so that their digits stay as high as a 20 px text's in both.
TEST(CashTableViewsEndToEndTest, TheBetsStayReadableInASmallWindow) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CCashTableRun table(run);
  enum { kTurn, kSmall };
  SRgbaImage pictures[2];
  std::vector<SText> bets[2];
  table.Run([&](TTable& module, libvint::IWindow* window, int32_t waited) {
    switch (table.Phase()) {
      case kTurn:
        // The hole cards' deal and the chips' moves settle first.
        if (CX11ClientRun::FindShownOn(module, "buttonTablePlayerActionCheck").object == nullptr || waited < 45)
          return false;
        bets[0] = ShownBets(run, module);
        pictures[0] = run.ReadWindow(window);
        SizeClient(window, 960, 540);
        return table.Next(kSmall);
      case kSmall:
        if (!HasClientSize(window, 960, 540) || waited < 30) return false;
        bets[1] = ShownBets(run, module);
        pictures[1] = run.ReadWindow(window);
        return true;
    }
    return false;
  });
  ASSERT_EQ(table.Failure(), "") << run.Client().Log();
  ASSERT_EQ(table.Phase(), kSmall);
  const char* names[2] = {"cash_table_bets_1024.png", "cash_table_bets_960.png"};
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    std::cout << names[i] << ": " << CX11ClientRun::SavePng(names[i], pictures[i]) << "\n";
    ASSERT_GT(pictures[i].width, 0);
    ASSERT_GE(bets[i].size(), 2u) << "at least the small and the big blind";
    for (const SText& bet : bets[i]) {
      const SInk ink = InkIn(pictures[i], bet.rect, bet.colour);
      // Digits are 0.73 of the font's size: 14 px of ink is a 20 px text.
      EXPECT_GE(ink.Height(), 14) << "\"" << bet.text << "\" in " << Describe(bet.rect);
      EXPECT_GE(ink.contrast, kMinContrast) << bet.text;
      EXPECT_TRUE(ink.LooksLikeGlyphs()) << bet.text << " is covered in " << Describe(bet.rect);
    }
  }
}

// The share of the area's pixels of a dark red: the lost connection's notice.
double DarkRedShare(const SRgbaImage& picture, const SRect& area) {
  int32_t red = 0;
  int32_t all = 0;
  for (int32_t y = std::max(area.top, 0); y < std::min(area.bottom, picture.height); ++y) {
    for (int32_t x = std::max(area.left, 0); x < std::min(area.right, picture.width); ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      red += p[0] >= 50 && p[0] <= 120 && p[1] <= 40 && p[2] <= 40;
      ++all;
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(red) / all;
}

// The double's XMPP server goes away under a seated table: the table shows
// its notice of the lost connection over the dimmed felt while the client
// tries to come back, and takes it away once the server is back.
TEST(CashTableViewsEndToEndTest, ALostConnectionShowsItsNoticeUntilTheServerIsBack) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
  CCashTableRun table(run);
  enum { kSeated, kAway, kBack, kHidden, kDone };
  std::future<std::string> control;
  SRgbaImage away;
  SRgbaImage back;
  std::optional<SText> message;
  SRect panel{};
  // The frame the notice was first laid out and at rest in.
  int32_t restingSince = -1;
  table.Run([&](TTable& module, libvint::IWindow* window, int32_t waited) {
    const CX11ClientRun::SShown notice = CX11ClientRun::FindShownOn(module, "disconnectedIndicator");
    switch (table.Phase()) {
      case kSeated:
        if (CX11ClientRun::FindShownOn(module, "tablePlayerPos0").object == nullptr || waited < 30) return false;
        EXPECT_EQ(notice.object, nullptr) << "connected, the table shows no notice";
        control =
            std::async(std::launch::async, [&run] { return run.Client().Double().Control("POST", "stop-xmpp", "{}"); });
        return table.Next(kAway);
      case kAway:
        // What the player sees meanwhile, kept for a run that never shows the notice.
        if (waited % 60 == 0) away = run.ReadWindow(window);
        if (notice.object == nullptr) return false;
        // Shown is not yet drawn: a loaded client lays the notice out and
        // fades it in over frames of its own, which then reach the server.
        notice.stage->GetStageObject().Lock();
        run.ClientRectOfObject(notice.stage, ChildAt(notice.object, {0}), panel);
        notice.stage->GetStageObject().Unlock();
        if (panel.Width() <= 0 || !e2etest::CObjectRest::AtRest(notice.stage, notice.object)) {
          restingSince = -1;
          return false;
        }
        if (restingSince < 0) restingSince = waited;
        if (waited - restingSince < 30) return false;
        away = run.ReadWindow(window);
        message = TextOfShown(run, module, "disconnectedIndicatorTextMessage");
        control.wait();
        control = std::async(std::launch::async,
                             [&run] { return run.Client().Double().Control("POST", "start-xmpp", "{}"); });
        return table.Next(kBack);
      case kBack:
        if (notice.object != nullptr) return false;
        return table.Next(kHidden);
      case kHidden:
        // The frames drawn since the notice went reach the X server.
        if (waited < 30) return false;
        back = run.ReadWindow(window);
        return table.Next(kDone);
    }
    return true;
  });
  if (control.valid()) control.wait();
  std::cout << "away: " << CX11ClientRun::SavePng("cash_table_connection_lost.png", away) << "\n";
  std::cout << "back: " << CX11ClientRun::SavePng("cash_table_connection_back.png", back) << "\n";
  ASSERT_EQ(table.Failure(), "") << run.Client().Log();
  ASSERT_EQ(table.Phase(), kDone);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->text, "The connection to the poker room was lost.");
  ExpectReadable(away, *message, "the notice");
  EXPECT_EQ(panel.Width(), away.width) << "the band spans the window: " << Describe(panel);
  EXPECT_GE(DarkRedShare(away, panel), 0.5) << Describe(panel);
  EXPECT_LT(DarkRedShare(back, panel), 0.05) << "the notice is gone from " << Describe(panel);
}

// On the flop the player types 2 into the bet entry: the Bet button's
// amount follows at once. The player then enlarges the window: nothing dark
// (the chat popup before it was ever opened) is left over the action buttons.
TEST(CashTableViewsEndToEndTest, TheBetCaptionFollowsTheEntryAndNothingCoversTheButtonsOfALargerWindow) {
  CX11ClientRun run(kSeatedCashTable);
  if (!run.HasServer()) TND_X11_UNAVAILABLE() << run.Failure();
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
