#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/variant.h"
#include "libvint/media/assets_manager.h"
#include "libvint/media/sound.h"
#include "libvint/media/sounds_manager_base.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/core/native_engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using libvint::CAssetsManager;
using libvint::CBoss;

constexpr uint32_t kSoundEndedMessage = 50001;
constexpr int kPictureCount = 24;

// A picture large enough that decoding it takes a while.
std::string WritePicture(const CTempDir& folder) {
  platform::gpu::SRgbaImage image;
  image.width = 256;
  image.height = 256;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
  for (size_t index = 0; index < image.pixels.size(); ++index) {
    image.pixels[index] = static_cast<uint8_t>(index * 31 + index / 1024);
  }
  const std::string path = folder.Path() + "/noise.png";
  EXPECT_TRUE(platform::gpu::WritePngFile(path, image));
  return path;
}

// A short sound whose completion posts to the window it was given and plays
// the sound again, as a view that chains its sounds does.
class CChainedSound : public std::enable_shared_from_this<CChainedSound> {
 public:
  CChainedSound(libvint::CSoundsManagerBase* sounds, libvint::IWindow* window, std::shared_ptr<libvint::CSound> sound)
      : m_sounds(sounds), m_window(window), m_sound(std::move(sound)) {}

  void Play() {
    std::weak_ptr<CChainedSound> self = weak_from_this();
    m_sounds->PlaySound(m_sound, false, 1.0f, -1, [self](int64_t) {
      if (std::shared_ptr<CChainedSound> chained = self.lock()) {
        chained->m_window->PostMessage(nullptr, kSoundEndedMessage, CTndVariant());
        chained->Play();
      }
    });
  }

 private:
  libvint::CSoundsManagerBase* m_sounds;
  libvint::IWindow* m_window;
  std::shared_ptr<libvint::CSound> m_sound;
};

class CBossShutdownTest : public nativetest::CNativeEngineTest {};

// The engine is shut down while a request decodes pictures on the first
// window's driver and sound completions post to that window; neither may
// reach the window or its driver once they are gone (the sanitizer sees it).
TEST_F(CBossShutdownTest, LoadsAndSoundsInFlightNeverReachADestroyedWindow) {
  const CTempDir folder;
  const std::string picture = WritePicture(folder);
  libvint::CWindowsManager* manager = StartEngine();
  ASSERT_NE(manager, nullptr);
  libvint::IWindow* window = manager->GetMainWindow();
  ASSERT_NE(window, nullptr);
  auto* assets = dynamic_cast<CAssetsManager*>(m_boss->GetAssetsManager());
  auto* sounds = dynamic_cast<libvint::CSoundsManagerBase*>(m_boss->GetSoundsManager());
  ASSERT_NE(assets, nullptr);
  ASSERT_NE(sounds, nullptr);

  int64_t request = 0;
  ASSERT_EQ(assets->BeginRequest(request), CAssetsManager::kRequestOpened);
  for (int index = 0; index < kPictureCount; ++index) {
    ASSERT_TRUE(assets->QueueTextureFromFile(request, picture.c_str(), ("noise" + std::to_string(index)).c_str(), "",
                                             false, false, true));
  }
  TTndString<char> error;
  const std::shared_ptr<libvint::CSound> tone =
      libvint::CSound::LoadFromFile((std::string(TND_TEST_DATA_DIR) + "/media/tone_mono_22050.ogg").c_str(), error);
  ASSERT_NE(tone, nullptr) << error.c_str();
  std::vector<std::shared_ptr<CChainedSound>> chains;
  for (int index = 0; index < 4; ++index) {
    chains.push_back(std::make_shared<CChainedSound>(sounds, window, tone));
    chains.back()->Play();
  }
  ASSERT_TRUE(assets->StartLoading());
  // The first picture in means the decode thread is busy with the others.
  ASSERT_TRUE(PassUntil([&] { return assets->GetTexture("noise0") != nullptr; }));

  EXPECT_TRUE(CBoss::Shutdown());
  EXPECT_EQ(CBoss::FindInstance(), nullptr);
}

TEST_F(CBossShutdownTest, AStoppedAssetsManagerOpensNoRequestAndStillEmpties) {
  StartEngine();
  auto* assets = dynamic_cast<CAssetsManager*>(m_boss->GetAssetsManager());
  ASSERT_NE(assets, nullptr);
  int64_t request = 0;
  ASSERT_EQ(assets->BeginRequest(request), CAssetsManager::kRequestOpened);
  ASSERT_TRUE(assets->QueueTextureFromFile(request, "app:/missing.png", "missing", "", false, false, false));
  ASSERT_TRUE(assets->StartLoading());
  assets->Stop();
  EXPECT_FALSE(assets->IsLoading()) << "a request cut short is not left loading";
  EXPECT_EQ(assets->BeginRequest(request), CAssetsManager::kRequestNotInitialized);
  assets->RemoveAll();
  EXPECT_NE(assets->GetTexture(CAssetsManager::kDummyTextureId), nullptr);
}

}  // namespace
