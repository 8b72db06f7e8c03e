#include "tndpokerlib/table/seats/poker_table_player_emotion_widget.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string>

#include "libvint/animation/animation_creators.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/display/image.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_http_server.h"
#include "tests/tndpokerlib/media/media_http_support.h"
#include "tests/tndpokerlib/table/actions/table_chat_fixture.h"
#include "tndpokerlib/media/cached_files_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using tndpokerlib::CTndPokerTablePlayerEmotionWidget;

// The real cached-files service, telling the test when a completion has
// run to its end.
class CCompletionsCounted : public tndpokerlib::ITndPokerLibService, public tndpokerlib::ITndCachedFilesService {
 public:
  explicit CCompletionsCounted(std::shared_ptr<tndpokerlib::CTndCachedFilesService> files)
      : m_files(std::move(files)) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool RequestFile(const tndpokerlib::STndRequestedCachedFile& request, TCompletion completion) override {
    return m_files->RequestFile(request, [this, completion](const tndpokerlib::STndRequestedCachedFileDataResponse& r) {
      completion(r);
      const std::lock_guard lock(m_mutex);
      ++m_done;
      m_changed.notify_all();
    });
  }
  bool WaitFor(int count) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_done >= count; });
  }

 private:
  std::shared_ptr<tndpokerlib::CTndCachedFilesService> m_files;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_done = 0;
};

// The chat content as served from the web cache: the animation is a name
// that the cached-files service resolves against its base URL.
class CWebCacheChat : public tndpokerlib::CTndPokerTableChatService {
 public:
  using CTndPokerTableChatService::CTndPokerTableChatService;
  bool GetAsset(int32_t assetId, tndpokerlib::STableChatAsset& out) override {
    if (!CTndPokerTableChatService::GetAsset(assetId, out)) return false;
    if (out.type == 3) out.path = "wave.kpaf";
    return true;
  }
};

// A seat's emotions container: the items container with the animation and
// the picture, over a background, paths as the asset set's configuration
// gives them.
constexpr const char* kContainer =
    "{type: \"image\", name: \"tablePlayerPos1EmotionsContainer\", texture: \"chat/smile\", layout_width: 120, "
    "layout_height: 80, tag: {configDefId: \"defEmotion\"}, children: [{type: \"framelayout\", layout_width: 80, "
    "layout_height: 80, children: [{type: \"image\", layout_width: 64, layout_height: 64}, {type: "
    "\"packedanimation\", layout_width: 64, layout_height: 64}]}]}";
constexpr const char* kDefinitions =
    "{defEmotion: {childrenPatterns: [{containerItems: \"0\"}, {containerItems: \"0\", emotionItemImage: \"0/0\", "
    "emotionItemAnimation: \"0/1\"}]}}";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CEmotionWidgetTest : public chattest::CTableChatTest {
 protected:
  void SetUp() override {
    chattest::CTableChatTest::SetUp();
    if (HasFatalFailure()) return;
    libvint::RegisterAnimationCreators(Creator());
    m_emotions = Place<libvint::CDisplayObject>(kContainer, 100, 100, 120, 80);
  }
  std::shared_ptr<CTndPokerTablePlayerEmotionWidget> Make() {
    auto widget = std::make_shared<CTndPokerTablePlayerEmotionWidget>();
    EXPECT_TRUE(widget->Create(m_emotions, seatstest::Def(kDefinitions)));
    return widget;
  }
  void StartDownloads() {
    ASSERT_TRUE(m_server.IsRunning());
    CTndVariant section;
    section.SetKey("folder", m_cache.Path());
    section.SetKey("baseUrl", m_server.Url("/etag-file/").c_str());
    CTndVariant configuration;
    configuration.SetKey(tndpokerlib::CTndCachedFilesService::kConfigSection, section);
    auto files = std::make_shared<tndpokerlib::CTndCachedFilesService>();
    ASSERT_TRUE(files->Init(configuration));
    m_files = std::make_shared<CCompletionsCounted>(files);
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kTndCachedFilesServiceGuid, m_files));
    mediatest::SetEtagFile(m_server, "wave.kpaf", "1", 30, ReadAll(AssetFile("chat/wave.kpaf")), "go");
    m_chat = std::make_shared<CWebCacheChat>(tndpokerlib::TndDefaultClientServicesContext(
        [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&m_chatStore); }));
    ASSERT_TRUE(m_chat->Init(tndpokerlib::testing::ParseJson(
        R"({"pokerTableChatService": {"defFilename": "app:/assets/chat/tablechat", "binaryDefFileExtension": "rdf.bin",
            "defaultPackedAnimationsPath": "app:/assets/chat"}})")));
    ASSERT_TRUE(m_chat->Start());
    ASSERT_TRUE(m_container->RegisterService(tndpokerlib::kPokerTableChatServiceGuid, m_chat));
  }
  bool Visible() { return m_emotions->IsVisible(); }

  std::shared_ptr<libvint::CDisplayObject> m_emotions;
  CTempDir m_cache;
  CTestHttpServer m_server;
  std::shared_ptr<CCompletionsCounted> m_files;
};

