#include "libvint/media/assets_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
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
#include "libvint/media/bitmap_loaders.h"
#include "libvint/media/font_face.h"
#include "libvint/media/sound.h"
#include "libvint/media/sub_texture.h"
#include "libvint/media/texture_atlas.h"
#include "libvint/render/driver_texture.h"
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
  explicit CReadGate(const CTempDir& folder, const std::string& name = "gate.png") : m_path(folder.Path() + name) {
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

// Noise, which neither PNG nor JPEG compresses: a picture of these sides
// makes a file far larger than the read thread decodes itself.
std::vector<uint8_t> NoisePixels(int32_t width, int32_t height, int channels) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
  uint32_t noise = 2463534242u;
  for (uint8_t& byte : pixels) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    byte = static_cast<uint8_t>(noise >> 24);
  }
  return pixels;
}

std::string WriteNoisePng(const CTempDir& folder, const std::string& name, int32_t width, int32_t height) {
  const std::vector<uint8_t> pixels = NoisePixels(width, height, 4);
  const std::string path = folder.Path() + name;
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
  return path;
}

std::string WriteNoiseJpeg(const CTempDir& folder, const std::string& name, int32_t side) {
  const std::vector<uint8_t> pixels = NoisePixels(side, side, 3);
  const std::string path = folder.Path() + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(side);
  cinfo.image_height = static_cast<JDIMENSION>(side);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(&pixels[static_cast<size_t>(cinfo.next_scanline) * side * 3]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
  return path;
}

// What the engine's decoders make of a file on their own: the pixels a
// texture loaded from it must hold.
std::vector<uint8_t> DecodedAlone(const std::string& path) {
  libvint::CBitmapLoaders loaders;
  loaders.RegisterBuiltInLoaders();
  const std::vector<uint8_t> bytes = mediatest::ReadFile(path);
  libvint::CBitmap bitmap;
  TTndString<char> error;
  EXPECT_TRUE(loaders.Load(bytes.data(), bytes.size(), bitmap, error)) << path << ": " << error.c_str();
  const uint8_t* pixels = bitmap.GetPixels();
  return pixels == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(pixels, pixels + bitmap.GetByteSize());
}

std::vector<uint8_t> TexturePixels(const std::shared_ptr<ITexture>& texture) {
  auto* base = texture == nullptr ? nullptr : dynamic_cast<libvint::CDriverTexture*>(texture->GetBaseTexture());
  return base == nullptr ? std::vector<uint8_t>() : base->GetDeviceTexture()->ReadBack().pixels;
}

// Waits until a loader thread opens the gate's pipe, which lets it read the
// pipe as an empty file: the test knows the loader has got that far.
bool WaitForLoaderAt(CReadGate& gate) {
  const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
  while (std::chrono::steady_clock::now() < deadline) {
    const int writer = open(gate.Path().c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) {
      close(writer);
      return true;
    }
    if (errno != ENXIO) return false;
    std::this_thread::yield();
  }
  return false;
}

// Pictures small and large, of every format, one request each way round:
// each texture holds what the decoders make of its file alone, wherever it
// was decoded and whichever pictures came before it.
TEST_F(CAssetsManagerTest, EveryPictureHoldsWhatItsDecoderMakesOfItAlone) {
  CTempDir folder;
  const std::vector<std::string> files = {DataPath("rgba_5x3.png"),       WriteNoisePng(folder, "noise.png", 256, 192),
                                          DataPath("color_16x16.jpg"),    WriteNoiseJpeg(folder, "noise.jpg", 480),
                                          DataPath("palette8_16x16.bmp"), DataPath("dxt5_16x16.dds"),
                                          DataPath("gray_16x16.jpg")};
  ASSERT_GT(mediatest::ReadFile(files[1]).size(), 128u * 1024);
  ASSERT_GT(mediatest::ReadFile(files[3]).size(), 128u * 1024);
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "large first" : "small first");
    const int64_t request = Begin();
    for (size_t i = 0; i < files.size(); ++i) {
      const size_t index = reversed ? files.size() - 1 - i : i;
      ASSERT_TRUE(m_assets->QueueTextureFromFile(
          request, files[index].c_str(), ("picture" + std::to_string(index)).c_str(), "pictures", false, false, false));
    }
    ASSERT_TRUE(LoadAndWait(request, reversed ? 2 : 1));
    for (size_t index = 0; index < files.size(); ++index) {
      const std::vector<uint8_t> expected = DecodedAlone(files[index]);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(TexturePixels(m_assets->GetTexture(("picture" + std::to_string(index)).c_str())), expected)
          << files[index];
    }
    m_assets->RemoveGroupResourcesByName("pictures", true);
  }
}

