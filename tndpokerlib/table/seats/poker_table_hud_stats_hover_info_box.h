#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CEventListener;
class CImage;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The desktop's box that explains one advanced HUD statistic while the
// pointer rests on it: the value, an image in the statistic's colour and its
// description. The table makes it on the first 109244 in its dynamic-popups
// container, hands it the payload (SetData) and shows or hides it; it is
// placed while invisible and revealed one layout pass later, clamped to the
// stage. Owned by the table; Show and OnMessage run on the table window's
// message thread, the placement on the stage's layout pass, display changes
// under the stage lock. Configuration "defTableHUDElementsConfiguration", box
// records "defTableHudElementsStatHoverInfoBoxLandscape"/"Portrait".
class CTndPokerTableHUDStatsHoverInfoBox : public libvint::IWindowMessageCallback,
                                           public ITndAppCommonUIView,
                                           public std::enable_shared_from_this<CTndPokerTableHUDStatsHoverInfoBox> {
 public:
  CTndPokerTableHUDStatsHoverInfoBox();
  ~CTndPokerTableHUDStatsHoverInfoBox() override;

  // Never consumes: 109245 of the shown seat hides the box.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void SetData(const CTndVariant& data) { m_data = data; }
  virtual void BuildForStage(libvint::IStage* stage, int32_t orientation);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t, libvint::IStage*) override {}
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  struct SHUDHoverInfoBoxParts {
    std::shared_ptr<libvint::CDisplayObject> box;
    std::shared_ptr<libvint::CDisplayObject> image;
    std::shared_ptr<libvint::CTextField> valueText;
    std::shared_ptr<libvint::CTextField> descriptionText;
  };
  const SHUDHoverInfoBoxParts* GetCurrentParts() const { return m_current; }

 private:
  void OnLayoutPass();
  void StopListening();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndString<char> m_boxName;
  CTndVariant m_data;
  CTndVariant m_definitions;
  uint32_t m_colors[3] = {0, 0, 0};
  TTndString<char> m_descriptions[3];
  float m_offsetX = 0.0f;
  float m_offsetY = 0.0f;
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  bool m_placementPending = true;
  int32_t m_seat = -1;
  std::unordered_map<libvint::IStage*, std::unique_ptr<SHUDHoverInfoBoxParts>> m_partsByStage{8};
  SHUDHoverInfoBoxParts* m_current = nullptr;
};

}  // namespace tndpokerlib
