#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CMttJpPkoEliminationAnimationScene;
class CMttJpPkoEliminationPopup;
class ITndPokerTable;

// The sequence of the eliminations a jackpot knockout table reveals (109429
// from a "bountyreveal" or from the replayer): queues them, shows one at a
// time in its animation scene, keeps each winner's most advanced record and
// hands those to the seats (110370) at the level-change moment of the last
// queued elimination; opens the elimination popup on 110367. Made shared by
// the table with its ITndPokerTable on the first 109429 and bound to
// "mttJpPkoEliminationScene" of the UI-layout stage; owns the scene and the
// popup. Runs on the table window's message thread, display changes under
// the stage's lock.
class CMttJpPkoEliminationScenario : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr const char* kRootName = "mttJpPkoEliminationScene";
  // Eliminations waiting beyond this drop the oldest waiting one (never the
  // one on screen), so that a flood of reveals cannot grow the queue.
  static constexpr size_t kMaxQueued = 64;

  explicit CMttJpPkoEliminationScenario(ITndPokerTable* table);
  ~CMttJpPkoEliminationScenario() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual bool Start(const CTndVariant& eliminations);
  virtual bool Finish();
  virtual void BindLayout(libvint::IStage* stage);
  virtual void Step(uint32_t id);
  virtual void CollectWinners(const CTndVariant& record);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Does nothing: the sequence shows and hides itself.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsRunning() const { return m_running; }
  size_t GetQueuedCount() const { return m_queue.size(); }
  CMttJpPkoEliminationAnimationScene* GetAnimationScene() const { return m_scene.get(); }
  CMttJpPkoEliminationPopup* GetPopup() const { return m_popup.get(); }

 private:
  struct SLayout {
    std::shared_ptr<libvint::CDisplayObject> root;
  };

  int32_t ForwardToChildren(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void ShowFront(const CTndVariant& record);
  void OpenPopup(const CTndVariant& record);
  void PostWinners();
  void PostFront();

  ITndPokerTable* m_table;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  CTndVariant m_definitions;
  bool m_running = false;
  std::deque<std::shared_ptr<const CTndVariant>> m_queue;
  std::map<TTndString<char>, CTndVariant> m_winners;
  std::shared_ptr<CMttJpPkoEliminationAnimationScene> m_scene;
  std::shared_ptr<CMttJpPkoEliminationPopup> m_popup;
  std::map<libvint::IStage*, std::unique_ptr<SLayout>> m_layouts;
  SLayout* m_layout = nullptr;
};

}  // namespace tndpokerlib
