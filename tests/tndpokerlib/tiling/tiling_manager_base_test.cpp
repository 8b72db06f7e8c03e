#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tests/tndpokerlib/tiling/tiling_fixture.h"

namespace tilingtest {
namespace {

// The engine's game-module manager, except that it may not know a module's
// window yet, as while a window is still being made.
class CLateWindowModules : public libvint::CGameModulesManager {
 public:
  libvint::IWindow* GetGameModuleWindow(int64_t id) override {
    return hideWindows ? nullptr : CGameModulesManager::GetGameModuleWindow(id);
  }
  std::atomic<bool> hideWindows{false};
};

// The base with hooks that record what they are told.
class CRecordingTiler : public tndpokerlib::CTndPokerGameModulesTilingManagerBase {
 public:
  using CTndPokerGameModulesTilingManagerBase::CTndPokerGameModulesTilingManagerBase;
  ~CRecordingTiler() override { StopListening(); }

  bool CascadeGameModules(int64_t) override { return false; }
  bool TileGameModules(int64_t, tndpokerlib::STndTilingGridSize, int32_t, bool) override { return false; }
  tndpokerlib::STndTilingGridSize GetTilingGridSize(int64_t) override { return {}; }
  bool IsTilingAvailable() override { return false; }
  bool IsTilingActive() override { return false; }
  void OnTileGroupAdded(tndpokerlib::STileGroup& group) override {
    calls.push_back("added " + std::to_string(group.entries.front()->gameModuleId));
  }
  void OnTileGroupRemoved(int64_t id) override { calls.push_back("removed " + std::to_string(id)); }
  bool HandleTilingRequest(const CTndVariant&) override { return false; }
  bool OnTileGroupReady(tndpokerlib::STileGroup& group) override {
    calls.push_back("ready " + std::to_string(group.entries.front()->gameModuleId));
    return false;
  }

  // Each live group as its entries' ids, in list order.
  std::vector<std::vector<int64_t>> Groups() {
    const std::lock_guard lock(Mutex());
    std::vector<std::vector<int64_t>> groups;
    for (const tndpokerlib::STileGroup* group : LiveGroups()) {
      std::vector<int64_t> ids;
      for (const tndpokerlib::STileModuleEntry* entry : group->entries) ids.push_back(entry->gameModuleId);
      groups.push_back(ids);
    }
    return groups;
  }
  libvint::IWindow* WindowOfEntry(int64_t id) {
    const std::lock_guard lock(Mutex());
    const tndpokerlib::STileModuleEntry* entry = FindModuleEntry(id);
    return entry == nullptr ? nullptr : entry->window;
  }
  libvint::IWindow* WindowOfGroup(int64_t id) {
    const std::lock_guard lock(Mutex());
    const tndpokerlib::STileGroup* group = FindGroupOfModule(id);
    return group == nullptr ? nullptr : group->window;
  }

  std::vector<std::string> calls;
};

class CTilingBaseTest : public CTilingTest {
 protected:
  void SetUp() override {
    CTilingTest::SetUp();
    m_modules.RegisterGameModule(kModuleName, [] { return new CTileableModule(); });
    m_modules.RegisterGameModule("lobbyLike", [] { return new CNotTileableModule(); });
    m_tiler = std::make_unique<CRecordingTiler>(&m_modules);
  }
  void TearDown() override {
    m_tiler.reset();
    m_modules.DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, true);
    CTilingTest::TearDown();
  }
  int64_t Make(const char* name = kModuleName) {
    int64_t id = 0;
    EXPECT_EQ(m_modules.CreateGameModule(&id, name, nullptr, nullptr), 0);
    return id;
  }

  // A module that is not tileable, as the lobby: it answers no tiling id.
  class CNotTileableModule : public CTileableModule {
   public:
    bool QueryInterface(const char*, void**) override { return false; }
  };

  CLateWindowModules m_modules;
  std::unique_ptr<CRecordingTiler> m_tiler;
};

TEST_F(CTilingBaseTest, ModulesJoinOnceAndGroupsFollowTheSwapRule) {
  const int64_t a = Make();
  const int64_t b = Make();
  const int64_t c = Make();
  const int64_t lobby = Make("lobbyLike");
  for (int64_t id : {a, b, c, a, lobby}) m_modules.NotifyGameReady(id);
  EXPECT_EQ(m_tiler->calls, (std::vector<std::string>{"added " + std::to_string(a), "added " + std::to_string(b),
                                                      "added " + std::to_string(c), "ready " + std::to_string(a)}))
      << "a second report is not a second group; a module without the tiling id is never added";
  EXPECT_EQ(m_tiler->GetGroupCount(), 3);
  m_modules.DestroyGameModule(a, true, true);
  EXPECT_EQ(m_tiler->Groups(), (std::vector<std::vector<int64_t>>{{c}, {b}})) << "the last group took the gap";
  EXPECT_EQ(m_tiler->GetGroupCount(), 2);
  m_modules.DestroyGameModule(lobby, true, true);
  EXPECT_EQ(m_tiler->calls.back(), "removed " + std::to_string(a)) << "an unknown module's end changes nothing";
}

TEST_F(CTilingBaseTest, AnAttachedModuleSharesTheGroupUntilItsLastModuleGoes) {
  const int64_t first = Make();
  const int64_t second = Make();
  const int64_t third = Make();
  m_modules.NotifyGameReady(first);
  EXPECT_FALSE(m_tiler->AttachGameModule(second + 100, second)) << "an unknown first module";
  EXPECT_FALSE(m_tiler->AttachGameModule(first, Make("lobbyLike"))) << "a second module that is not tileable";
  ASSERT_TRUE(m_tiler->AttachGameModule(first, second));
  EXPECT_FALSE(m_tiler->AttachGameModule(first, second)) << "a module already known";
  ASSERT_TRUE(m_tiler->AttachGameModule(first, third));
  EXPECT_EQ(m_tiler->GetGroupCount(), 1) << "attaching makes no group";
  EXPECT_EQ(m_tiler->Groups(), (std::vector<std::vector<int64_t>>{{first, second, third}}));
  m_modules.DestroyGameModule(first, true, true);
  EXPECT_EQ(m_tiler->Groups(), (std::vector<std::vector<int64_t>>{{third, second}})) << "the last entry took the gap";
  m_modules.DestroyGameModule(second, true, true);
  EXPECT_EQ(m_tiler->calls, (std::vector<std::string>{"added " + std::to_string(first)})) << "the group lives on";
  m_modules.DestroyGameModule(third, true, true);
  EXPECT_EQ(m_tiler->calls.back(), "removed " + std::to_string(third)) << "with the id of the last module";
  EXPECT_TRUE(m_tiler->Groups().empty());
  EXPECT_EQ(m_tiler->GetGroupCount(), 0);
}

TEST_F(CTilingBaseTest, AWindowUnknownAtTheFirstReportIsFilledInLaterButNotForTheGroup) {
  const int64_t id = Make();
  m_modules.hideWindows = true;
  m_modules.NotifyGameReady(id);
  EXPECT_EQ(m_tiler->WindowOfEntry(id), nullptr);
  m_modules.hideWindows = false;
  m_modules.NotifyGameReady(id);
  EXPECT_EQ(m_tiler->WindowOfEntry(id), m_modules.GetGameModuleWindow(id));
  EXPECT_EQ(m_tiler->WindowOfGroup(id), nullptr) << "the group keeps the window it was made with";
}

}  // namespace
}  // namespace tilingtest
