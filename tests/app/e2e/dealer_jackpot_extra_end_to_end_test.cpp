#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/lobby/talmir_lobby.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/text_field.h"
#include "tests/app/e2e/dealer_table_checks.h"
#include "tests/app/e2e/jackpot_table_opener.h"
#include "tests/app/e2e/object_rest.h"
#include "tests/app/e2e/step_deadline.h"
#include "tests/app/e2e/x11_client_run.h"
#include "tests/app/gallery/layout_check.h"
#include "tests/support/json_variant.h"
#include "tndpokerlib/table/formats/itridora_extra_feature_lottery.h"
#include "tndpokerlib/table/variants/tridora_table_lib_base.h"

namespace {

using e2etest::DealerTable;
using jsontest::Member;

constexpr const char* kOffer = "tridoraExtraFeatureLottery";

enum class EChoice { kBuyTwice, kDecline };

// One photographed phase of the offer: its picture, what the layout check
// found on the offer's objects and the texts it showed.
struct SOfferFrame {
  std::string name;
  platform::gpu::SRgbaImage picture;
  std::vector<SLayoutFinding> findings;
  std::string prizePool;
  std::string confirmedPrice;
  int32_t prizePoolPixels = 0;
  int32_t confirmedPixels = 0;
  int32_t confirmedLabelPixels = 0;
};

// What one run of the offer saw.
struct SOfferRun {
  std::string failure;
  std::vector<SOfferFrame> frames;
  bool closedByTheGame = false;
  CTndVariant dealer;
};

std::string TextOf(tndpokerlib::CTridoraTableLibBase& table, libvint::IStage* stage, const std::string& name) {
  const std::lock_guard lock(table.GetModuleMutex());
  const auto* field = dynamic_cast<const libvint::CTextField*>(CX11ClientRun::FindShownObject(stage, name));
  return field == nullptr ? std::string() : std::string(field->GetText().c_str());
}

std::vector<libvint::IStage*> StagesOf(libvint::IWindow* window) {
  std::vector<libvint::IStage*> stages;
  for (uint32_t i = 0; window != nullptr && i < window->GetStagesCount(); ++i) {
    libvint::IStage* stage = window->GetStageAt(i);
    if (stage != nullptr && stage->IsActive()) stages.push_back(stage);
  }
  return stages;
}

// Cents as the table's currency formatter writes amounts under a thousand
// euros: whole euros without their cents.
std::string Euros(int64_t cents) {
  char text[32];
  if (cents % 100 == 0) {
    std::snprintf(text, sizeof(text), "\xE2\x82\xAC%lld", static_cast<long long>(cents / 100));
  } else {
    std::snprintf(text, sizeof(text), "\xE2\x82\xAC%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
  }
  return text;
}

const SOfferFrame* FrameNamed(const SOfferRun& run, const std::string& name) {
  for (const SOfferFrame& frame : run.frames) {
    if (frame.name == name) return &frame;
  }
  return nullptr;
}

// Whether a shown object has a client rect; unset while its layout is
// pending (each tick of the countdown lays the panel out again).
std::optional<bool> ShownRectOf(CX11ClientRun& run, libvint::IStage* ui, const std::string& name, platform::SRect& rect,
                                int32_t child = -1) {
  if (CX11ClientRun::FindShownObject(ui, name) == nullptr) return false;
  if (run.ClientRectOf(ui, name, rect, child)) return true;
  if (!CX11ClientRun::LayoutSettled(ui, name)) return std::nullopt;
  return false;
}

// The window's frame, checked by the layout check; only the offer's own
// objects count, the table under its panel being a screen of its own. None
// while the offer's layout is pending: the next frame is taken instead.
std::optional<SOfferFrame> Photograph(CX11ClientRun& run, tndpokerlib::CTridoraTableLibBase& table, libvint::IStage* ui,
                                      const std::string& name) {
  platform::SRect poolRect{};
  platform::SRect priceRect{};
  platform::SRect labelRect{};
  const std::optional<bool> pool = ShownRectOf(run, ui, std::string(kOffer) + "TextCurrentPrizePool", poolRect);
  const std::optional<bool> price = ShownRectOf(run, ui, std::string(kOffer) + "TextConfirmedBuyInValue", priceRect);
  // "Extra bought for" is the confirmation's first, unnamed text.
  const std::optional<bool> label = ShownRectOf(run, ui, std::string(kOffer) + "ContainerConfirmationUI", labelRect, 0);
  if (!pool || !price || !label) return std::nullopt;
  SOfferFrame frame;
  frame.name = name;
  frame.picture = run.ReadWindow(ui->GetWindow());
  SLayoutCheckContext context;
  context.screen = name;
  context.table = true;
  CLayoutCheck check(context);
  check.Check(StagesOf(ui->GetWindow()), frame.picture);
  for (const SLayoutFinding& finding : check.Findings()) {
    if (finding.path.find(kOffer) != std::string::npos) frame.findings.push_back(finding);
  }
  frame.prizePool = TextOf(table, ui, std::string(kOffer) + "TextCurrentPrizePool");
  frame.confirmedPrice = TextOf(table, ui, std::string(kOffer) + "TextConfirmedBuyInValue");
  if (*pool) frame.prizePoolPixels = CountNear(frame.picture, 0xFF, 0xD5, 0x4F, 40, poolRect);
  if (*price) frame.confirmedPixels = CountNear(frame.picture, 255, 255, 255, 60, priceRect);
  if (*label) frame.confirmedLabelPixels = CountNear(frame.picture, 0xB0, 0xBE, 0xC5, 40, labelRect);
  std::cout << "offer frame " << name << ": "
            << CX11ClientRun::SavePng("dealer_jackpot_extra_" + name + ".png", frame.picture) << "\n";
  return frame;
}

// The player buys into the jackpot page's first game by clicks; once the
// draw's show has ended the table offers the extra draws, which he answers
// by clicks on the offer: two buys (each drawn by the dealer, the second
// the last one allowed) or "No, thanks". The dealer deals only once the
// offer is settled, and the first hand closes what is left of it.
SOfferRun PlayTheOffer(EChoice choice) {
  SOfferRun outcome;
  CX11ClientRun run({"--tournaments", "0", "--dealer", "--fast", "--seed", "22", "--jackpot-start-delay", "0",
                     "--turn-seconds", "60", "--jackpot-extra-seconds", "60"});
  if (!run.HasServer()) {
    outcome.failure = "no X server: " + run.Failure();
    return outcome;
  }
  COperatorDouble& operatorDouble = run.Client().Double();

  enum EPhase { kTableOpens, kOffered, kDrawn, kFinal, kDeclined, kDone };
  EPhase phase = kTableOpens;
  e2etest::CJackpotTableOpener opener(run);
  e2etest::CStepDeadline deadline;
  int32_t buys = 0;
  // Whether the offer has left its choice since the last buy: a choice after that is the next one.
  bool leftChoice = true;
  std::weak_ptr<tndpokerlib::CTridoraTableLibBase> tableModule;
  const auto fail = [&](const std::string& why) {
    outcome.failure = why;
    std::cerr << "jackpot extra: " << why << "\n" << operatorDouble.Control("GET", "dealer", "") << "\n";
    const auto table = tableModule.lock();
    libvint::IStage* stage = table ? table->GetUILayoutStage() : nullptr;
    if (stage != nullptr && stage->GetWindow() != nullptr)
      std::cerr << CX11ClientRun::SavePng("dealer_jackpot_extra_failed.png", run.ReadWindow(stage->GetWindow()))
                << "\n";
    return true;
  };
  const auto next = [&](EPhase to) {
    phase = to;
    deadline.Restart();
    return false;
  };
  // The offer's phase and whether its screen is up; -1 without the offer.
  const auto offerPhase = [](tndpokerlib::CTridoraTableLibBase& table, bool& shown) {
    const std::lock_guard lock(table.GetModuleMutex());
    const auto offer = table.GetExtraFeatureLottery();
    shown = offer && offer->IsShown();
    return offer ? offer->GetPhase() : -1;
  };
  // The offer's screen photographed once it has come to rest and the server shows it.
  const auto photograph = [&](tndpokerlib::CTridoraTableLibBase& table, libvint::IStage* ui, const std::string& name) {
    libvint::IDisplayObject* offer = CX11ClientRun::FindShownObject(ui, kOffer);
    libvint::IDisplayObject* confirmation =
        CX11ClientRun::FindShownObject(ui, std::string(kOffer) + "ContainerConfirmationUI");
    if (offer == nullptr || !e2etest::CObjectRest::AtRest(ui, offer) ||
        (confirmation != nullptr && !e2etest::CObjectRest::AtRest(ui, confirmation)) ||
        !run.ServerShowsTheChange(ui->GetWindow())) {
      return false;
    }
    std::optional<SOfferFrame> frame = Photograph(run, table, ui, name);
    if (!frame) return false;
    outcome.frames.push_back(std::move(*frame));
    return true;
  };

  const int32_t exitCode = run.Run("ticket=T1", [&](CTalmirLobby* lobby) {
    const std::shared_ptr<tndpokerlib::CTridoraTableLibBase> table = tableModule.lock();
    if (phase > kTableOpens && phase < kDone && !table) return fail("the table went");
    const bool late = phase == kTableOpens ? opener.Late() : deadline.Passed();
    if (late) return fail("phase " + std::to_string(phase) + " timed out");
    libvint::IStage* ui = table ? table->GetUILayoutStage() : nullptr;
    bool shown = false;
    const int32_t offered = table ? offerPhase(*table, shown) : -1;
    switch (phase) {
      case kTableOpens: {
        if (!opener.Step(lobby)) return false;
        tableModule = opener.Table();
        return next(kOffered);
      }
      case kOffered: {
        // The choice phase, its countdown running; photographed once it has settled on the screen.
        if (offered != 2 || !shown || !leftChoice ||
            CX11ClientRun::FindShownObject(ui, std::string(kOffer) + "ButtonBuyIn") == nullptr) {
          return false;
        }
        if (Member(DealerTable(operatorDouble), "handsPlayed").ToInt64() != 0) return fail("a hand came first");
        if (buys == 0 && FrameNamed(outcome, "offer") == nullptr && !photograph(*table, ui, "offer")) return false;
        if (choice == EChoice::kDecline) {
          if (!e2etest::CObjectRest::ClickAtRest(run, ui, std::string(kOffer) + "ButtonCancel")) return false;
          return next(kDeclined);
        }
        if (!e2etest::CObjectRest::ClickAtRest(run, ui, std::string(kOffer) + "ButtonBuyIn")) return false;
        ++buys;
        leftChoice = false;
        return next(kDrawn);
      }
      case kDrawn:
        // The dealer's draw grows the new item while the price paid shows.
        leftChoice = leftChoice || offered != 2;
        if (offered == 2 && buys == 1 && leftChoice) return next(kOffered);
        if (offered == 5) return next(kFinal);
        if (offered != 4 || outcome.frames.size() > static_cast<size_t>(buys)) return false;
        photograph(*table, ui, "draw" + std::to_string(buys));
        return false;
      case kFinal:
        // The last draw shown, nothing more to buy, until the first hand closes the offer.
        if (offered == 5 && FrameNamed(outcome, "final") == nullptr) photograph(*table, ui, "final");
        if (offered != 0 || shown) return false;
        if (Member(DealerTable(operatorDouble), "handsPlayed").ToInt64() == 0 &&
            !Member(DealerTable(operatorDouble), "inHand").ToBool())
          return false;
        outcome.closedByTheGame = true;
        return next(kDone);
      case kDeclined: {
        if (offered != 0 || shown) return false;
        const CTndVariant dealer = DealerTable(operatorDouble);
        if (Member(dealer, "handsPlayed").ToInt64() == 0 && !Member(dealer, "inHand").ToBool()) return false;
        // The table once the server shows it without the offer.
        if (!run.ServerShowsTheChange(ui->GetWindow())) return false;
        std::optional<SOfferFrame> frame = Photograph(run, *table, ui, "declined");
        if (!frame) return false;
        outcome.frames.push_back(std::move(*frame));
        return next(kDone);
      }
      case kDone:
        return true;
    }
    return true;
  });
  if (outcome.failure.empty() && exitCode != 0) outcome.failure = "exit code " + std::to_string(exitCode);
  outcome.dealer = DealerTable(operatorDouble);
  return outcome;
}

std::string FindingsText(const SOfferFrame& frame) {
  std::string text;
  for (const SLayoutFinding& finding : frame.findings)
    text += frame.name + ": " + finding.path + " " + finding.rule + " " + finding.figure + "\n";
  return text;
}

TEST(DealerJackpotExtraEndToEndTest, TwoBoughtExtrasAreDrawnAndThePricePaidOverlapsNoButton) {
  const SOfferRun run = PlayTheOffer(EChoice::kBuyTwice);
  if (run.failure.rfind("no X server", 0) == 0) TND_X11_UNAVAILABLE() << run.failure;
  ASSERT_EQ(run.failure, "");
  // The dealer drew both extras, charged at the buy-in of 1.00, and dealt only after them.
  const CTndVariant& extras = Member(run.dealer, "extras");
  ASSERT_EQ(extras.Count(), 2u);
  EXPECT_EQ(Member(run.dealer, "balance").ToInt64(), 100000 - 200);
  EXPECT_TRUE(run.closedByTheGame) << "the first hand closes the last draw";
  const int64_t pool = Member(run.dealer, "prizePool").ToInt64();
  EXPECT_EQ(pool, 100 * (3 + extras.GetVector()[0]->ToInt64() + extras.GetVector()[1]->ToInt64()));

  const SOfferFrame* offer = FrameNamed(run, "offer");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->prizePool, "Prize pool: " + Euros(300)) << "the first draw's three times the buy-in";
  EXPECT_GT(offer->prizePoolPixels, 150) << "the prize pool is drawn";
  for (const char* name : {"draw1", "draw2"}) {
    const SOfferFrame* draw = FrameNamed(run, name);
    ASSERT_NE(draw, nullptr) << name;
    EXPECT_EQ(draw->confirmedPrice, Euros(100)) << name;
    EXPECT_GT(draw->confirmedPixels, 60) << name << ": the price paid is drawn";
    EXPECT_GT(draw->confirmedLabelPixels, 60) << name << ": \"Extra bought for\" is drawn";
  }
  const SOfferFrame* final = FrameNamed(run, "final");
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(final->prizePool, "Prize pool: " + Euros(pool));
  EXPECT_EQ(final->confirmedPrice, Euros(100));
  EXPECT_GT(final->confirmedLabelPixels, 60);
  for (const SOfferFrame& frame : run.frames) EXPECT_EQ(FindingsText(frame), "") << frame.name;
}

TEST(DealerJackpotExtraEndToEndTest, NoThanksClosesTheOfferAndTheGameStarts) {
  const SOfferRun run = PlayTheOffer(EChoice::kDecline);
  if (run.failure.rfind("no X server", 0) == 0) TND_X11_UNAVAILABLE() << run.failure;
  ASSERT_EQ(run.failure, "");
  EXPECT_EQ(Member(run.dealer, "extras").Count(), 0u);
  EXPECT_EQ(Member(run.dealer, "balance").ToInt64(), 100000);
  const CTndVariant& answers = Member(run.dealer, "extraAnswers");
  ASSERT_EQ(answers.Count(), 1u);
  EXPECT_EQ(std::string(answers.GetVector()[0]->ToString().c_str()), "ok");
  ASSERT_NE(FrameNamed(run, "offer"), nullptr);
  ASSERT_NE(FrameNamed(run, "declined"), nullptr);
  EXPECT_EQ(FrameNamed(run, "declined")->prizePool, "") << "the offer is gone";
  for (const SOfferFrame& frame : run.frames) EXPECT_EQ(FindingsText(frame), "") << frame.name;
}

}  // namespace
