#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"

namespace libvint {
class CDisplayObject;
class CFragmentFilter;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTndInfoBubbleCtrl;

// The tournament cup's full view: the cup's path drawn with arrows between
// its stages, the second-chance wild cards and the final's logo. A click on
// one of them lights it with a glow and opens its explanation in an info
// bubble; the background or the bubble's close takes the light off; the
// close button hides the view. Its frame lies on the stage (a layout of the
// configuration may take its place on first show). Owned by the cup page;
// message thread, display changes under the stage lock (the page may
// already hold it).
class CFrenchCupPromoFullViewPopup : public libvint::IWindowMessageCallback {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    // The arrows, then the wild-card items, then the final's logo.
    std::vector<libvint::CDisplayObject*> items;
  };

  CFrenchCupPromoFullViewPopup();
  ~CFrenchCupPromoFullViewPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // `container` names the frame and carries "configurationDefId" in its tag,
  // the entry of `definitions` that configures the view.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant* definitions);
  bool IsShown() const { return m_shown; }
  // Always false.
  bool Show(bool show);
  void SetOrientation(uint32_t orientation);
  void Resize(uint32_t orientation, libvint::IStage* stage);

  virtual void BuildLayout(libvint::IStage* stage, uint32_t orientation);
  // Lights item `index` and puts out the one lit before; -1 lights none.
  virtual void SelectItem(int32_t index);

  SParts* GetParts() const { return m_parts; }
  int32_t GetSelectedItem() const { return m_selected; }
  CTndInfoBubbleCtrl* GetInfoBubble() const { return m_bubble.get(); }

 private:
  void FindParts(SParts& parts, libvint::IStage* stage);
  bool IsItem(int32_t index) const;

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_containerName;
  bool m_shown = false;
  const CTndVariant* m_configuration = nullptr;
  TTndString<char> m_layoutPrefix;
  const CTndVariant* m_definitions = nullptr;
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_layouts;
  SParts* m_parts = nullptr;
  std::shared_ptr<CTndInfoBubbleCtrl> m_bubble;
  // Portrait first, landscape second.
  std::shared_ptr<libvint::CFragmentFilter> m_glow[2];
  int32_t m_selected = -1;
};

}  // namespace tndpokerlib
