#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace libvint {
class IEvent;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The table's stages on its window: which stage of each kind shows for the
// orientation, the designed sizes and the scale they are laid out by, the
// components attached to each stage and what they do when the orientation
// changes. Owned by its table; runs on the table's window message thread under
// the module mutex, each stage's objects changed under that stage's lock.
class CTndTableLayout {
 public:
  explicit CTndTableLayout(CTndPokerTableBase& table);
  CTndTableLayout(const CTndTableLayout&) = delete;
  CTndTableLayout& operator=(const CTndTableLayout&) = delete;

  using SDesignedViewport = CTndAppGameModuleBase::SDesignedViewport;
  using SStageSize = CTndPokerTableBase::SStageSize;

  static bool IsValidDesignedViewport(const SDesignedViewport& designed);
  static SStageSize ComputeLandscapeStageSize(const SDesignedViewport& designed, int32_t viewportWidth,
                                              int32_t viewportHeight);
  static SStageSize ComputePortraitStageSize(const SDesignedViewport& designed, int32_t viewportWidth,
                                             int32_t viewportHeight);
  SDesignedViewport ViewportOf(int32_t orientation) const;
  libvint::IStage* GetGameStage();
  libvint::IStage* GetUILayoutStage(int32_t orientation) const;
  libvint::IStage* GetUILayoutStage();
  libvint::IStage* GetModalStage();
  libvint::IStage* GetAdditionalStage();
  std::shared_ptr<libvint::IStage> ShareGameStage() const;
  std::shared_ptr<libvint::IStage> ShareAdditionalStage() const;
  bool AttachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind);
  bool DetachComponent(const std::shared_ptr<ITndAppCommonUIView>& component, int32_t kind);
  bool LoadDesignedViewport(const CTndVariant& definition);
  ITndPokerJurisdictionService* JurisdictionService() const;
  bool IsJurisdictionBarActive() const;
  float GetJurisdictionBarFraction(int32_t orientation);
  void ComputeStageViewport(const libvint::SRect& rect, libvint::SRect& out);
  void OnStageResize(libvint::IEvent* event);
  void ApplyStageViewport(const libvint::SRect& viewport, bool all);
  void ApplyDesignedStageSize(const libvint::SRect& viewport);
  void SetStageScale(float scale);
  void ShowStagesByDeviceOrientation(int32_t orientation);
  void OnOrientationLeave(int32_t orientation);
  void LeaveOrientationSeats(int32_t orientation);
  void LeaveOrientationUIComponents(int32_t orientation);
  void LeaveOrientationModalComponents(int32_t orientation);
  void LeaveOrientationAdditionalComponents(int32_t orientation);
  void OnOrientationEnter(int32_t orientation);
  void EnterOrientationGameStage(int32_t orientation, libvint::IStage* stage);
  void UpdateTableButtons(int32_t orientation, libvint::IStage* stage);
  void EnterOrientationModalStage(int32_t orientation, libvint::IStage* stage);
  void EnterOrientationAdditionalStage(int32_t orientation, libvint::IStage* stage);
  // OnStageResize's layout for a client size.
  void ResizeTo(int32_t width, int32_t height);

 private:
  // The kind's list and the stage whose lock guards it.
  std::vector<std::shared_ptr<ITndAppCommonUIView>>& ComponentList(int32_t kind, libvint::IStage*& stage);
  void ComponentsLeave(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list, libvint::IStage* stage,
                       int32_t orientation);
  void ComponentsEnter(std::vector<std::shared_ptr<ITndAppCommonUIView>>& list, libvint::IStage* stage,
                       int32_t orientation);

  CTndPokerTableBase& m_table;
  SDesignedViewport m_landscapeViewport = CTndPokerTableBase::DefaultLandscapeViewport();
  SDesignedViewport m_portraitViewport = CTndPokerTableBase::DefaultPortraitViewport();
  // The sit-in button's visibility, kept while another orientation shows.
  bool m_savedSitInVisible = false;
};

}  // namespace tndpokerlib
