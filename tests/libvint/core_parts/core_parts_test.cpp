// The engine core built alone: this program links libvint_core (and the
// render layer below it) only, and every part the core makes by factory is a
// test double here, so that nothing of media, display or animation is there
// to stand in for them.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/core/engine_windows.h"
#include "libvint/core/iassets_manager.h"
#include "libvint/core/idisplay_object.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/sounds_manager_internal.h"
#include "libvint/core/window_stub.h"
#include "libvint/render/irender_support.h"
#include "libvint/render/video_driver_directx11.h"

namespace {

using libvint::CBoss;
using libvint::IDisplayObject;
using libvint::IStage;
using libvint::SPoint;
using libvint::SRect;
using libvint::SSize;

// What the doubles were asked to do, in order.
using TJournal = std::vector<std::string>;

class CAssetsDouble : public libvint::IAssetsManager {
 public:
  explicit CAssetsDouble(TJournal& journal) : m_journal(journal) {}
  ~CAssetsDouble() override { m_journal.push_back("assets deleted"); }
  bool Initialize(libvint::IVideoDriver* driver) override {
    m_journal.push_back("assets initialised");
    m_driver = driver;
    return true;
  }
  libvint::IVideoDriver* GetVideoDriver() const override { return m_driver; }
  void RemoveAll() override { m_journal.push_back("assets removed"); }
  void Stop() override { m_journal.push_back("assets stopped"); }

 private:
  TJournal& m_journal;
  libvint::IVideoDriver* m_driver = nullptr;
};

class CSoundsDouble : public libvint::ISoundsManagerInternal {
 public:
  CSoundsDouble(TJournal& journal, std::string name, bool ready)
      : m_journal(journal), m_name(std::move(name)), m_ready(ready) {}
  ~CSoundsDouble() override { m_journal.push_back(m_name + " deleted"); }
  bool IsReady() const override { return m_ready; }
  void SetMasterVolume(float volume) override {
    m_journal.push_back(m_name + " volume " + std::to_string(static_cast<int>(volume * 100)));
  }
  int64_t PlaySound(const TTndString<char>&, bool, float, int64_t, libvint::TSoundCompletion) override { return -1; }
  int64_t PlayGroupSound(const TTndString<char>&, const TTndString<char>&, bool, float, int64_t) override { return -1; }
  void SetGroupVolume(const TTndString<char>&, float) override {}
  float GetGroupVolume(const TTndString<char>&) const override { return 1.0f; }
  bool StopSound(int64_t) override { return false; }
  bool SetSoundVolume(int64_t, float) override { return false; }
  bool SetSoundLooping(int64_t, bool) override { return false; }
  bool Pause(int64_t) override { return false; }
  bool Resume(int64_t) override { return false; }
  bool HasSound(int64_t) const override { return false; }
  void Initialize() override { m_journal.push_back(m_name + " initialised"); }
  void StopUpdateThread(bool) override {}
  void StartUpdateThread() override {}
  bool SetSoundStage(int64_t, const libvint::IStage*) override { return false; }
  void StopStageSounds(const libvint::IStage*) override {}
  void Stop() override { m_journal.push_back(m_name + " stopped"); }

 private:
  TJournal& m_journal;
  std::string m_name;
  bool m_ready;
};

// Publishes the driver the way the first native window does; owns no window.
class CWindowsDouble : public libvint::IEngineWindows {
 public:
  explicit CWindowsDouble(libvint::IVideoDriver* driver) : m_driver(driver) {}
  bool Init() override {
    CBoss::FindInstance()->SetVideoDriver(m_driver);
    return true;
  }
  uint64_t GetWindowsCount() override { return 0; }
  libvint::IWindow* GetWindowAt(uint64_t) override { return nullptr; }
  void PostToEachWindow(uint32_t, const CTndVariant&) override {}
  void StopWindowThreads() override {}
  void ResumeWindows() override {}
  void EndWindowThreads() override {}
  void DestroyWindows() override {}

