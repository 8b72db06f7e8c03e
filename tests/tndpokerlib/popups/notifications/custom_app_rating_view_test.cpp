#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/path_resolver.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/text_field.h"
#include "platform/folders.h"
#include "platform/system.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/tndpokerlib/lobby/lobby_window.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/services/iapp_rating_service.h"

namespace tndpokerlib {
namespace {

using testing::ParseJson;

// Records what the view asks of the app rating service.
class CRatingServiceDouble : public ITndAppRatingService {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsDeviceSystemRatingAvailable() override { return false; }
  bool RecordSystemRatingRequest() override { return calls.push_back("system"), false; }
  bool SetCustomRating(int32_t stars) override { return calls.push_back("rate " + std::to_string(stars)), false; }
  bool CloseCustomRating() override { return calls.push_back("dismiss"), false; }
  bool GetQuestionnaireUrl(TTndString<char>& out) override {
    out = questionnaire;
    return !questionnaire.empty();
  }

  std::vector<std::string> calls;
  TTndString<char> questionnaire;
};

class CustomAppRatingViewTest : public testing::CLobbyWindowTest {
 protected:
  void SetUp() override {
    CLobbyWindowTest::SetUp();
    const std::vector<uint8_t> bytes =
        mediatest::ReadFile(platform::folders::ExecutableDirectory() + "/assets/lobby/lobby-Desktop.rdf.bin");
    ASSERT_FALSE(bytes.empty()) << "build the assets target first";
    CTndObject definition;
    ASSERT_TRUE(definition.LoadBinaryDefinition(bytes.data(), static_cast<int32_t>(bytes.size())));
    const CTndVariant definitions(definition.GetEntries());
    ASSERT_TRUE(m_texts.LoadFile(
        (platform::folders::ExecutableDirectory() + "/assets/lobby/language/en_US.txt").c_str(), "en_US", false));
    libvint::TndSetLocalizerOverride(&m_texts);
    CTndVariant* records = nullptr;
    ASSERT_TRUE(definitions.TryGet("stageModalLandscape", &records));
    for (const TndVariantPtr& record : records->GetVector()) {
      CTndVariant* name = nullptr;
      if (record->TryGet("name", &name) && name->ToString() == "appCustomRatingView") Add(ToJson(*record));
    }
    platform::system::UseUrlOpenerForTests([this](const std::string& url) {
      const std::lock_guard<std::mutex> lock(m_openedMutex);
      m_opened.push_back(url);
      return true;
    });
    m_service.questionnaire = "https://survey.example.test/poker?from=client";
    m_view = std::make_shared<CTndCustomAppRatingView>(&m_service);
    ASSERT_TRUE(m_view->Create(m_stage->FindObjectByNameShared("appCustomRatingView"), CTndVariant()));
  }
  void TearDown() override {
    platform::system::UseUrlOpenerForTests({});
    libvint::TndSetLocalizerOverride(nullptr);
    m_view.reset();
    CLobbyWindowTest::TearDown();
  }
  static std::string ToJson(const CTndVariant& value) { return testing::ToJson(value); }

  libvint::CDisplayObject* Part(const std::string& suffix) const {
    return Named(("appCustomRatingView" + suffix).c_str());
  }
  int32_t Tap(const std::string& suffix) { return m_view->OnMessage(Part(suffix), 514, CTndVariant()); }
  void Yes() { Part("ButtonYes")->DispatchEventWith("eventTouchEnd", false, nullptr); }
  std::string Text() const { return dynamic_cast<libvint::CTextField*>(Part("Text"))->GetText().c_str(); }
  std::vector<bool> Stars() const {
    std::vector<bool> selected;
    for (int i = 0; i < 5; ++i) selected.push_back(Part("RatingButton" + std::to_string(i))->IsSelected());
    return selected;
  }

