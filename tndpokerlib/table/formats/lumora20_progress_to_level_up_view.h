#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_reference.h"
#include "tndpokerlib/table/formats/ilumora20_progress_to_level_up_view.h"

namespace libvint {
class CDisplayObject;
class CTween;
}  // namespace libvint

namespace tndpokerlib {

class CTndPokerAvatar;
class ITndPokerTable;

// The fast cash table's level progress view on its UI-layout stage: the
// hero's bar to the next level (coloured from the level's colour to the
// next one's) or the mastered state, and, while the table has a sensei, the
// hero's distance to the top stack. Owned (shared) by its table, which calls
// it on the window's message thread; the bar's tween completes on the render
// thread. Both sides change the view's state only under the stage lock.
class CLumora20ProgressToLevelUpView : public ILumora20ProgressToLevelUpView,
                                       public std::enable_shared_from_this<CLumora20ProgressToLevelUpView> {
 public:
  explicit CLumora20ProgressToLevelUpView(ITndPokerTable& table);
  ~CLumora20ProgressToLevelUpView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void OnServerCommand(const CTndVariant& payload, const TTndString<char>& command) override;
  virtual void BindViewObjects(libvint::IStage* stage);
  virtual void ApplyProgress(const CTndVariant& levelData, const CTndVariant& topStackData);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetCurrentLevel() const { return m_level; }
  int32_t GetCurrentCount() const { return m_count; }
  bool IsFilling() const { return m_fillTween != nullptr; }

 private:
  struct SLevelViewObjects {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> senseiData;
    std::shared_ptr<libvint::CDisplayObject> senseiProgressObjects;
    std::shared_ptr<libvint::CDisplayObject> senseiProgressFill;
    std::shared_ptr<libvint::CDisplayObject> senseiFillBar;
    std::shared_ptr<libvint::CDisplayObject> senseiMovingItem;
    std::shared_ptr<CTndPokerAvatar> avatarSensei;
    std::shared_ptr<CTndPokerAvatar> avatarCurrentLevel;
    std::shared_ptr<libvint::CDisplayObject> senseiAvatar;
    std::shared_ptr<libvint::CDisplayObject> youAreSensei;
    std::shared_ptr<libvint::CDisplayObject> levelBars;
    std::shared_ptr<libvint::CDisplayObject> levelFill;
    std::shared_ptr<libvint::CDisplayObject> levelFillBar;
    std::shared_ptr<CTndPokerAvatar> avatarLevelProgress;
    std::shared_ptr<libvint::CDisplayObject> mastered;
    std::shared_ptr<libvint::CDisplayObject> masteredText;
    int32_t movingItemMargin = 0;
  };
  struct SProgress {
    int32_t level = 0;
    int32_t count = 0;
    int32_t points = 0;
    bool hasSensei = false;
  };

  void ApplySensei(const CTndVariant& topStackData, bool& heroIsSensei);
  void SettleLevel(const SProgress& progress);
  void SettleMastered(const SProgress& progress);
  void StartFill(float clip, const SProgress& progress, bool mastered);
  int32_t AvatarOfLevel(int32_t level) const;
  uint32_t ColorOfLevel(int32_t level) const;
  int32_t LevelCount() const { return static_cast<int32_t>(m_levelColors.size()); }
  void ClearAvatars();
  void ReleaseFill();

  ITndPokerTable* m_table;
  // The window owns the stage; a fill tween's end or a server command can
  // come after it is gone.
  CTndStageReference m_stage;
  bool m_shown = false;
  TTndString<char> m_viewName;
  std::map<libvint::IStage*, std::unique_ptr<SLevelViewObjects>> m_objects;
  SLevelViewObjects* m_current = nullptr;
  std::vector<uint32_t> m_levelColors;
  int64_t m_fullBarTime = 1000;
  int32_t m_firstLevelAvatarId = 5000;
  int32_t m_senseiAvatarId = 5009;
  CTndVariant m_levelData;
  CTndVariant m_topStackData;
  int32_t m_level = 0;
  int32_t m_count = 0;
  int32_t m_points = 0;
  bool m_heroIsSensei = false;
  std::shared_ptr<libvint::CTween> m_fillTween;
};

}  // namespace tndpokerlib