 private:
  libvint::IVideoDriver* m_driver;
};

class CJugglerDouble : public libvint::IJuggler {
 public:
  explicit CJugglerDouble(TJournal& journal) : m_journal(journal) {}
  void Add(const std::shared_ptr<libvint::IAnimateable>&) override {}
  bool Contains(const std::shared_ptr<libvint::IAnimateable>&) override { return false; }
  void Remove(const std::shared_ptr<libvint::IAnimateable>&) override {}
  void RemoveTweensOf(libvint::CDisplayObject*) override {}
  void Purge() override { m_journal.push_back("juggler purged"); }
  int64_t GetElapsedTime() override { return m_elapsedMs; }
  std::shared_ptr<libvint::IAnimateable> DelayCall(TCallback, int64_t, const CTndVariant&) override { return nullptr; }
  std::shared_ptr<libvint::IAnimateable> DelayCallRepeating(TCallback, int64_t, int32_t, const CTndVariant&) override {
    return nullptr;
  }
  void AdvanceTime(int64_t elapsedMs) override {
    m_elapsedMs += elapsedMs;
    m_journal.push_back("juggler advanced");
  }

 private:
  TJournal& m_journal;
  int64_t m_elapsedMs = 0;
};

class CRenderSupportDouble : public libvint::IRenderSupport {
 public:
  void ResetFrame() override {}
  void FlushBatch() override {}
  int64_t GetDrawCount() const override { return 0; }
};

class CStageDouble;

// A node of the stage double's tree: the stage's own node or one child. It
// records the mouse calls it gets with the stage point they carry.
class CObjectDouble : public IDisplayObject, public std::enable_shared_from_this<CObjectDouble> {
 public:
  CObjectDouble(CStageDouble& stage, TJournal& journal, std::string name)
      : m_stage(stage), m_journal(journal), m_name(name.c_str()) {}

  const TTndString<char>& GetName() const override { return m_name; }
  IDisplayObject* GetParent() const override { return nullptr; }
  IStage* GetStage() const override;
  std::shared_ptr<IDisplayObject> GetSharedPtr() const override {
    return std::const_pointer_cast<CObjectDouble>(shared_from_this());
  }
  int32_t GetNumChildren() const override { return 0; }
  std::shared_ptr<IDisplayObject> GetChildAt(int32_t) const override { return nullptr; }
  bool IsVisible() const override { return true; }
  bool IsEnabled() const override { return true; }
  bool IsTouchable() const override { return true; }
  bool AcceptsKeyboard() const override { return false; }
  bool IsFocusable() const override { return false; }
  bool IsFocused() const override { return false; }
  void SetFocused(bool) override {}
  bool IsHitTestChildrenDisabled() const override { return false; }
  void GetBounds(const IDisplayObject*, SRect& bounds) const override { bounds = {}; }
  bool IsInsideHotZone(const SPoint&) const override { return true; }
  int32_t GetZOrder() const override { return 0; }
  int64_t GetInsertionIndex() const override { return 0; }
  int32_t GetCursor() const override { return 0; }
  void Lock() override;
  void Unlock() override;

  bool OnTouchBegin(const CTndVariant& record) override { return Note("touch begin", record); }
  bool OnDoubleClick(const CTndVariant& record) override { return Note("double click", record); }
  bool OnTouchEnd(const CTndVariant& record) override { return Note("touch end", record); }
  bool OnMiddleDown(const CTndVariant& record) override { return Note("middle down", record); }
  bool OnMiddleDoubleClick(const CTndVariant& record) override { return Note("middle double", record); }
  bool OnMiddleUp(const CTndVariant& record) override { return Note("middle up", record); }
  bool OnRightDown(const CTndVariant& record) override { return Note("right down", record); }
  bool OnRightDoubleClick(const CTndVariant& record) override { return Note("right double", record); }
  bool OnRightUp(const CTndVariant& record) override { return Note("right up", record); }
  bool OnMouseEnter(const CTndVariant& record) override { return Note("enter", record); }
  bool OnTouchMove(const CTndVariant& record) override { return Note("move", record); }
  bool OnMouseLeave(const CTndVariant& record) override { return Note("leave", record); }
  bool OnMouseWheel(const CTndVariant& record) override { return Note("wheel", record); }

 private:
  bool Note(const char* call, const CTndVariant& record) {
    CTndVariant* x = nullptr;
    CTndVariant* y = nullptr;
    std::string line = m_name.c_str() + std::string(" ") + call;
    if (record.TryGet("xstage", &x) && record.TryGet("ystage", &y)) {
      line += " at " + std::to_string(x->ToInt32()) + "," + std::to_string(y->ToInt32());
    }
    m_journal.push_back(line);
    return true;
  }

