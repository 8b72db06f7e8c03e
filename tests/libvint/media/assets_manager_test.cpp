#include "libvint/media/assets_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/memory_mapped_file.h"
#include "foundation/variant.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/sounds_manager.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/bitmap.h"
#include "libvint/media/font_face.h"
#include "libvint/media/sound.h"
#include "libvint/media/sub_texture.h"
#include "libvint/media/texture_atlas.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver_directx10.h"
#include "libvint/render/video_driver_directx11.h"
#include "tests/libvint/core/engine_fixture.h"
#include "tests/libvint/media/media_test_files.h"
#include "tests/support/temp_dir.h"

namespace {

using libvint::CAssetsManager;
using libvint::EAssetKind;
using libvint::ITexture;
using mediatest::DataPath;

TEST(CAssetsManagerStandaloneTest, TakesTheFirstDriverOnly) {
  CAssetsManager assets;
  libvint::CVideoDriverDirectX11 first;
  libvint::CVideoDriverDirectX10 second;
  EXPECT_FALSE(assets.Initialize(nullptr));
  EXPECT_EQ(assets.GetVideoDriver(), nullptr);
  int64_t request = 0;
  EXPECT_EQ(assets.BeginRequest(request), CAssetsManager::kRequestNotInitialized);
  EXPECT_TRUE(assets.Initialize(&first));
  EXPECT_FALSE(assets.Initialize(&second));
  EXPECT_FALSE(assets.Initialize(&first));
  EXPECT_EQ(assets.GetVideoDriver(), &first);
}

// Keeps every line the engine logs.
class CLogLines : public libvint::ILibVintaroExternalLog {
 public:
  void Log(const char* line) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// A record {"id", "file"} with optional extra keys.
CTndVariant Record(const std::string& id, const std::string& file, const std::string& group = "") {
  CTndVariant record;
  record.SetKey("id", id.c_str());
  record.SetKey("file", file.c_str());
  if (!group.empty()) record.SetKey("group", group.c_str());
  return record;
}

// A named pipe the read thread blocks on until the test opens its other end:
// it holds a request in the middle of loading for as long as a test needs.
class CReadGate {
 public:
  explicit CReadGate(const CTempDir& folder) : m_path(folder.Path() + "gate.png") {
    EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
  }
  ~CReadGate() { Open(); }
  const std::string& Path() const { return m_path; }
  // Lets a read finish with no bytes, whether the loader has opened the pipe,
  // is opening it, or has not reached it yet (a cancel may land first). The
  // write end is opened without blocking, an empty file takes the pipe's
  // name for later opens, and closing the write end ends the pipe's reads.
  void Open() {
    if (m_opened) return;
    m_opened = true;
    const int writer = open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    const std::string empty = m_path + ".empty";
    const int file = open(empty.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file >= 0) close(file);
    EXPECT_EQ(rename(empty.c_str(), m_path.c_str()), 0);
    if (writer >= 0) close(writer);
  }

 private:
  std::string m_path;
  bool m_opened = false;
};

// An engine with two running test windows and an assets manager on a real
// (initialised) Direct3D 11 driver; the test thread is the main thread and
// raises "next_frame" itself.
class CAssetsManagerTest : public enginetest::CEngineTest {
 protected:
  void SetUp() override {
    CEngineTest::SetUp();
    ASSERT_TRUE(m_driver.Init(&m_driverWindow, nullptr));
    m_boss = StartEngine(2);
    ASSERT_NE(m_boss, nullptr);
    m_assets = libvint::TndFindAssetsManager();
    ASSERT_NE(m_assets, nullptr);
    m_onComplete = libvint::CEventListener::Create(CAssetsManager::kEventComplete, [this](libvint::IEvent* e) {
      m_events.push_back("complete " + std::to_string(*static_cast<int64_t*>(e->GetData())));
    });
    m_onCanceled = libvint::CEventListener::Create(CAssetsManager::kEventCanceled, [this](libvint::IEvent* e) {
      m_events.push_back("canceled " + std::to_string(*static_cast<int64_t*>(e->GetData())));
    });
    m_assets->AddEventListener(m_onComplete);
    m_assets->AddEventListener(m_onCanceled);
  }

