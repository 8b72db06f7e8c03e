#include "tndpokerlib/promogames/promo_game_tier_selector_ctrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "libvint/core/boss.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/promogames/test_promo_game.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/views/promo_game_tier_button_ctrl.h"

namespace tndpokerlib::testing {
namespace {

std::string ButtonRecord(int32_t index) {
  const std::string name = "selectorButton" + std::to_string(index);
  return R"({"type": "framelayout", "name": ")" + name + R"(", "children": [
      {"type": "framelayout", "name": ")" +
         name + R"(Mark"},
      {"type": "text", "name": ")" +
         name + R"(Tokens"},
      {"type": "framelayout", "name": ")" +
         name + R"(Touch", "layout_width": 40, "layout_height": 40}]})";
}

// A selector root holding buttons of the given indices.
std::string SelectorRecords(const std::vector<int32_t>& indices) {
  std::string buttons;
  for (int32_t index : indices) buttons += (buttons.empty() ? "" : ",") + ButtonRecord(index);
  return R"([{"type": "framelayout", "name": "selector", "tag": {"tierButtonDef": {"childrenPatterns":
      {"currentIndicator": "0", "textTokensCount": "1", "touchableObject": "2"}}}, "children": [)" +
         buttons + "]}]";
}

// The messages the selector posts through its stage, in order.
class CTierRecorder : public libvint::IWindowMessageCallback {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant& data) override {
    if (id != VRM_TNDPOKERLIB_PROMO_GAME_TIER_SELECTED && id != VRM_TNDPOKERLIB_PROMO_GAME_TIER_CLICK &&
        id != VRM_TNDPOKERLIB_PROMO_GAME_TIER_STEP) {
      return 1;
    }
    const std::lock_guard lock(m_mutex);
    m_posts.push_back(std::to_string(id) + ":" + std::to_string(data.ToInt32()));
    return 1;
  }
  std::vector<std::string> Take() {
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> posts;
    posts.swap(m_posts);
    return posts;
  }
  size_t Count() {
    const std::lock_guard lock(m_mutex);
    return m_posts.size();
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_posts;
};

class PromoGameTierSelectorTest : public nativetest::CNativeEngineTest {
 protected:
  void SetUp() override {
    nativetest::CNativeEngineTest::SetUp();
    ASSERT_NE(StartEngine(), nullptr);
    m_window = Manager()->GetMainWindow();
    m_window->AddMessageCallback(m_recorder);
    m_istage = m_window->CreateStage();
    m_stage = dynamic_cast<libvint::CDisplayObject*>(m_istage);
    ASSERT_NE(m_stage, nullptr);
  }
  void TearDown() override {
    m_selector.reset();
    nativetest::CNativeEngineTest::TearDown();
  }

  bool Build(const std::vector<int32_t>& indices) {
    m_stage->Lock();
    libvint::CBoss::GetInstance()->GetDisplayObjectsCreator()->CreateChildren(m_stage,
                                                                              ParseJson(SelectorRecords(indices)));
    m_stage->Unlock();
    m_selector = std::make_shared<CTndPromoGameTierSelectorCtrl>();
    return m_selector->Create(m_istage->FindObjectByNameShared("selector"), {});
  }
  // Waits until the posts so far have come and hands them over.
  std::vector<std::string> Posts(size_t count) {
    PassUntil([&] { return m_recorder->Count() >= count; });
    return m_recorder->Take();
  }
  libvint::IDisplayObject* Touch(int32_t index) {
    return m_istage->FindObjectByName("selectorButton" + std::to_string(index) + "Touch");
  }

  libvint::IWindow* m_window = nullptr;
  libvint::IStage* m_istage = nullptr;
  libvint::CDisplayObject* m_stage = nullptr;
  std::shared_ptr<CTierRecorder> m_recorder = std::make_shared<CTierRecorder>();
  std::shared_ptr<CTndPromoGameTierSelectorCtrl> m_selector;
};

CTestPromoGameStorage Storage(const char* tokens, const char* prizes, int32_t roundTier) {
  CTestPromoGameStorage storage;
  storage.Parse(ParseJson(std::string(R"({"tags": ["login", "ok"], "payLoad": {"tokensAvailable": )") + tokens +
                          R"(, "prizes": )" + prizes + "}}"));
  storage.SetRoundTier(roundTier);
  return storage;
}

TEST_F(PromoGameTierSelectorTest, TheButtonSearchStopsAtTheFirstMissingIndex) {
  ASSERT_TRUE(Build({0, 1, 3}));
  EXPECT_EQ(m_selector->GetButtonCount(), 2u);
  EXPECT_FALSE(m_selector->Create(m_istage->FindObjectByNameShared("selector"), {})) << "created once";
  EXPECT_NE(m_selector->GetButton(1)->GetTouchableObject(), nullptr) << "the root tag's button definition";
}