  CStageDouble& m_stage;
  TJournal& m_journal;
  TTndString<char> m_name;
};

// A stage of 400 x 300 shown over the window's whole 800 x 600 client area,
// with one child, "button", covering the stage's left half.
class CStageDouble : public IStage {
 public:
  CStageDouble(TJournal& journal, libvint::IWindow* window)
      : m_journal(journal),
        m_window(window),
        m_root(std::make_shared<CObjectDouble>(*this, journal, "stage")),
        m_button(std::make_shared<CObjectDouble>(*this, journal, "button")) {}

  bool IsActive() const override { return true; }
  void SetActive(bool) override {}
  void SetEnabled(bool) override {}
  bool IsInUse() const override { return false; }
  void SetInUse(bool) override {}
  SRect GetViewportRect() const override { return {0, 0, 800, 600}; }
  void SetViewportRect(const SRect&) override {}
  libvint::IWindow* GetWindow() const override { return m_window; }
  bool IsLocked() const override { return false; }
  void SetLocked(bool) override {}
  float GetScaleFactor() const override { return 0.0f; }
  void SetScaleFactor(float) override {}
  void SetDesignedAspectRatio(float) override {}
  SSize GetFittedSize() const override { return {400, 300}; }
  SSize GetContentSize() const override { return {400, 300}; }
  SSize GetStageSize() const override { return {400, 300}; }
  SSize GetReferenceSize() const override { return {400, 300}; }
  SSize GetDesignSize() const override { return {400, 300}; }
  void SetDesignSize(int32_t, int32_t) override {}
  void SetDesignedSize(int32_t, int32_t) override {}
  int32_t GetOrder() const override { return 0; }
  void SetOrder(int32_t) override {}
  IDisplayObject* FindObjectByName(const TTndString<char>&) const override { return nullptr; }
  std::shared_ptr<IDisplayObject> FindObjectByNameShared(const TTndString<char>&) const override { return nullptr; }
  IDisplayObject* FindObjectByNameUnder(const TTndString<char>&, const IDisplayObject*) const override {
    return nullptr;
  }
  std::shared_ptr<IDisplayObject> FindObjectByNameUnderShared(const TTndString<char>&,
                                                              const IDisplayObject*) const override {
    return nullptr;
  }
  bool FindObjectsByPattern(const TTndString<char>&, std::vector<IDisplayObject*>&) const override { return false; }
  bool AddTimerObject(const std::shared_ptr<libvint::CDisplayObject>&) override { return false; }
  void RemoveTimerObject(const libvint::CDisplayObject*) override {}
  bool DispatchKeyMessage(IDisplayObject* root, const CTndVariant&) override {
    m_journal.push_back(std::string("key offered to ") + root->GetName().c_str());
    return true;
  }

  IDisplayObject& GetStageObject() override { return *m_root; }
  SSize GetStageObjectSize() const override { return {400, 300}; }
  IDisplayObject* FindObjectAtPoint(IDisplayObject*, const SPoint& stagePoint) override {
    return stagePoint.x < 200 ? static_cast<IDisplayObject*>(m_button.get()) : m_root.get();
  }
  void OnWindowResized(int32_t width, int32_t height) override {
    m_journal.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
  }
  void RequestStageLayout() override { m_journal.push_back("layout requested"); }
  void AdvanceAndDraw(int64_t, libvint::IRenderSupport*) override { m_journal.push_back("drawn"); }

  std::recursive_mutex m_lock;

