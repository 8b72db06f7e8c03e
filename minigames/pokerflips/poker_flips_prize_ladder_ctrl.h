#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CEventListener;
class CTween;
class IEvent;
class IJuggler;
class IStage;
class ITextField;
}  // namespace libvint

namespace tandu_pokerflips {

class CTndPokerFlipsPromoGameDataStorage;

// The stack of prize tickets beside the flips table, one per level of the
// current tier, the top prize at the top (ticket i shows level L - 1 - i).
// A won flip colours the reached ticket and drops it onto the stack of won
// tickets below the others; a lost one fades the won tickets and builds the
// stack again. Tickets are made from the item definition into the placed
// container; their places are top margins in fractions of the stage's
// content width, so the stack follows the stage's size.
// Owned (shared) by the game module and registered as its window callback.
// Operations run on the window's message thread; tween completions and the
// layout handler run on the render thread. Both sides take the stage lock
// around the ladder's state and display changes, and the render-thread side
// reads only the prize texts copied here, never the storage nor the module.
//   ladder->SetDataStorage(storage);
//   ladder->Create(layout->FindObjectByNameShared("pokerflipsPrizeLadderCtrl"), definitions);
//   ladder->RefreshItems(); ladder->ResetLadder(); ladder->Show(true);
//   ladder->WinLevel(storage->GetReachedPosition());
class CTndPokerFlipsPrizeLadderCtrl : public libvint::IWindowMessageCallback,
                                      public tndpokerlib::ITndAppCommonUIView,
                                      public std::enable_shared_from_this<CTndPokerFlipsPrizeLadderCtrl> {
 public:
  static constexpr uint32_t kMouseEnter = 2304;
  static constexpr uint32_t kMouseLeave = 675;

  // The display objects the ladder found or made on one stage; the display
  // tree owns them.
  struct SItemDisplayObjectsSet {
    virtual ~SItemDisplayObjectsSet() = default;
    std::shared_ptr<libvint::CDisplayObject> item;
    libvint::CDisplayObject* touchArea = nullptr;
    libvint::CDisplayObject* background = nullptr;
    libvint::ITextField* mainText = nullptr;
    libvint::ITextField* restText = nullptr;
  };
  struct SDisplayObjectsSet {
    virtual ~SDisplayObjectsSet() = default;
    libvint::CDisplayObject* container = nullptr;
    std::vector<std::unique_ptr<SItemDisplayObjectsSet>> items;
  };
  // A level's texts, copied from the storage on the message thread.
  struct SLevelTexts {
    TTndString<char> text;
    TTndString<char> line1;
    TTndString<char> line2;
  };

  CTndPokerFlipsPrizeLadderCtrl();
  ~CTndPokerFlipsPrizeLadderCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // Before Create; the storage outlives the ladder.
  virtual void SetDataStorage(CTndPokerFlipsPromoGameDataStorage* storage) { m_storage = storage; }
  virtual void SetInputEnabled(bool enabled);
  // The current tier's texts on its tickets; the tickets beyond its levels hidden.
  virtual void RefreshItems();
  // The initial stack for the current tier; a round in progress is cleared.
  virtual void ResetLadder();
  // `progress` won levels (1 = the bottom ticket); a progress that leaves
  // no ticket (above the level count, or not above 0) is refused.
  virtual void WinLevel(int32_t progress);
  // The lost round: the won tickets fade and the stack builds again.
  virtual void ClearProgress();
  // A restored round's progress, applied without tweens at the next layout pass.
  virtual void SetProgress(int32_t progress);

  // Refused without a storage, on a locked stage or without the definition's
  // configuration, item definition and children patterns.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& object, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The juggler the tweens run on in place of the stage window's (tests).
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }
  // The creator tickets are made with in place of the engine's (tests).
  void SetDisplayObjectsCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }

  bool IsInputEnabled() const { return m_inputEnabled; }
  int32_t GetFirstWonItem() const { return m_firstWonItem; }
  int32_t GetHighestWonLevel() const { return m_highestWonLevel; }
  int32_t GetItemCount() const;
  libvint::CDisplayObject* GetItem(int32_t index) const;
  libvint::CDisplayObject* GetItemBackground(int32_t index) const;
  libvint::CDisplayObject* GetContainer() const;
  // The geometry in fractions of the stage's content width.
  float GetItemHeight() const { return m_itemHeight; }
  float GetStep() const { return m_step; }
  float GetCompressedStep() const { return m_compressedStep; }
  float GetTopOffset() const { return m_topOffset; }
  float GetWonGap() const { return m_wonGap; }
  bool IsGeometryDirty() const { return m_geometryDirty; }
  // Whether any of the ladder's tweens still runs.
  bool IsAnimating() const;

 protected:
  virtual bool LoadConfiguration(const CTndVariant& configuration, const CTndVariant& definitions);
  virtual void BuildForStage(libvint::IStage* stage, int32_t orientation);
  virtual void BuildStageExtras(libvint::IStage* stage, int32_t orientation, SDisplayObjectsSet& set);
  virtual std::unique_ptr<SDisplayObjectsSet> CreateDisplayObjectsSet();
  virtual std::unique_ptr<SItemDisplayObjectsSet> CreateItemDisplayObjectsSet();
  virtual void WatchStageLayout(libvint::IStage* stage);
  virtual void OnStageLayoutRecalculated(const libvint::IEvent& event);
  virtual void UpdateItem(int32_t index);
  virtual void UpdateItemExtras(int32_t index, SItemDisplayObjectsSet& ticket, const SLevelTexts& level);
  virtual void PositionItem(int32_t index);
  virtual void RestoreInitialStack();
  virtual int32_t HighlightItem(libvint::IDisplayObject* sender);
  virtual int32_t UnhighlightItem(libvint::IDisplayObject* sender);
  virtual void HideItemExtras(int32_t index);
  virtual void OnAfterShow() {}
  virtual void OnHidden() {}

  libvint::IStage* GetStage() const { return m_stage; }
  // The creator set for tests; null for the engine's.
  libvint::CDisplayObjectsCreator* GetCreator() const { return m_creator; }
  SDisplayObjectsSet* GetCurrentSet() const { return m_currentSet; }
  const CTndVariant& GetChildrenPatterns() const { return m_childrenPatterns; }
  int32_t GetLevelCount() const { return static_cast<int32_t>(m_levels.size()); }
  bool IsWon(int32_t index) const { return m_firstWonItem >= 0 && index >= m_firstWonItem; }
  // Finishes and drops every tween, their completions doing nothing.
  void StopTweens();

 private:
  void CopyLevelTexts();
  SItemDisplayObjectsSet* Ticket(int32_t index) const;
  bool IsTicketVisible(int32_t index) const;
  int32_t ContentWidth() const;
  float StackMargin(int32_t index) const;
  float CompressedMargin(int32_t index) const;
  void SetTopMargin(libvint::CDisplayObject* item, float fraction);
  float TopMarginOf(const libvint::CDisplayObject* item) const;
  libvint::IJuggler* Juggler() const;
  std::shared_ptr<libvint::CTween> StartTween(const std::shared_ptr<libvint::CDisplayObject>& target, int64_t timeMs,
                                              const char* transition);
  std::shared_ptr<libvint::CTween> MoveTween(int32_t index, float fraction, int64_t timeMs, const char* transition);
  std::shared_ptr<libvint::CTween> ColourTween(int32_t index, uint32_t colour, int64_t timeMs);
  void FinishTween(std::shared_ptr<libvint::CTween>& tween, bool drop);
  void FinishItemTween(int32_t index);
  uint32_t RestingColour(int32_t index) const;
  void ApplyPendingProgress();
  void ComputeGeometry();
  void OnWinColourDone(int32_t index);
  void OnFallDone(int32_t index);
  void OnClearColourDone(int32_t index, int32_t firstWon);
  void OnBuildStackDone(int32_t index);
  static constexpr int32_t kAnyGeneration = -1;
  // Runs `step` on the ladder when it still exists and its tweens were not
  // stopped since `generation`, under its stage's lock.
  template <class TStep>
  static void OnRenderThread(const std::weak_ptr<CTndPokerFlipsPrizeLadderCtrl>& weak, int32_t generation, TStep step);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_name;
  bool m_shown = false;
  bool m_inputEnabled = false;
  CTndVariant m_itemDefinition;
  CTndVariant m_childrenPatterns;
  CTndPokerFlipsPromoGameDataStorage* m_storage = nullptr;
  std::vector<SLevelTexts> m_levels;
  uint32_t m_normalColour = 0xFFFFFFFFu;
  uint32_t m_topPrizeColour = 0xFFFFFFFFu;
  uint32_t m_wonColour = 0xFFE1CB76u;
  float m_topOverlapRatio = 0.0f;
  float m_stackOverlapRatio = 0.5f;
  float m_wonGapRatio = 0.2f;
  float m_hoverScale = 1.0f;
  float m_wonGap = 0.0f;
  float m_compressedStep = 0.0f;
  float m_itemHeight = 0.0f;
  float m_step = 0.0f;
  float m_topOffset = 0.0f;
  int32_t m_firstWonItem = -1;
  int32_t m_highestWonLevel = -1;
  int64_t m_winColourTimeMs = 1000;
  int64_t m_fallTimeMs = 250;
  int64_t m_moveUpTimeMs = 350;
  int64_t m_clearColourTimeMs = 1000;
  int64_t m_buildStackTimePerItemMs = 100;
  int64_t m_initialStackTimeMs = 250;
  std::map<libvint::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_displaySets;
  SDisplayObjectsSet* m_currentSet = nullptr;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  std::shared_ptr<libvint::CTween> m_winColourTween;
  std::shared_ptr<libvint::CTween> m_fallTween;
  std::vector<std::shared_ptr<libvint::CTween>> m_itemTweens;
  bool m_geometryDirty = false;
  int32_t m_pendingProgress = -1;
  bool m_busy = false;
  // Counts the stops of every tween, so that a completion already on its way is dropped.
  int32_t m_generation = 0;
  libvint::IJuggler* m_juggler = nullptr;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
};

}  // namespace tandu_pokerflips