TEST_F(CEmotionWidgetTest, PicturesAndAnimationsFromMemoryShowForTheirTimeAndHideByTimerClickOrChatOff) {
  StartChat();
  auto widget = Make();
  EXPECT_FALSE(widget->PlayEmotion(99, 3)) << "not in the catalogue";
  EXPECT_FALSE(widget->PlayEmotion(4, 0)) << "no show time";
  ASSERT_TRUE(widget->PlayEmotion(4, 3));
  EXPECT_TRUE(widget->IsShown());
  EXPECT_TRUE(Visible());
  EXPECT_EQ(m_emotions->GetTimerInterval(), 3000);
  ASSERT_NE(widget->GetImage(), nullptr);
  EXPECT_TRUE(widget->GetImage()->IsVisible());
  EXPECT_EQ(widget->GetImage()->GetTextureName(), "chat/alert");
  EXPECT_EQ(widget->OnMessage(m_emotions.get(), 275, CTndVariant()), 0) << "the show time is over";
  EXPECT_FALSE(widget->IsShown());
  EXPECT_FALSE(Visible());

  ASSERT_TRUE(widget->PlayEmotion(4, 3));
  ASSERT_TRUE(widget->PlayEmotion(5, 2)) << "the packed animation from the assets' memory";
  EXPECT_FALSE(widget->GetImage()->IsVisible()) << "the picture of the emote replaced";
  libvint::CPackedFrameAnimation* animation = widget->GetAnimation();
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->IsLoaded());
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_EQ(animation->GetRepeatCount(), 2);
  EXPECT_EQ(widget->OnMessage(animation, 4096, CTndVariant()), 0);
  EXPECT_FALSE(widget->IsShown()) << "the animation ended and is not kept";
  EXPECT_FALSE(animation->IsLoaded());

  ASSERT_TRUE(widget->PlayEmotion(4, std::numeric_limits<int32_t>::max()));
  EXPECT_EQ(widget->GetShowTimeMs(), CTndPokerTablePlayerEmotionWidget::kMaxShowTimeSeconds * 1000)
      << "clamped instead of overflowing";
  EXPECT_EQ(widget->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, CTndVariant(true)),
            -1);
  EXPECT_TRUE(widget->IsShown());
  widget->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED, CTndVariant(false));
  EXPECT_FALSE(widget->IsShown()) << "table chat switched off";
  ASSERT_TRUE(widget->PlayEmotion(3, 5));
  EXPECT_EQ(widget->OnMessage(m_emotions.get(), 514, CTndVariant()), 0);
  EXPECT_FALSE(Visible()) << "clicked away";
  EXPECT_EQ(widget->OnMessage(m_emotions.get(), 514, CTndVariant()), -1) << "hidden: not consumed";
}

TEST_F(CEmotionWidgetTest, MirroredSeatsAndTheResumeAfterAnOrientationSwitch) {
  StartChat();
  auto widget = Make();
  widget->SetMirrored(true);
  libvint::CDisplayObject* items = widget->GetItemsContainer();
  ASSERT_NE(items, nullptr);
  EXPECT_FLOAT_EQ(items->GetAnchor().x, 1.0f);
  EXPECT_EQ(items->GetX(), 120) << "at the background's right edge";
  EXPECT_TRUE(dynamic_cast<libvint::CImage*>(m_emotions.get())->IsFlipTextureU());
  widget->SetMirrored(false);
  EXPECT_EQ(items->GetX(), 0);

  ASSERT_TRUE(widget->PlayEmotion(5, 4));
  widget->SetOrientation(2);
  EXPECT_FALSE(Visible()) << "hidden while the orientation changes";
  EXPECT_TRUE(widget->IsShown());
  widget->Resize(2, m_stage.get());
  EXPECT_TRUE(Visible()) << "back on the stage";
  EXPECT_TRUE(widget->GetAnimation()->IsPlaying());
  EXPECT_GT(m_emotions->GetTimerInterval(), 0);
  EXPECT_LE(m_emotions->GetTimerInterval(), 4000) << "the rest of the show time";
}