// Records on which thread each texture is made, by its width.
class CThreadRecordingDriver : public libvint::CVideoDriverDirectX11 {
 public:
  std::shared_ptr<ITexture> CreateTextureFromRgba(std::vector<uint8_t> pixels, int32_t width, int32_t height,
                                                  bool smoothing, bool mipmaps, bool duplicate) override {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_threads[width] = std::this_thread::get_id();
    }
    return CVideoDriverDirectX11::CreateTextureFromRgba(std::move(pixels), width, height, smoothing, mipmaps,
                                                        duplicate);
  }
  std::thread::id ThreadOf(int32_t width) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_threads[width];
  }

 private:
  std::mutex m_mutex;
  std::map<int32_t, std::thread::id> m_threads;
};

// Small pictures are decoded on the thread that reads them; a large one and
// an atlas page with more to read after them on the other, and a request's
// last picture, large or not, where it was read. A manager of its own on a
// driver that records threads, posting to the engine's windows as the
// engine's does.
TEST_F(CAssetsManagerTest, SmallAndLastPicturesAreDecodedWhereTheyAreReadLargeOnesBesideTheReads) {
  CTempDir folder;
  CThreadRecordingDriver driver;
  ASSERT_TRUE(driver.Init(&m_driverWindow, nullptr));
  CAssetsManager assets;
  ASSERT_TRUE(assets.Initialize(&driver));
  const std::string large = WriteNoisePng(folder, "large.png", 300, 200);
  const std::string lone = WriteNoisePng(folder, "lone.png", 260, 200);
  const std::string tail = WriteNoisePng(folder, "tail.png", 7, 7);
  const auto load = [&](const std::vector<std::pair<EAssetKind, std::string>>& files, size_t messages) {
    int64_t request = 0;
    ASSERT_EQ(assets.BeginRequest(request), CAssetsManager::kRequestOpened);
    for (const auto& [kind, file] : files) {
      ASSERT_TRUE(assets.QueueAssetRecord(request, kind, Record(file, file)));
    }
    ASSERT_TRUE(assets.StartLoading());
    ExpectPosted(messages, libvint::VRM_LIBVINT_ASSETS_LOADED, request);
  };

  load({{EAssetKind::kTexture, DataPath("rgba_5x3.png")}, {EAssetKind::kTexture, DataPath("color_16x16.jpg")}}, 1);
  const std::thread::id reader = driver.ThreadOf(5);
  EXPECT_EQ(driver.ThreadOf(16), reader);
  EXPECT_NE(reader, std::thread::id());
  EXPECT_NE(reader, std::this_thread::get_id());

  load({{EAssetKind::kTexture, large}, {EAssetKind::kAtlas, DataPath("shapes.xml")}, {EAssetKind::kTexture, tail}}, 2);
  const auto atlas = assets.GetTextureAtlas(DataPath("shapes.xml").c_str());
  ASSERT_NE(atlas, nullptr);
  int32_t pageWidth = 0, pageHeight = 0;
  atlas->GetPage()->GetSize(pageWidth, pageHeight);
  const std::thread::id decoder = driver.ThreadOf(300);
  EXPECT_NE(decoder, std::thread::id());
  EXPECT_NE(decoder, reader);
  EXPECT_EQ(driver.ThreadOf(pageWidth), decoder);
  EXPECT_EQ(TexturePixels(assets.GetTexture(large.c_str())), DecodedAlone(large));
  EXPECT_NE(assets.GetTexture(tail.c_str()), nullptr);

  load({{EAssetKind::kTexture, lone}}, 3);
  EXPECT_EQ(driver.ThreadOf(260), reader);
  EXPECT_EQ(TexturePixels(assets.GetTexture(lone.c_str())), DecodedAlone(lone));
}

