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
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CCircleProgressBar;
class ITndPokerDBLoyaltyFrTable;

// The loyalty badge's controller: the level as a text (and, in the 2026
// variant, as a level icon and colour), a circular bar towards the next
// level and the points multiplier. It makes no display objects: its owner
// lays the badge out, hands over the badge's root and registers the widget
// with its window; the widget finds the parts by name on each stage it is
// bound to and follows the loyalty table when told to. A click asks the
// window for the loyalty brief (110274). Runs on the owner window's message
// thread; the setters that do not lock are called under the stage's lock.
//   auto badge = std::make_shared<CTndPokerLoyaltyWidgetCtrl>();
//   badge->Create(stage->FindObjectByNameShared("loyaltyTableWidget"), definition);
//   badge->Show(true);
class CTndPokerLoyaltyWidgetCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  // Null: the data store's table, when there is a store.
  explicit CTndPokerLoyaltyWidgetCtrl(ITndPokerDBLoyaltyFrTable* table = nullptr);
  ~CTndPokerLoyaltyWidgetCtrl() override;

  // 0 for a click on the badge; 108726 and 4108 refresh and answer -1.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // `definitions` may carry "loyalty2026Variables".
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Showing fails while the loyalty table is not ready (not logged in).
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void SetTouchable(bool touchable);
  void SetEnabled(bool enabled);
  void SetDepthTest(bool depthTest);
  // 0 gives every image and text z 0; any other base numbers them in
  // depth-first order.
  void SetZ(int32_t z);
  void SetLoyaltyLevel(int32_t level);
  // Clamped into [0, 1]; NaN is refused.
  void SetProgress(float progress);
  void SetShowProgress(bool show);
  // Kept in tenths, truncated, never negative.
  void SetMultiplierValue(float multiplier);
  void SetShowMultiplier(bool show);
  void SetHideZeroMultiplier(bool hide);
  void SetAutomaticLevelUpdate(bool automatic);
  void SetAutomaticProgressUpdate(bool automatic);
  void SetClickData(const CTndVariant& data) { m_clickData = data; }

  void BindStage(libvint::IStage* stage);
  void UpdateLevel();
  void UpdateProgress();
  void UpdateProgressVisibility();
  void UpdateMultiplier();
  void UpdateMultiplierVisibility();
  void ApplyDepthTest(libvint::CDisplayObject* object);
  void ApplyZ(libvint::CDisplayObject* object);
  void ReadLevelFromTable();
  void ReadProgressFromTable();

  int32_t GetLoyaltyLevel() const { return m_level; }
  float GetProgress() const { return m_progress; }
  int32_t GetMultiplierTenths() const { return m_multiplierTenths; }
  bool IsLoyalty2026() const { return m_loyalty2026; }
  bool IsEnabled() const { return m_enabled; }

  // The progress towards the next level of a loyalty record, in [0, 1];
  // false when the record has no level list.
  static bool ProgressOf(const CTndVariant& record, float& progress);

  // The names other parts of the client use; each forwards to the operation named.
  // SetLoyaltyLevel.
  void SetLevel(int32_t level) { SetLoyaltyLevel(level); }
  // SetEnabled.
  void SetClickable(bool clickable) { SetEnabled(clickable); }
  // SetClickData.
  void SetData(const CTndVariant& data) { SetClickData(data); }
  // SetMultiplierValue.
  void SetMultiplier(float multiplier) { SetMultiplierValue(multiplier); }
  // SetShowMultiplier.
  void SetMultiplierVisible(bool visible) { SetShowMultiplier(visible); }
  // SetDepthTest.
  void SetDepthTestEnabled(bool enabled) { SetDepthTest(enabled); }
  // SetZ.
  void SetZOrderBase(int32_t z) { SetZ(z); }

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CImage* background = nullptr;
    libvint::CDisplayObject* progressContainer = nullptr;
    CCircleProgressBar* progressBar = nullptr;
    libvint::CTextField* levelText = nullptr;
    libvint::CDisplayObject* multiplierContainer = nullptr;
    libvint::CDisplayObject* multiplierImage = nullptr;
    libvint::CTextField* multiplierText = nullptr;
    libvint::CDisplayObject* disabledCover = nullptr;
  };

  void FindParts(libvint::IStage* stage, SParts& parts);
  void ApplyTag(const CTndVariant& tag);
  bool TableReady() const;
  SParts* Parts() const { return m_current; }

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  bool m_touchable = false;
  bool m_touchableKnown = false;
  bool m_enabled = true;
  bool m_enabledKnown = false;
  bool m_showProgress = false;
  bool m_automaticLevel = false;
  bool m_automaticProgress = false;
  float m_progress = 0.0f;
  int32_t m_level = 0;
  int32_t m_multiplierTenths = 0;
  bool m_showMultiplier = false;
  bool m_hideZeroMultiplier = true;
  bool m_depthTest = false;
  CTndVariant m_clickData;
  int32_t m_zBase = 0;
  int32_t m_nextZ = 0;
  TTndString<char> m_iconPrefix;
  std::vector<uint32_t> m_levelColours;
  bool m_loyalty2026 = false;
  // One set per stage bound; a set whose root was not found is tried again.
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_sets;
  SParts* m_current = nullptr;
  ITndPokerDBLoyaltyFrTable* m_table = nullptr;
};

}  // namespace tndpokerlib
