#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/render/builtin_gpu_programs.h"
#include "libvint/render/video_driver_stub.h"
#include "platform/folders.h"
#include "platform/gpu/png_writer.h"
#include "tests/libvint/render/driver_test_support.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/controls/poker_control_programs.h"
#include "tndpokerlib/table/seats/seat_child_factories.h"
#include "tndpokerlib/table/tournament/mtt_table_player_container.h"
#include "tndpokerlib/table/tournament/tournament_table_views.h"

namespace tabletest {

// The frames the table window's render thread draws: counted, and the back
// buffer of one read when the test asks for it (read on the render thread
// once the frame is finished, as the client's screenshots are). Owned by a
// test; added to and removed from the window by it.
class CMttTableFrames {
 public:
  explicit CMttTableFrames(libvint::IWindow* window) : m_window(window) {
    m_listener = libvint::CEventListener::Create("eventRenderFrameFinished", [this](libvint::IEvent*) { OnFrame(); });
    m_window->AddEventListener(m_listener);
  }
  ~CMttTableFrames() { m_window->RemoveEventListener(m_listener); }
  CMttTableFrames(const CMttTableFrames&) = delete;
  CMttTableFrames& operator=(const CMttTableFrames&) = delete;

  int64_t Count() const { return m_frames.load(); }
  // Asks for the next finished frame's picture.
  void Want() {
    const std::lock_guard lock(m_mutex);
    m_taken = false;
    m_wanted = true;
  }
  bool Taken() {
    const std::lock_guard lock(m_mutex);
    return m_taken;
  }
  platform::gpu::SRgbaImage Picture() {
    const std::lock_guard lock(m_mutex);
    return m_picture;
  }

 private:
  void OnFrame() {
    ++m_frames;
    const std::lock_guard lock(m_mutex);
    if (!m_wanted) return;
    const auto* driver = dynamic_cast<const libvint::CVideoDriverStub*>(m_window->GetVideoDriver());
    if (driver == nullptr || driver->GetDevice() == nullptr) return;
    m_picture = driver->GetDevice()->GetFinishedFrame().ReadBack();
    m_wanted = false;
    m_taken = true;
  }

  libvint::IWindow* m_window;
  std::shared_ptr<libvint::CEventListener> m_listener;
  std::atomic<int64_t> m_frames{0};
  std::mutex m_mutex;
  bool m_wanted = false;
  bool m_taken = false;
  platform::gpu::SRgbaImage m_picture;
};

// The engine's and the poker controls' programs, which the window's driver
// prepares when it starts: registered once, before the first engine starts.
inline void RegisterTablePrograms() {
  static const bool registered = [] {
    libvint::TndRegisterBuiltInGPUPrograms();
    tndpokerlib::TndRegisterPokerControlPrograms();
    return true;
  }();
  (void)registered;
}

// A tournament table whose window's frames are counted, with waits for
// frames drawn after the test's clock moved.
class CMttTableDrawnTest : public CMttTableTest {
 protected:
  void SetUp() override {
    CMttTableTest::SetUp();
    if (HasFatalFailure()) return;
    m_frames = std::make_unique<CMttTableFrames>(m_window);
  }
  void TearDown() override {
    m_frames.reset();
    CMttTableTest::TearDown();
  }
  // Passes until `done`; the window draws when its clock moves, so the clock
  // moves on by a millisecond every 20 ms meanwhile.
  bool PassUntilDrawn(const std::function<bool()>& done) {
    auto nudged = std::chrono::steady_clock::now();
    return PassUntil([&] {
      if (done()) return true;
      if (std::chrono::steady_clock::now() - nudged > std::chrono::milliseconds(20)) {
        AdvanceMs(1);
        nudged = std::chrono::steady_clock::now();
      }
      return false;
    });
  }
  // Moves the clocks at once, waits for a frame drawn after the move and lets
  // the table settle. A frame already being drawn may have read the clock
  // before it, so the frame after that one counts.
  void PlayAndDraw(CTestMttTable& table, int64_t ms) {
    const int64_t frames = m_frames->Count();
    AdvanceMs(ms);
    ASSERT_TRUE(PassUntilDrawn([&] { return m_frames->Count() >= frames + 2; }));
    SettleMtt(table);
  }
  // The object's box in the window's pixels.
  static libvint::SRect InWindow(const libvint::CDisplayObject& object) {
    libvint::SRect bounds{};
    object.GetBounds(nullptr, bounds);
    libvint::IStage* stage = object.GetStage();
    const libvint::SRect view = stage->GetViewportRect();
    const auto& root = dynamic_cast<const libvint::CDisplayObject&>(stage->GetStageObject());
    const auto x = [&](int32_t at) { return view.left + at * (view.right - view.left) / root.GetWidth(); };
    const auto y = [&](int32_t at) { return view.top + at * (view.bottom - view.top) / root.GetHeight(); };
    return {x(bounds.left), y(bounds.top), x(bounds.right), y(bounds.bottom)};
  }