TEST_F(PromoGameTierSelectorTest, UpdateTiersKeepsOrMovesTheSelection) {
  struct SCase {
    const char* name;
    int32_t selectedBefore;
    const char* tokens;
    const char* prizes;
    int32_t roundTier;
    int32_t selectedAfter;
    std::vector<bool> enabled;
  };
  const SCase cases[] = {
      {"nothing selected: the lowest available", -1, "[0, 3, 2]", "[1, 1, 1]", -1, 1, {false, true, true}},
      {"the selection stays while available", 2, "[4, 3, 2]", "[1, 1, 1]", -1, 2, {true, true, true}},
      {"gone: the next above", 1, "[4, 0, 2]", "[1, 1, 1]", -1, 2, {true, false, true}},
      {"gone, none above: the nearest below", 2, "[4, 3, 0]", "[1, 1, 1]", -1, 1, {true, true, false}},
      {"no tokens but the round's tier", 1, "[0, 0, 0]", "[1, 1, 1]", 1, 1, {false, true, false}},
      {"the round's tier without prizes", 1, "[0, 0, 0]", "[1, 0, 1]", 1, -1, {false, false, false}},
      {"fewer tiers than buttons", 2, "[5]", "[1]", -1, 2, {true, true, true}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Build({0, 1, 2}));
    m_selector->SetEnabled(true);
    if (c.selectedBefore >= 0) {
      ASSERT_TRUE(m_selector->SelectTier(c.selectedBefore, false, false));
    }
    CTestPromoGameStorage storage = Storage(c.tokens, c.prizes, c.roundTier);
    m_selector->UpdateTiers(storage);
    EXPECT_EQ(m_selector->GetSelectedTier(), c.selectedAfter);
    for (size_t i = 0; i < c.enabled.size(); ++i) {
      EXPECT_EQ(m_selector->GetButton(i)->IsEnabled(), c.enabled[i]) << "button " << i;
      EXPECT_EQ(m_selector->GetButton(i)->IsCurrent(), static_cast<int32_t>(i) == c.selectedAfter) << "button " << i;
    }
    const bool moved = c.selectedAfter >= 0 && c.selectedAfter != c.selectedBefore;
    const std::vector<std::string> posts = Posts(moved ? 1 : 0);
    if (moved) {
      EXPECT_EQ(posts, std::vector<std::string>{"112197:" + std::to_string(c.selectedAfter)});
    } else {
      EXPECT_TRUE(posts.empty());
    }
    m_stage->Lock();
    m_stage->RemoveChildren();
    m_stage->Unlock();
  }
}

// The row disabled while a round plays and enabled after it, or laid out
// again for a resize, leaves a tier without tokens disabled.
TEST_F(PromoGameTierSelectorTest, ATierWithoutTokensStaysDisabledWhenTheRowIsEnabledAgain) {
  ASSERT_TRUE(Build({0, 1, 2}));
  ASSERT_TRUE(m_selector->Show(true));
  m_selector->SetEnabled(true);
  CTestPromoGameStorage storage = Storage("[3, 1, 0]", "[1, 1, 1]", -1);
  m_selector->UpdateTiers(storage);
  const auto enabled = [&] {
    std::vector<bool> states;
    for (size_t i = 0; i < m_selector->GetButtonCount(); ++i) states.push_back(m_selector->GetButton(i)->IsEnabled());
    return states;
  };
  m_selector->SetEnabled(false);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
  m_selector->SetEnabled(true);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false})) << "enabled again";
  m_selector->Resize(2, m_istage);
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false})) << "resized";
  EXPECT_EQ(m_selector->OnMessage(Touch(2), 514, {}), -1) << "its click is not taken";
}

// Every tier shows its count, a disabled one too: after a round took the
// second tier's last token it shows 0, not the 1 it had.
TEST_F(PromoGameTierSelectorTest, EveryTierShowsItsCountAvailableOrNot) {
  ASSERT_TRUE(Build({0, 1, 2}));
  const auto counts = [&] {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < 3; ++i) {
      auto* field = dynamic_cast<libvint::CTextField*>(
          m_istage->FindObjectByName("selectorButton" + std::to_string(i) + "Tokens"));
      texts.emplace_back(field != nullptr ? field->GetText().c_str() : "-");
    }
    return texts;
  };
  CTestPromoGameStorage login = Storage("[3, 1, 0]", "[1, 1, 1]", -1);
  m_selector->UpdateTiers(login);
  EXPECT_EQ(counts(), (std::vector<std::string>{"3", "1", "0"}));
  CTestPromoGameStorage played = Storage("[3, 0, 0]", "[1, 1, 1]", -1);
  m_selector->UpdateTiers(played);
  EXPECT_EQ(counts(), (std::vector<std::string>{"3", "0", "0"}));
  EXPECT_FALSE(m_selector->GetButton(1)->IsEnabled());
}

TEST_F(PromoGameTierSelectorTest, ClicksSelectStepOrAreIgnored) {
  ASSERT_TRUE(Build({0, 1, 2}));
  ASSERT_TRUE(m_selector->SelectTier(1, false, false));
  EXPECT_EQ(m_selector->OnMessage(Touch(2), 514, {}), -1) << "hidden";
  ASSERT_TRUE(m_selector->Show(true));
  EXPECT_EQ(m_selector->OnMessage(Touch(2), 514, {}), -1) << "disabled";
  m_selector->SetEnabled(true);
  EXPECT_EQ(m_selector->OnMessage(Touch(2), 513, {}), -1) << "only the release";

  EXPECT_EQ(m_selector->OnMessage(Touch(1), 514, {}), 0);
  EXPECT_EQ(Posts(2), (std::vector<std::string>{"112208:1", "112198:1"})) << "the selected tier again";
  EXPECT_EQ(m_selector->OnMessage(Touch(2), 514, {}), 0);
  EXPECT_EQ(Posts(2), (std::vector<std::string>{"112197:2", "112198:2"}));
  EXPECT_EQ(m_selector->GetSelectedTier(), 2);
  EXPECT_FALSE(m_selector->GetButton(1)->IsCurrent());
  EXPECT_FALSE(m_selector->SelectTier(3, true, true)) << "no such button";
  EXPECT_FALSE(m_selector->SelectTier(-1, true, true));
}

}  // namespace
}  // namespace tndpokerlib::testing