  // Opens a request; its id.
  int64_t Begin() {
    int64_t request = 0;
    EXPECT_EQ(m_assets->BeginRequest(request), CAssetsManager::kRequestOpened);
    return request;
  }
  bool QueueTexture(int64_t request, const std::string& file, const std::string& id, const std::string& group = "") {
    return m_assets->QueueTextureFromFile(request, DataPath(file).c_str(), id.c_str(), group.c_str(), false, false,
                                          false);
  }
  // Waits until both windows have `count` messages, then checks the last one.
  void ExpectPosted(size_t count, uint32_t id, int64_t request) {
    for (size_t window = 0; window < 2; ++window) {
      const auto messages = Window(window).WaitFor(count);
      ASSERT_EQ(messages.size(), count) << "window " << window;
      EXPECT_EQ(messages.back().id, id);
      EXPECT_EQ(messages.back().data.GetType(), CTndVariant::TYPE_INT64);
      EXPECT_EQ(messages.back().data.ToInt64(), request);
    }
  }
  // Raises "next_frame" until the condition holds; false after the guard time.
  bool FramesUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
      std::this_thread::yield();
    }
    return true;
  }
  bool LoadAndWait(int64_t request, size_t messageCount) {
    if (!m_assets->StartLoading()) return false;
    ExpectPosted(messageCount, libvint::VRM_LIBVINT_ASSETS_LOADED, request);
    return !m_assets->IsLoading();
  }

  libvint_test::CTestWindow m_driverWindow{nullptr};
  libvint::CBoss* m_boss = nullptr;
  CAssetsManager* m_assets = nullptr;
  std::shared_ptr<libvint::CEventListener> m_onComplete;
  std::shared_ptr<libvint::CEventListener> m_onCanceled;
  std::vector<std::string> m_events;
};

TEST_F(CAssetsManagerTest, ARequestLoadsPostsToEveryWindowAndRaisesCompleteOnTheNextFrame) {
  const int64_t request = Begin();
  EXPECT_GT(request, 0);
  EXPECT_TRUE(QueueTexture(request, "rgba_5x3.png", "logo"));
  EXPECT_TRUE(QueueTexture(request, "color_16x16.jpg", "photo"));
  EXPECT_FALSE(QueueTexture(request + 1, "rgba_5x3.png", "other")) << "not the open request";
  EXPECT_FALSE(QueueTexture(request, "rgba_5x3.png", "")) << "no id";
  EXPECT_EQ(m_assets->GetTexture("logo"), nullptr) << "nothing loads before the start";

  ASSERT_TRUE(LoadAndWait(request, 1));
  const std::shared_ptr<ITexture> logo = m_assets->GetTexture("logo");
  ASSERT_NE(logo, nullptr);
  int32_t width = 0, height = 0;
  logo->GetSize(width, height);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(logo->GetPixelFormat(), 5u);
  EXPECT_NE(m_assets->GetTexture("photo"), nullptr);
  std::shared_ptr<ITexture> out;
  EXPECT_TRUE(m_assets->GetTexture(out, "photo"));
  EXPECT_EQ(out, m_assets->GetTexture("photo"));
  EXPECT_FALSE(m_assets->GetTexture(out, ""));

  EXPECT_TRUE(m_events.empty()) << "events come on the main thread's next frame";
  ASSERT_TRUE(FramesUntil([&] { return !m_events.empty(); }));
  EXPECT_EQ(m_events, std::vector<std::string>{"complete " + std::to_string(request)});
}

TEST_F(CAssetsManagerTest, OnlyOneRequestIsOpenOrLoadingAtATime) {
  CTempDir folder;
  CReadGate gate(folder);
  const int64_t request = Begin();
  int64_t second = 0;
  EXPECT_EQ(m_assets->BeginRequest(second), CAssetsManager::kRequestAlreadyOpen);
  EXPECT_FALSE(m_assets->CancelLoading()) << "open, not loading";
  EXPECT_TRUE(m_assets->EndRequest());
  EXPECT_FALSE(m_assets->EndRequest());
  EXPECT_FALSE(m_assets->StartLoading()) << "nothing open";

  const int64_t gated = Begin();
  EXPECT_GT(gated, request);
  ASSERT_TRUE(m_assets->QueueTextureFromFile(gated, gate.Path().c_str(), "gated", "", false, false, false));
  ASSERT_TRUE(m_assets->StartLoading());
  EXPECT_TRUE(m_assets->IsLoading());
  EXPECT_EQ(m_assets->BeginRequest(second), CAssetsManager::kRequestLoading);
  EXPECT_FALSE(m_assets->StartLoading());
  gate.Open();
  ExpectPosted(1, libvint::VRM_LIBVINT_ASSETS_LOADED, gated);
  EXPECT_EQ(m_assets->GetTexture("gated"), nullptr) << "an empty file is no image";
  EXPECT_EQ(m_assets->BeginRequest(second), CAssetsManager::kRequestOpened);
}