  std::unique_ptr<CMttTableFrames> m_frames;
};

// A tournament table with the tournament views the start-up registers (a
// test takes those it wants in UseViews and copies the built asset folders
// its pictures need), its window's frames counted and read back on request.
// The seats' shared tables start afresh and the seat factories a test
// changes are put back.
class CMttTableViewsTest : public CMttTableDrawnTest {
 protected:
  static void SetUpTestSuite() { RegisterTablePrograms(); }
  void SetUp() override {
    tndpokerlib::CMttTablePlayerContainer::ResetSharedTablesForTests();
    m_savedSeats = tndpokerlib::TndGetSeatChildFactories();
    CMttTableDrawnTest::SetUp();
    if (HasFatalFailure()) return;
    tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
    tndpokerlib::STndTableControlFactories views;
    tndpokerlib::TndRegisterTournamentTableViews(views);
    UseViews(factories, views);
    tndpokerlib::TndSetTableControlFactories(factories);
  }
  void TearDown() override {
    m_frames.reset();
    m_table.reset();
    CMttTableDrawnTest::TearDown();
    tndpokerlib::TndSetSeatChildFactories(m_savedSeats);
  }
  virtual void UseViews(tndpokerlib::STndTableControlFactories& factories,
                        const tndpokerlib::STndTableControlFactories& views) = 0;

  // Copies the built asset set's file or folder ("table/mtt") to the same
  // place under the application's assets.
  void CopyAssets(const std::string& path) {
    const std::filesystem::path target = std::filesystem::path(m_app.Path()) / "assets" / path;
    const std::filesystem::path source = AssetFile(path);
    if (!std::filesystem::is_directory(source)) {
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::copy_file(source, target);
      return;
    }
    std::filesystem::create_directories(target);
    for (const auto& entry : std::filesystem::directory_iterator(source)) {
      std::filesystem::copy_file(entry.path(), target / entry.path().filename());
    }
  }

  std::shared_ptr<CTestMttTable> m_table;
  tndpokerlib::STndSeatChildFactories m_savedSeats;
};

// Nine players seated at a tournament table, the hero third: seats on both
// sides of the table.
constexpr const char* kNinePlayersSeated =
    R"({"tags":["init"],"payLoad":{"instance":"cg000001","hid":9401,"tid":4711,"p":["cg000001",2,0],
        "c":["alice|bob|hero|carol|dave|erin|frank|gina|hank",[1,1,1,1,1,1,1,1,1],
        [10000,10000,4800,9000,7000,6000,5000,4000,3000],[0,0,0,0,0,0,0,0,0],[],
        "","","",0,1,0,0,0,0,[501,502,503,504,505,506,507,508,509],100,[0,0,0,0,0,0,0,0,0],50]}})";

// Writes the picture beside the test program.
inline void KeepTablePicture(const platform::gpu::SRgbaImage& picture, const std::string& name) {
  EXPECT_TRUE(platform::gpu::WritePngFile(platform::folders::ExecutableDirectory() + "/" + name, picture)) << name;
}

// The pixels of the picture's part of the box that the test accepts.
inline int CountPixelsIn(const platform::gpu::SRgbaImage& picture, const libvint::SRect& box,
                         const std::function<bool(const SPixel&)>& accepted) {
  int count = 0;
  for (int32_t y = std::max(0, box.top); y < std::min(box.bottom, picture.height); ++y) {
    for (int32_t x = std::max(0, box.left); x < std::min(box.right, picture.width); ++x) {
      count += accepted(PixelAt(picture, x, y)) ? 1 : 0;
    }
  }
  return count;
}

// Whether a pixel near the colour lies in the box of the picture.
inline bool HasColourIn(const platform::gpu::SRgbaImage& picture, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, int r, int g, int b, int tolerance = 30) {
  return CountPixelsIn(picture, {left, top, right, bottom}, [&](const SPixel& pixel) {
           return std::abs(pixel.r - r) < tolerance && std::abs(pixel.g - g) < tolerance &&
                  std::abs(pixel.b - b) < tolerance;
         }) > 0;
}

}  // namespace tabletest