 private:
  TJournal& m_journal;
  libvint::IWindow* m_window;
  std::shared_ptr<CObjectDouble> m_root;
  std::shared_ptr<CObjectDouble> m_button;
};

IStage* CObjectDouble::GetStage() const { return &m_stage; }
void CObjectDouble::Lock() { m_stage.m_lock.lock(); }
void CObjectDouble::Unlock() { m_stage.m_lock.unlock(); }

// A window core without a native side whose frames the test draws itself.
class CManualWindow : public libvint::CWindowStub {
 public:
  CManualWindow() : CWindowStub(nullptr) {}
  ~CManualWindow() override { StopAndJoinThreads(); }
  void StartRenderThread() override {}
  bool OnMoved(const SPoint&) override { return true; }
  bool OnResized(const SSize&) override { return true; }
  using CWindowStub::NotifyStagesResized;
};

CTndVariant Mouse(int32_t message, int32_t x, int32_t y) {
  CTndVariant record;
  record.SetKey("message", message);
  record.SetKey("x", x);
  record.SetKey("y", y);
  return record;
}

class CorePartsTest : public testing::Test {
 protected:
  void SetUp() override {
    CBoss::Shutdown();
    CBoss::SPartFactories parts;
    parts.createWindowsManager = [this] { return std::make_unique<CWindowsDouble>(&m_driver); };
    parts.createAssetsManager = [this] { return std::make_unique<CAssetsDouble>(m_journal); };
    parts.createSoundsManager = [this] { return std::make_unique<CSoundsDouble>(m_journal, "first sound", false); };
    parts.createFallbackSoundsManager = [this] {
      return std::make_unique<CSoundsDouble>(m_journal, "fallback sound", true);
    };
    parts.createStage = [this](libvint::IWindow* window) {
      m_journal.push_back("stage made");
      return std::make_shared<CStageDouble>(m_journal, window);
    };
    parts.createJuggler = [this] { return std::make_unique<CJugglerDouble>(m_journal); };
    parts.createRenderSupport = [this](libvint::IVideoDriver*) {
      m_journal.push_back("render support made");
      return std::make_unique<CRenderSupportDouble>();
    };
    CBoss::SetPartFactories(std::move(parts));
  }
  void TearDown() override {
    CBoss::Shutdown();
    CBoss::SetPartFactories({});
  }

  TJournal m_journal;
  libvint::CVideoDriverDirectX11 m_driver;
};

TEST_F(CorePartsTest, TheEngineMakesItsPartsThroughTheFactories) {
  CBoss* boss = CBoss::GetInstance();
  ASSERT_TRUE(boss->Init());
  EXPECT_EQ(boss->GetAssetsManager()->GetVideoDriver(), &m_driver);
  ASSERT_NE(boss->GetSoundsManager(), nullptr);
  EXPECT_TRUE(boss->GetSoundsManager()->IsReady());
  EXPECT_NE(boss->GetGameModulesManager(), nullptr);
  // No creator was registered, and the core names none of its own.
  EXPECT_EQ(boss->GetDisplayObjectsCreator(), nullptr);
  CBoss::Shutdown();
  const TJournal expected = {"first sound deleted",
                             "fallback sound initialised",
                             "fallback sound volume 100",
                             "assets initialised",
                             "assets stopped",
                             "fallback sound stopped",
                             "assets deleted",
                             "fallback sound deleted"};
  EXPECT_EQ(m_journal, expected);
}

TEST_F(CorePartsTest, AWindowWalksInputThroughTheStageAndObjectInterfaces) {
  CManualWindow window;
  ASSERT_TRUE(window.Create());
  ASSERT_NE(window.GetMainStage(), nullptr);
  ASSERT_NE(window.GetJuggler(), nullptr);
  m_journal.clear();

  // Client points are halved into the 400 x 300 stage; the press and the
  // release go to the button, the second press lands on the stage itself.
  window.QueueInputMessage(Mouse(513, 100, 50));
  window.QueueInputMessage(Mouse(514, 120, 60));
  window.QueueInputMessage(Mouse(513, 700, 50));
  CTndVariant key;
  key.SetKey("message", 256);
  window.QueueInputMessage(key);
  window.RenderFrame();
  window.NotifyStagesResized({640, 480});
  window.Destroy();

  const TJournal expected = {"button touch begin at 50,25",
                             "button touch end at 60,30",
                             "key offered to stage",
                             "juggler advanced",
                             "resized 640x480",
                             "juggler purged"};
  EXPECT_EQ(m_journal, expected);
}

TEST_F(CorePartsTest, CreateMakesTheWindowsPartsAndAStageAsksForLayout) {
  CManualWindow window;
  ASSERT_TRUE(window.Create());
  const TJournal expected = {"render support made", "stage made", "layout requested"};
  EXPECT_EQ(m_journal, expected);
  EXPECT_EQ(window.GetMainStage()->GetWindow(), &window);
  window.Destroy();
}

}  // namespace