TEST_F(CAssetsManagerTest, CancellingKeepsWhatLoadedAndPostsCanceled) {
  CTempDir folder;
  CReadGate gate(folder);
  const int64_t request = Begin();
  ASSERT_TRUE(QueueTexture(request, "rgba_5x3.png", "before"));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, gate.Path().c_str(), "gated", "", false, false, false));
  ASSERT_TRUE(QueueTexture(request, "color_16x16.jpg", "after"));
  ASSERT_TRUE(m_assets->StartLoading());
  // Lookups run on another thread while the request is held at the gate.
  std::atomic<bool> seen{false};
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
      seen = m_assets->GetTexture("before") != nullptr && m_assets->IsLoading();
      m_assets->GetTexture("after");
      m_assets->HasGroupResources("none");
    }
  });
  reader.join();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(m_assets->CancelLoading());
  gate.Open();
  ExpectPosted(1, libvint::VRM_LIBVINT_ASSETS_CANCELED, request);
  EXPECT_NE(m_assets->GetTexture("before"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("after"), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !m_events.empty(); }));
  EXPECT_EQ(m_events, std::vector<std::string>{"canceled " + std::to_string(request)});
}

TEST_F(CAssetsManagerTest, AtlasPicturesAreTexturesByName) {
  const int64_t request = Begin();
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, EAssetKind::kAtlas, Record("shapes", DataPath("shapes.xml"))));
  ASSERT_TRUE(LoadAndWait(request, 1));
  const auto atlas = m_assets->GetTextureAtlas("shapes");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetTextures().size(), 3u);

  const std::shared_ptr<ITexture> green = m_assets->GetTexture("shapes/green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green, m_assets->GetTexture("shapes", "shapes/green"));
  EXPECT_EQ(green->GetBaseTexture(), atlas->GetPage().get());
  int32_t width = 0, height = 0;
  green->GetSize(width, height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 10);
  const auto* picture = dynamic_cast<libvint::CSubTexture*>(green.get());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetRegion().x, 0);
  EXPECT_EQ(m_assets->GetTexture("shapes/red")->GetBaseTexture(), atlas->GetPage().get());
  EXPECT_EQ(m_assets->GetTexture("shapes/none"), nullptr);

  EXPECT_TRUE(m_assets->ReleaseTexture("shapes"));
  EXPECT_EQ(m_assets->GetTexture("shapes/green"), nullptr);
  EXPECT_EQ(m_assets->GetTextureAtlas("shapes"), nullptr);
  EXPECT_TRUE(green->IsCreated()) << "a held picture keeps its page";
}

TEST_F(CAssetsManagerTest, TheDefaultAssetSetsAtlasLoads) {
  const std::string path = std::string(TND_TEST_DATA_DIR) + "/../../assets/media/ui.xml";
  const int64_t request = Begin();
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, EAssetKind::kAtlas, Record("ui", path)));
  ASSERT_TRUE(LoadAndWait(request, 1));
  ASSERT_NE(m_assets->GetTextureAtlas("ui"), nullptr);
  for (const char* name : {"ui/button", "ui/button-pressed", "ui/panel", "ui/circle", "ui/check", "ui/white"}) {
    EXPECT_NE(m_assets->GetTexture(name), nullptr) << name;
  }
}

