#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class IDataObserver;
class IEvent;
}  // namespace libvint

namespace tandu_pokerflips {

class CTndPokerFlipsPrizeTableCtrl;
struct SPokerFlipsPrizeEntry;

// Where a row's elements sit in its view: child index paths, empty for an
// element the row lacks.
struct SPrizeTableItemPaths {
  std::vector<int64_t> ticketAnimation;
  std::vector<int64_t> ticketProgress;
  std::vector<int64_t> mainText;
  std::vector<int64_t> restText;
  std::vector<int64_t> connectedTicketAnimation;
  std::vector<int64_t> connectedLineAnimation;
  std::vector<int64_t> connectedTicketProgress;
  std::vector<int64_t> connectedLineProgress;
  std::vector<int64_t> connectedMainText;
  std::vector<int64_t> connectedRestText;
};

// A row's ticket and line: their progress, whether an animation was asked
// for or still runs, the element it runs on and how far it had got (frame
// over frame count less one), so that a row bound again resumes it.
struct SPrizeTableRowState {
  float ticketProgress = 0.0f;
  float lineProgress = 0.0f;
  bool ticketStartRequested = false;
  bool ticketRunning = false;
  bool lineStartRequested = false;
  bool lineRunning = false;
  libvint::CDisplayObject* ticketAnimation = nullptr;
  libvint::CDisplayObject* lineAnimation = nullptr;
  float ticketFrameRatio = 0.0f;
  float lineFrameRatio = 0.0f;
};

// The rows of the flips prize table: every level of the tier but the top
// one, the highest first; the bottom row (level 1) has a view type of its
// own, the others a line joining them to the level below. Row animations
// are asked for here and started when the list binds the row, so that a
// row scrolled out and back, or bound again after an orientation change,
// resumes where it was. Made and owned (shared) by the prize table, which
// also hands it to its list. Called with the list's stage locked: by the
// table on the window's message thread, by the list's layout pass and by
// the animations' "animation_stop" on the render thread (that handler takes
// the stage lock itself and touches only the row states).
class CTndPokerFlipsPrizeTableCtrlListDataProvider
    : public libvint::CTndListDataProviderBase,
      public std::enable_shared_from_this<CTndPokerFlipsPrizeTableCtrlListDataProvider> {
 public:
  static constexpr int32_t kTypeConnected = 0;
  static constexpr int32_t kTypeBottom = 1;

  explicit CTndPokerFlipsPrizeTableCtrlListDataProvider(CTndPokerFlipsPrizeTableCtrl* owner);

  void RegisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  void UnregisterDataObserver(const std::shared_ptr<libvint::IDataObserver>& observer) override;
  int32_t GetCount() override;
  CTndVariant GetItem(int32_t) override { return CTndVariant(); }
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;
  std::shared_ptr<libvint::CDisplayObject> GetView(
      int32_t position, const std::shared_ptr<libvint::CDisplayObject>& convertView) override;

  // The row patterns and the paths of "itemsData" from the definition.
  virtual bool LoadConfiguration(const CTndVariant& definitions, const TTndString<char>& prefix);
  // Running row animations are asked for again, to restart at their
  // recorded frame once the rows are bound; only with no list attached.
  virtual bool SuspendRowAnimations(int32_t orientation);
  // True when the orientation changed.
  virtual bool SetOrientation(int32_t orientation);
  // Progress back to nothing; running animations go on.
  virtual void ResetRows();
  virtual void StartLevelAnimation(int32_t level);
  // The `count` lowest levels shown as reached.
  virtual void MarkLevelsReached(int32_t count);
  virtual void OnAnimationStop(libvint::IEvent* event);

  // The table going away, on the game's thread while the render thread may be
  // making a row: rows answered afterwards are none.
  void DetachOwner();
  // The creator rows are made with in place of the engine's (tests).
  void SetDisplayObjectsCreator(libvint::CDisplayObjectsCreator* creator) { m_testCreator = creator; }
  int32_t GetOrientation() const { return m_orientation; }
  const std::vector<SPrizeTableRowState>& GetRowStates() const { return m_rows; }
  const SPrizeTableItemPaths& GetPaths(int32_t orientation) const { return m_paths[orientation == 1 ? 0 : 1]; }

 private:
  // Whether a list still shows the provider.
  bool HasListAttached();
  int32_t LevelCount() const;
  // A copy of the row's level; false once the table has gone.
  bool RowEntry(int32_t position, SPokerFlipsPrizeEntry& entry) const;
  const CTndVariant& Pattern(int32_t type) const;
  void BindBottomRow(libvint::CDisplayObject& view, const SPrizeTableItemPaths& paths, int32_t position,
                     const SPokerFlipsPrizeEntry& entry);
  void BindConnectedRow(libvint::CDisplayObject& view, const SPrizeTableItemPaths& paths, int32_t position,
                        const SPokerFlipsPrizeEntry& entry);
  void AnimationStep(libvint::CDisplayObject* element, bool& start, bool& running, libvint::CDisplayObject*& object,
                     float& ratio, float& progress);

  // Guards the owner, which goes away on another thread than the rows' making.
  mutable std::mutex m_ownerLock;
  CTndPokerFlipsPrizeTableCtrl* m_owner;
  CTndVariant m_landscapePattern;
  CTndVariant m_portraitPattern;
  CTndVariant m_connectedLandscapePattern;
  CTndVariant m_connectedPortraitPattern;
  int32_t m_orientation = 2;
  // Index 0 portrait, 1 landscape.
  SPrizeTableItemPaths m_paths[2];
  std::vector<SPrizeTableRowState> m_rows;
  std::shared_ptr<libvint::CEventListener> m_animationStopListener;
  libvint::CDisplayObjectsCreator* m_testCreator = nullptr;
  std::mutex m_listsLock;
  std::vector<std::weak_ptr<libvint::IDataObserver>> m_lists;
};

}  // namespace tandu_pokerflips
