#include "tndpokerlib/popups/full_screen_msg_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/display/text_field.h"
#include "tests/tndpokerlib/popups/popup_stage.h"

namespace tndpokerlib {
namespace {

using testing::CPopupStage;
using testing::ParseJson;

// The box of a host's layout: a text, a footer and three buttons in a row
// (child 2), found through "childrenPatterns"; one path resolves to nothing.
const char* const kBox = R"({
  "type": "framelayout", "name": "fullScreenMsgBox",
  "tag": {"childrenPatterns": {"text": "0", "textFooter": "1", "buttons": ["2/0", "2/1", "2/7", "2/2"]}},
  "children": [
    {"type": "text", "name": "boxText"},
    {"type": "text", "name": "boxFooter"},
    {"type": "framelayout", "name": "boxButtons", "children": [
      {"type": "quad", "name": "button0"}, {"type": "quad", "name": "button1"}, {"type": "quad", "name": "button2"}]}]})";

class FullScreenMsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = m_stage.Add(kBox);
    ASSERT_NE(m_root, nullptr);
    ASSERT_TRUE(m_box->Create(m_root, CTndVariant()));
  }

  bool Visible(const char* name) const { return m_stage.Named(name)->IsVisible(); }
  std::string Text(const char* name) const {
    return dynamic_cast<libvint::CTextField*>(m_stage.Named(name))->GetText();
  }
  int32_t Click(const char* name) { return m_box->OnMessage(m_stage.Named(name), 514, CTndVariant()); }

  CPopupStage m_stage;
  std::shared_ptr<libvint::CDisplayObject> m_root;
  std::shared_ptr<CTndFullScreenMsgBox> m_box = std::make_shared<CTndFullScreenMsgBox>();
};

TEST_F(FullScreenMsgBoxTest, CreatedHiddenWithEveryPartHidden) {
  EXPECT_FALSE(m_box->IsShown());
  for (const char* name : {"fullScreenMsgBox", "boxText", "boxFooter", "button0", "button1", "button2"}) {
    EXPECT_FALSE(Visible(name)) << name;
  }
  auto orphan = std::make_shared<libvint::CDisplayObject>();
  orphan->SetName("orphan");
  EXPECT_FALSE(m_box->Create(orphan, CTndVariant())) << "no stage";
  EXPECT_FALSE(m_box->Create(nullptr, CTndVariant()));
}

TEST_F(FullScreenMsgBoxTest, ShowsTheFirstButtonsAndAnswersTheClickedOne) {
  std::vector<std::pair<int32_t, std::string>> answers;
  const CTndVariant userData = ParseJson(R"({"tableId": 42})");
  ASSERT_TRUE(m_box->ShowMessage(
      "Connection lost", 2, "",
      [&](int32_t button, const CTndVariant& data) { answers.emplace_back(button, testing::ToJson(data)); },
      &userData));
  EXPECT_TRUE(m_box->IsShown());
  EXPECT_TRUE(Visible("fullScreenMsgBox"));
  EXPECT_EQ(Text("boxText"), "Connection lost");
  EXPECT_TRUE(Visible("boxText"));
  EXPECT_FALSE(Visible("boxFooter")) << "an empty footer hides its object";
  EXPECT_TRUE(Visible("button0"));
  EXPECT_TRUE(Visible("button1"));
  EXPECT_FALSE(Visible("button2")) << "the third button is beyond the count";

  EXPECT_FALSE(m_box->ShowMessage("Second", 1, "f", nullptr)) << "refused while shown";
  EXPECT_EQ(Text("boxText"), "Connection lost");

  EXPECT_EQ(Click("boxText"), -1) << "not a button";
  EXPECT_EQ(m_box->OnMessage(m_stage.Named("button1"), 513, CTndVariant()), -1) << "not a release";
  EXPECT_EQ(Click("button1"), 0);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, 1);
  EXPECT_EQ(answers[0].second, R"({"tableId":42})");
  EXPECT_FALSE(m_box->IsShown());
  EXPECT_FALSE(Visible("fullScreenMsgBox"));
  EXPECT_EQ(Click("button1"), -1) << "hidden, the box handles nothing";
}

TEST_F(FullScreenMsgBoxTest, TheCallbackShowsTheNextMessage) {
  int calls = 0;
  ASSERT_TRUE(m_box->ShowMessage("First", 1, "Footer", [&](int32_t, const CTndVariant&) {
    ++calls;
    EXPECT_TRUE(m_box->ShowMessage("Next", 3, "", [&](int32_t button, const CTndVariant&) { calls += 10 + button; }));
  }));
  EXPECT_TRUE(Visible("boxFooter"));
  EXPECT_EQ(Click("button0"), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(m_box->IsShown()) << "the next message is up";
  EXPECT_EQ(Text("boxText"), "Next");
  EXPECT_FALSE(Visible("boxFooter"));
  EXPECT_TRUE(Visible("button2"));
  EXPECT_EQ(Click("button2"), 0);
  EXPECT_EQ(calls, 13) << "the next message's own callback, with its button";
}

TEST_F(FullScreenMsgBoxTest, ZeroButtonsLeaveClosingToTheHost) {
  ASSERT_TRUE(m_box->ShowMessage("Wait", 0, "", nullptr));
  for (const char* name : {"button0", "button1", "button2"}) EXPECT_FALSE(Visible(name)) << name;
  EXPECT_FALSE(m_box->Show(true));
  EXPECT_TRUE(m_box->IsShown());
  EXPECT_FALSE(m_box->Show(false)) << "answers false, and hides";
  EXPECT_FALSE(m_box->IsShown());
  EXPECT_FALSE(Visible("fullScreenMsgBox"));
}

TEST_F(FullScreenMsgBoxTest, FollowsTheBoxToAnotherStageAndFailsOnceTheBoxIsGone) {
  ASSERT_TRUE(m_box->ShowMessage("Kept", 1, "", nullptr));
  CPopupStage portrait;
  ASSERT_NE(portrait.Add(kBox), nullptr);
  m_box->Resize(1, portrait.stage.get());
  EXPECT_TRUE(portrait.Named("fullScreenMsgBox")->IsVisible());
  EXPECT_EQ(dynamic_cast<libvint::CTextField*>(portrait.Named("boxText"))->GetText(), "Kept");
  EXPECT_EQ(m_box->OnMessage(portrait.Named("button0"), 514, CTndVariant()), 0);

  auto lone = std::make_shared<CTndFullScreenMsgBox>();
  {
    CPopupStage gone;
    ASSERT_TRUE(lone->Create(gone.Add(kBox), CTndVariant()));
  }
  EXPECT_FALSE(lone->ShowMessage("Nobody", 1, "", nullptr));
}

TEST_F(FullScreenMsgBoxTest, ABoxWithoutPatternsShowsOnlyItself) {
  CPopupStage plain;
  auto root = plain.Add(R"({"type": "framelayout", "name": "appFullScreenMsgBox",
                            "children": [{"type": "quad", "name": "button0"}]})");
  auto box = std::make_shared<CTndFullScreenMsgBox>();
  ASSERT_TRUE(box->Create(root, CTndVariant()));
  ASSERT_TRUE(box->ShowMessage("Alone", 1, "", nullptr));
  EXPECT_TRUE(root->IsVisible());
  EXPECT_EQ(box->OnMessage(plain.Named("button0"), 514, CTndVariant()), -1) << "no button objects";
}

}  // namespace
}  // namespace tndpokerlib