TEST_F(CAssetsManagerTest, LoadsEveryKindFromAModulesAssetLists) {
  CTndVariant lists;
  CTndVariant textures, sounds, fonts, bitmaps, files;
  textures.PushBack(Record("card", DataPath("dxt5_16x16.dds"), "table"));
  textures.PushBack(Record("card-copy", DataPath("dxt5_16x16.dds"), "lobby"));
  CTndVariant own = Record("card-own", DataPath("dxt5_16x16.dds"), "lobby");
  own.SetKey("duplicate", true);
  textures.PushBack(own);
  sounds.PushBack(Record("chime", DataPath("tone_stereo_44100.ogg"), "table"));
  fonts.PushBack(Record("mono", DataPath("DejaVuSansMono.ttf")));
  bitmaps.PushBack(Record("mask", DataPath("palette4_5x3.bmp"), "table"));
  files.PushBack(Record("raw", DataPath("shapes.xml"), "table"));
  lists.SetKey("textures", textures);
  lists.SetKey("sounds", sounds);
  lists.SetKey("fonts", fonts);
  lists.SetKey("bitmaps", bitmaps);
  lists.SetKey("shared_memory_files", files);

  const int64_t request = Begin();
  CTndVariant bad;
  bad.SetKey("textures", CTndVariant());
  bad.GetOrAdd("textures")->PushBack(Record("", "x.png"));
  EXPECT_FALSE(m_assets->QueueAssetLists(request, bad));
  ASSERT_TRUE(m_assets->QueueAssetLists(request, lists));
  ASSERT_TRUE(LoadAndWait(request, 1));

  EXPECT_NE(m_assets->GetTexture("card"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("card-copy"), m_assets->GetTexture("card")) << "one file, one texture";
  ASSERT_NE(m_assets->GetTexture("card-own"), nullptr);
  EXPECT_NE(m_assets->GetTexture("card-own"), m_assets->GetTexture("card")) << "a duplicate is its own copy";
  ASSERT_NE(m_assets->GetSound("chime"), nullptr);
  EXPECT_EQ(m_assets->GetSound("chime")->GetFrameCount(), 8820u);
  const auto font = m_assets->GetFont("mono");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFamilyName(), "DejaVu Sans Mono");
  ASSERT_NE(m_assets->GetBitmap("mask"), nullptr);
  EXPECT_EQ(m_assets->GetBitmap("mask")->GetWidth(), 5);
  const auto file = m_assets->GetMemoryFile("raw");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), mediatest::ReadData("shapes.xml").size());
  EXPECT_EQ(m_assets->GetMemoryFile(DataPath("shapes.xml").c_str()), file) << "found by its file too";

  EXPECT_TRUE(m_assets->HasGroupResources("table"));
  m_assets->RemoveGroupResourcesByName("table", false);
  EXPECT_FALSE(m_assets->HasGroupResources("table"));
  for (const bool gone : {m_assets->GetTexture("card") == nullptr, m_assets->GetSound("chime") == nullptr,
                          m_assets->GetBitmap("mask") == nullptr, m_assets->GetMemoryFile("raw") == nullptr}) {
    EXPECT_TRUE(gone);
  }
  EXPECT_NE(m_assets->GetTexture("card-copy"), nullptr) << "another group keeps its alias";
  EXPECT_NE(m_assets->GetFont("mono"), nullptr);
  EXPECT_TRUE(m_assets->ReleaseMemoryFile("raw") == false);
}

TEST_F(CAssetsManagerTest, TheEnginesSoundManagerPlaysLoadedSoundsById) {
  libvint::ISoundsManager* sounds = m_boss->GetSoundsManager();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(sounds->IsReady()) << "the fallback manager is always ready";
  EXPECT_EQ(sounds->PlaySound("chime", false, 1.0f), -1) << "not loaded yet";
  const int64_t request = Begin();
  ASSERT_TRUE(
      m_assets->QueueAssetRecord(request, EAssetKind::kSound, Record("chime", DataPath("tone_stereo_44100.ogg"))));
  ASSERT_TRUE(LoadAndWait(request, 1));
  const int64_t handle = sounds->PlaySound("chime", true, 1.0f);
  EXPECT_GT(handle, 0);
  EXPECT_TRUE(sounds->HasSound(handle));
  EXPECT_TRUE(sounds->StopSound(handle));
}

TEST_F(CAssetsManagerTest, AGroupRemovedWhileLoadingGoesWhenTheRequestEnds) {
  CTempDir folder;
  CReadGate gate(folder);
  const int64_t first = Begin();
  ASSERT_TRUE(QueueTexture(first, "rgba_5x3.png", "old", "promo"));
  ASSERT_TRUE(LoadAndWait(first, 1));

  const int64_t second = Begin();
  ASSERT_TRUE(QueueTexture(second, "color_16x16.jpg", "new", "promo"));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(second, gate.Path().c_str(), "gated", "", false, false, false));
  ASSERT_TRUE(m_assets->StartLoading());
  m_assets->RemoveGroupResourcesByName("promo", false);
  EXPECT_NE(m_assets->GetTexture("old"), nullptr) << "queued while loading";
  m_assets->RemoveAll();
  EXPECT_NE(m_assets->GetTexture("old"), nullptr) << "RemoveAll waits for no request";
  gate.Open();
  ExpectPosted(2, libvint::VRM_LIBVINT_ASSETS_LOADED, second);
  EXPECT_EQ(m_assets->GetTexture("old"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("new"), nullptr);
  EXPECT_FALSE(m_assets->HasGroupResources("promo"));
}