// Two ids of one request under one name: the one queued last is the one
// kept, though the large picture before it takes far longer to decode.
TEST_F(CAssetsManagerTest, AssetsArePublishedInTheirRequestsOrder) {
  CTempDir folder;
  const std::string large = WriteNoisePng(folder, "large.png", 512, 512);
  const int64_t request = Begin();
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, large.c_str(), "picture", "", false, false, false));
  ASSERT_TRUE(QueueTexture(request, "rgba_5x3.png", "picture"));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, large.c_str(), "other", "", false, false, false));
  ASSERT_TRUE(QueueTexture(request, "color_16x16.jpg", "other"));
  ASSERT_TRUE(LoadAndWait(request, 1));
  EXPECT_EQ(TexturePixels(m_assets->GetTexture("picture")), DecodedAlone(DataPath("rgba_5x3.png")));
  EXPECT_EQ(TexturePixels(m_assets->GetTexture("other")), DecodedAlone(DataPath("color_16x16.jpg")));
}

// A large picture read while the decode thread is held on an atlas's page,
// then cancelled, is dropped undecoded; what loaded before stays.
TEST_F(CAssetsManagerTest, ACancelBetweenReadAndDecodeDropsTheReadPicture) {
  CLogLines log;
  m_boss->SetExternalLog(&log);
  CTempDir folder;
  CReadGate page(folder, "page.png");
  CReadGate last(folder, "last.png");
  const std::string atlas =
      folder.WriteFile("held.xml",
                       "<TextureAtlas imagePath=\"page.png\"><SubTexture name=\"dot\" x=\"0\" y=\"0\" width=\"1\" "
                       "height=\"1\"/></TextureAtlas>");
  const std::string large = WriteNoisePng(folder, "large.png", 256, 256);
  const int64_t request = Begin();
  ASSERT_TRUE(QueueTexture(request, "rgba_5x3.png", "before"));
  ASSERT_TRUE(m_assets->QueueAssetRecord(request, EAssetKind::kAtlas, Record("held", atlas)));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, large.c_str(), "large", "", false, false, false));
  ASSERT_TRUE(m_assets->QueueTextureFromFile(request, last.Path().c_str(), "last", "", false, false, false));
  ASSERT_TRUE(m_assets->StartLoading());
  // At the last file the read thread has read the large picture, which waits
  // behind the atlas whose page holds the decode thread.
  ASSERT_TRUE(WaitForLoaderAt(last));
  EXPECT_NE(m_assets->GetTexture("before"), nullptr);
  EXPECT_TRUE(m_assets->CancelLoading());
  page.Open();
  ExpectPosted(1, libvint::VRM_LIBVINT_ASSETS_CANCELED, request);
  m_boss->SetExternalLog(nullptr);
  EXPECT_NE(m_assets->GetTexture("before"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("large"), nullptr);
  EXPECT_EQ(m_assets->GetTexture("last"), nullptr);
  EXPECT_EQ(m_assets->GetTextureAtlas("held"), nullptr);
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("'held'"), line.find('\'')) << "only the atlas, whose page was empty, may fail: " << line;
  }
  ASSERT_TRUE(FramesUntil([&] { return !m_events.empty(); }));
  EXPECT_EQ(m_events, std::vector<std::string>{"canceled " + std::to_string(request)});
}