class CEmotionFileTest : public CEmotionWidgetTest {
 protected:
  CEmotionFileTest() { m_waveInMemory = false; }
};

TEST_F(CEmotionFileTest, AnAnimationNotInMemoryLoadsFromItsFile) {
  StartChat();
  auto widget = Make();
  ASSERT_TRUE(widget->PlayEmotion(5, 3));
  EXPECT_FALSE(widget->IsPending());
  EXPECT_TRUE(widget->GetAnimation()->IsLoaded()) << "app:/assets/chat/wave.kpaf";
  EXPECT_TRUE(Visible());
}

TEST_F(CEmotionFileTest, DownloadedAnimationsShowOnArrivalAndLateArrivalsDoNothing) {
  StartDownloads();
  auto widget = Make();
  ASSERT_TRUE(widget->PlayEmotion(5, 3));
  EXPECT_TRUE(widget->IsShown());
  EXPECT_TRUE(widget->IsPending());
  EXPECT_FALSE(Visible()) << "nothing to show before the file is here";
  m_stage->Unlock();
  mediatest::Mark(m_server, "go");
  ASSERT_TRUE(m_files->WaitFor(1));
  m_stage->Lock();
  EXPECT_FALSE(widget->IsPending());
  EXPECT_TRUE(widget->GetAnimation()->IsLoaded());
  EXPECT_TRUE(Visible());
  EXPECT_EQ(m_emotions->GetTimerInterval(), 3000) << "the full show time from the arrival";
}

TEST_F(CEmotionFileTest, ADownloadCompletingAfterTheWidgetWasHiddenOrDestroyedDoesNothing) {
  StartDownloads();
  mediatest::SetEtagFile(m_server, "wave.kpaf", "2", 0, ReadAll(AssetFile("chat/wave.kpaf")), "hidden");
  auto hidden = Make();
  ASSERT_TRUE(hidden->PlayEmotion(5, 3));
  ASSERT_TRUE(hidden->Show(false));
  m_stage->Unlock();
  mediatest::Mark(m_server, "hidden");
  ASSERT_TRUE(m_files->WaitFor(1));
  m_stage->Lock();
  EXPECT_FALSE(hidden->GetAnimation()->IsLoaded());
  EXPECT_FALSE(Visible());

  mediatest::SetEtagFile(m_server, "wave.kpaf", "3", 0, ReadAll(AssetFile("chat/wave.kpaf")), "gone");
  auto gone = Make();
  ASSERT_TRUE(gone->PlayEmotion(5, 3));
  gone.reset();
  hidden.reset();
  m_stage->Unlock();
  mediatest::Mark(m_server, "gone");
  ASSERT_TRUE(m_files->WaitFor(2)) << "the table closed: the completion finds no widget";
  m_stage->Lock();
  EXPECT_FALSE(Visible());
}

// The table closed while an emote downloads: the window destroys the stage
// while the widget lives on, and the file's arrival leaves it alone.
TEST_F(CEmotionFileTest, ADownloadCompletingAfterTheStageIsDestroyedLeavesItAlone) {
  StartDownloads();
  auto table = std::make_shared<libvint::CStage>(Window(0).Get());
  table->SetSize(800, 600);
  const std::shared_ptr<libvint::CDisplayObject> emotions = Creator().CreateFromDefinition(seatstest::Def(kContainer));
  ASSERT_TRUE(emotions);
  table->AddChild(emotions);
  auto widget = std::make_shared<CTndPokerTablePlayerEmotionWidget>();
  ASSERT_TRUE(widget->Create(emotions, seatstest::Def(kDefinitions)));
  ASSERT_TRUE(widget->PlayEmotion(5, 3));
  ASSERT_TRUE(widget->IsPending());
  libvint::CPackedFrameAnimation* animation = widget->GetAnimation();
  ASSERT_NE(animation, nullptr);
  table.reset();
  mediatest::Mark(m_server, "go");
  ASSERT_TRUE(m_files->WaitFor(1));
  EXPECT_FALSE(animation->IsLoaded()) << "nothing loaded for a destroyed stage";
  EXPECT_FALSE(emotions->IsVisible());
  widget.reset();
}

}  // namespace