TEST_F(CAssetsManagerTest, AReleasedTextureStillInUseWaitsForItsLastHolder) {
  const auto bytes = mediatest::ReadData("rgba_5x3.png");
  const int64_t request = Begin();
  ASSERT_TRUE(m_assets->QueueTextureFromMemory(request, bytes.data(), bytes.size(), "held", "", false, false, false));
  ASSERT_TRUE(m_assets->QueueTextureFromMemory(request, bytes.data(), bytes.size(), "free", "", false, false, false));
  ASSERT_TRUE(LoadAndWait(request, 1));

  std::weak_ptr<ITexture> freeTexture = m_assets->GetTexture("free");
  EXPECT_TRUE(m_assets->UnloadTexture("free", false));
  m_driver.ReleaseIdleResources();
  EXPECT_TRUE(freeTexture.expired()) << "unused: handed to the driver at once";

  std::shared_ptr<ITexture> held = m_assets->GetTexture("held");
  std::weak_ptr<ITexture> watch = held;
  EXPECT_TRUE(m_assets->ReleaseTexture("held"));
  EXPECT_FALSE(m_assets->ReleaseTexture("held"));
  EXPECT_EQ(m_assets->GetTexture("held"), nullptr);
  held.reset();
  EXPECT_FALSE(watch.expired()) << "the collector keeps it until the next frame";
  ASSERT_TRUE(FramesUntil([&] {
    m_driver.ReleaseIdleResources();
    return watch.expired();
  }));
}

TEST_F(CAssetsManagerTest, TexturesHandedToTheSharedDriverGoAFrameLater) {
  const auto bytes = mediatest::ReadData("rgba_5x3.png");
  const int64_t request = Begin();
  ASSERT_TRUE(m_assets->QueueTextureFromMemory(request, bytes.data(), bytes.size(), "held", "", false, false, false));
  ASSERT_TRUE(m_assets->QueueTextureFromMemory(request, bytes.data(), bytes.size(), "free", "", false, false, false));
  ASSERT_TRUE(LoadAndWait(request, 1));

  std::weak_ptr<ITexture> freeTexture = m_assets->GetTexture("free");
  EXPECT_TRUE(m_assets->UnloadTexture("free", false));
  EXPECT_FALSE(freeTexture.expired()) << "a window may still draw with it this frame";
  m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
  EXPECT_TRUE(freeTexture.expired());

  std::shared_ptr<ITexture> held = m_assets->GetTexture("held");
  std::weak_ptr<ITexture> watch = held;
  EXPECT_TRUE(m_assets->ReleaseTexture("held"));
  m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
  EXPECT_FALSE(watch.expired()) << "still held by the test";
  held.reset();
  for (int frame = 0; frame < 2; ++frame) m_boss->DispatchEventWith(libvint::CBoss::kEventNextFrame, false, nullptr);
  EXPECT_TRUE(watch.expired()) << "collected on one frame, freed on the next";
}

TEST_F(CAssetsManagerTest, TheDummyTextureSurvivesEveryRemoval) {
  const auto dummy = m_assets->GetTexture(CAssetsManager::kDummyTextureId);
  ASSERT_NE(dummy, nullptr);
  EXPECT_FALSE(m_assets->ReleaseTexture(CAssetsManager::kDummyTextureId, true));
  const int64_t request = Begin();
  ASSERT_TRUE(QueueTexture(request, "rgba_5x3.png", "logo"));
  ASSERT_TRUE(LoadAndWait(request, 1));
  m_assets->RemoveAll();
  EXPECT_EQ(m_assets->GetTexture("logo"), nullptr);
  EXPECT_EQ(m_assets->GetTexture(CAssetsManager::kDummyTextureId), dummy);
}

TEST_F(CAssetsManagerTest, BrokenFilesAreLoggedAndSkipped) {
  CLogLines log;
  m_boss->SetExternalLog(&log);
  CTempDir folder;
  const std::string truncated = folder.WriteFile("cut.png", std::string(16, '\x89'));
  const std::string escape = folder.WriteFile("escape.xml", "<TextureAtlas imagePath=\"../shapes.png\"/>");
  const int64_t request = Begin();
  ASSERT_TRUE(QueueTexture(request, "missing.png", "missing"));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, truncated.c_str(), "cut", "", false, false, false));
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, EAssetKind::kAtlas, Record("escape", escape)));
  ASSERT_TRUE(QueueTexture(request, "rgba_5x3.png", "fine"));
  ASSERT_TRUE(LoadAndWait(request, 1));
  m_boss->SetExternalLog(nullptr);
  EXPECT_NE(m_assets->GetTexture("fine"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("missing"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("cut"), nullptr);
  EXPECT_EQ(m_assets->GetTextureAtlas("escape"), nullptr);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("[CAssetsManager::", 0), 0u) << line;
}

}  // namespace