// Pictures that fail to decode, small (on the read thread) and large (on the
// decode thread), are logged once each and skipped; the request still loads.
TEST_F(CAssetsManagerTest, PicturesThatFailToDecodeAreLoggedAndSkippedOnEitherThread) {
  CTempDir folder;
  std::vector<uint8_t> largePng = mediatest::ReadFile(WriteNoisePng(folder, "source.png", 256, 256));
  std::vector<uint8_t> largeJpeg = mediatest::ReadFile(WriteNoiseJpeg(folder, "source.jpg", 480));
  std::vector<uint8_t> smallPng = mediatest::ReadData("rgba_5x3.png");
  // Damaged past their headers: the decoders fail midway.
  for (std::vector<uint8_t>* bytes : {&largePng, &smallPng}) {
    for (size_t i = bytes->size() / 2; i < bytes->size() / 2 + 16; ++i) (*bytes)[i] ^= 0x5a;
  }
  largeJpeg.resize(largeJpeg.size() / 2);
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    return folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  };
  const std::vector<std::pair<std::string, std::string>> broken = {{"small", write("small.png", smallPng)},
                                                                   {"large", write("large.png", largePng)},
                                                                   {"photo", write("photo.jpg", largeJpeg)}};
  CLogLines log;
  m_boss->SetExternalLog(&log);
  const int64_t request = Begin();
  for (const auto& [id, path] : broken) {
    ASSERT_TRUE(m_assets->QueueTextureFromFile(request, path.c_str(), id.c_str(), "", false, false, false));
    ASSERT_TRUE(QueueTexture(request, "color_16x16.jpg", "after-" + id));
  }
  ASSERT_TRUE(LoadAndWait(request, 1));
  m_boss->SetExternalLog(nullptr);
  const auto lines = log.Lines();
  EXPECT_EQ(lines.size(), broken.size());
  for (const auto& [id, path] : broken) {
    SCOPED_TRACE(id);
    EXPECT_EQ(m_assets->GetTexture(id.c_str()), nullptr);
    EXPECT_NE(m_assets->GetTexture(("after-" + id).c_str()), nullptr);
    size_t mentions = 0;
    for (const std::string& line : lines) mentions += line.find("'" + id + "'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(mentions, 1u);
  }
  ASSERT_TRUE(FramesUntil([&] { return !m_events.empty(); }));
  EXPECT_EQ(m_events, std::vector<std::string>{"complete " + std::to_string(request)});
}

// Two windows' threads load requests as fast as the manager takes them,
// small and large pictures in turn: each request ends once, posted to both
// windows in the order the requests ran, and its picture is whole.
TEST_F(CAssetsManagerTest, ManyRequestsFromTwoWindowsEachEndOnceInTheirOrder) {
  CTempDir folder;
  const std::string large = WriteNoisePng(folder, "large.png", 200, 200);
  const std::vector<uint8_t> largePixels = DecodedAlone(large);
  const std::vector<uint8_t> smallPixels = DecodedAlone(DataPath("rgba_5x3.png"));
  constexpr int kRequestsEach = 24;
  std::mutex startedMutex;
  std::vector<int64_t> started;
  const auto load = [&](int window) {
    const auto deadline = std::chrono::steady_clock::now() + libvint_test::kGuard;
    for (int index = 0; index < kRequestsEach; ++index) {
      int64_t request = 0;
      while (m_assets->BeginRequest(request) != CAssetsManager::kRequestOpened) {
        if (std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::yield();
      }
      const std::string id = "w" + std::to_string(window) + "-" + std::to_string(index);
      const std::string file = index % 2 == 0 ? DataPath("rgba_5x3.png") : large;
      m_assets->QueueTextureFromFile(request, file.c_str(), id.c_str(), "many", false, false, false);
      {
        // Recorded before the start, so that the order is the one the requests ran in.
        const std::lock_guard<std::mutex> lock(startedMutex);
        started.push_back(request);
      }
      m_assets->StartLoading();
    }
  };
  std::thread first(load, 0);
  std::thread second(load, 1);
  first.join();
  second.join();
  ASSERT_EQ(started.size(), 2u * kRequestsEach);
  for (size_t window = 0; window < 2; ++window) {
    const auto messages = Window(window).WaitFor(started.size());
    ASSERT_EQ(messages.size(), started.size()) << "window " << window;
    for (size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].id, libvint::VRM_LIBVINT_ASSETS_LOADED);
      EXPECT_EQ(messages[i].data.ToInt64(), started[i]) << "window " << window << ", message " << i;
    }
  }
  EXPECT_FALSE(m_assets->IsLoading());
  for (int window = 0; window < 2; ++window) {
    for (int index = 0; index < kRequestsEach; ++index) {
      const std::string id = "w" + std::to_string(window) + "-" + std::to_string(index);
      EXPECT_EQ(TexturePixels(m_assets->GetTexture(id.c_str())), index % 2 == 0 ? smallPixels : largePixels) << id;
    }
  }
  ASSERT_TRUE(FramesUntil([&] { return m_events.size() >= started.size(); }));
  std::vector<std::string> expected;
  for (const int64_t request : started) expected.push_back("complete " + std::to_string(request));
  EXPECT_EQ(m_events, expected);
}

}  // namespace