  libvint::CLangLocalizer m_texts;
  CRatingServiceDouble m_service;
  std::shared_ptr<CTndCustomAppRatingView> m_view;
  std::mutex m_openedMutex;
  std::vector<std::string> m_opened;
};

// The service's answer decides the next scene: good and allowed invites to
// the platform's rating, poor with a questionnaire offers it, anything else
// closes.
TEST_F(CustomAppRatingViewTest, TheServicesAnswerPicksTheNextScene) {
  const struct {
    const char* answer;
    bool questionnaire;
    int32_t scene;  // -1: closed
  } cases[] = {
      {R"({"isGoodRating": true, "systemRatingAllowed": true})", true, 1},
      {R"({"isGoodRating": true, "systemRatingAllowed": true})", false, 1},
      {R"({"isGoodRating": true, "systemRatingAllowed": false})", true, -1},
      {R"({"isGoodRating": true})", true, -1},
      {R"({"isGoodRating": false, "systemRatingAllowed": true})", true, 2},
      {R"({"isGoodRating": false})", false, -1},
      {R"({"ratingValue": 2})", true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.questionnaire ? " with" : " without") + " a questionnaire");
    m_service.questionnaire = c.questionnaire ? "https://survey.example.test/q" : "";
    auto view = std::make_shared<CTndCustomAppRatingView>(&m_service);
    ASSERT_TRUE(view->Create(m_stage->FindObjectByNameShared("appCustomRatingView"), CTndVariant()));
    ASSERT_TRUE(view->Show(true));
    view->OnMessage(Part("RatingButton3"), 514, CTndVariant());
    view->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_RATING_SUBMITTED, ParseJson(c.answer));
    EXPECT_EQ(view->IsShown(), c.scene >= 0);
    if (c.scene >= 0) {
      EXPECT_EQ(view->GetScene(), c.scene);
      EXPECT_FALSE(Part("RatingValuesContainer")->IsVisible());
      EXPECT_TRUE(Part("ButtonYes")->IsEnabled());
    }
    if (view->IsShown()) view->Show(false);
  }
}

// Scene 0: no rating, no yes; the third then the first star leave one star;
// yes hands the rating to the service and waits for its answer.
TEST_F(CustomAppRatingViewTest, StarsAndTheRatingScene) {
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_TRUE(Part("")->IsVisible());
  EXPECT_FALSE(Part("ButtonYes")->IsEnabled());
  Yes();
  EXPECT_TRUE(m_service.calls.empty()) << "no rating chosen";
  EXPECT_EQ(Tap("RatingButton2"), 0);
  EXPECT_EQ(Stars(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(Tap("RatingButton0"), 0);
  EXPECT_EQ(m_view->GetRating(), 1);
  EXPECT_EQ(Stars(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(Text(), "How do you like " + std::string(CTndPathResolver::GetInstance()->GetApplicationName().c_str()) +
                        "? Pick your stars.");
  Yes();
  EXPECT_EQ(m_service.calls, (std::vector<std::string>{"rate 1"}));
  EXPECT_FALSE(Part("ButtonYes")->IsEnabled()) << "until the answer";
  EXPECT_EQ(PostedIds(1), (std::vector<uint32_t>{VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN}));
}

// Scene 1: yes asks for the platform's rating, no dismisses; scene 2: yes
// opens the questionnaire through the http/https opener, no tells the
// service nothing; a star tap there changes nothing. Each hide posts 110290.
TEST_F(CustomAppRatingViewTest, TheFollowUpScenes) {
  ASSERT_TRUE(m_view->Show(true));
  Tap("RatingButton4");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_RATING_SUBMITTED,
                    ParseJson(R"({"isGoodRating": true, "systemRatingAllowed": true})"));
  EXPECT_EQ(Tap("RatingButton1"), 0);
  EXPECT_EQ(m_view->GetRating(), 5) << "a star tap in scene 1 changes nothing";
  Yes();
  EXPECT_FALSE(m_view->IsShown());
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(m_view->GetScene(), 0) << "every show starts again";
  Tap("RatingButton1");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_RATING_SUBMITTED, ParseJson(R"({"isGoodRating": false})"));
  EXPECT_EQ(m_view->GetScene(), 2);
  EXPECT_EQ(Text(), "Sorry to hear that. Will you tell us what to improve in a short questionnaire?");
  Yes();
  EXPECT_FALSE(m_view->IsShown());
  {
    const std::lock_guard<std::mutex> lock(m_openedMutex);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"https://survey.example.test/poker?from=client"}));
  }
  ASSERT_TRUE(m_view->Show(true));
  Tap("RatingButton0");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_RATING_SUBMITTED, ParseJson(R"({"isGoodRating": false})"));
  EXPECT_EQ(Tap("ButtonNo"), 0);
  ASSERT_TRUE(m_view->Show(true));
  EXPECT_EQ(Tap("ButtonNo"), 0);
  EXPECT_EQ(m_service.calls, (std::vector<std::string>{"system", "dismiss"}))
      << "no dismissal from scene 2, one from scene 0";
  EXPECT_EQ(PostedIds(8),
            (std::vector<uint32_t>{VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN, VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN,
                                   VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN, VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN,
                                   VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN, VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN,
                                   VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN, VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN}));

  // A questionnaire address of another scheme is refused by the opener.
  m_service.questionnaire = "file:///etc/passwd";
  ASSERT_TRUE(m_view->Show(true));
  Tap("RatingButton0");
  m_view->OnMessage(nullptr, VRM_TNDPOKERLIB_APP_RATING_SUBMITTED, ParseJson(R"({"isGoodRating": false})"));
  Yes();
  const std::lock_guard<std::mutex> lock(m_openedMutex);
  EXPECT_EQ(m_opened.size(), 1u);
}

}  // namespace
}  // namespace tndpokerlib
