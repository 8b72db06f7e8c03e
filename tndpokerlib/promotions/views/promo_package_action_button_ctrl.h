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
class IImage;
}  // namespace libvint

namespace tndpokerlib {

class IPromotionsPackageService;

// A button that exists only while a promotion package runs: its look (a
// texture and a colour per state), the objects that take the touch, the
// colours and the textures, and the messages it posts come from the
// package's properties under the key its root's tag names
// ("servicePropsKey"), read again at each showing. It shows on 109044,
// hides on 109045 and 108992, and reads the package again on 109046. Owned by
// the lobby, which registers it with its window; runs on that window's
// message thread, taking the stage's lock for its display changes.
//   auto button = std::make_shared<CTndPromoPackageActionButtonCtrl>();
//   button->Create(stage->FindObjectByNameShared("lobbyOpenPromotionPackageOverlayButton"), CTndVariant());
class CTndPromoPackageActionButtonCtrl : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  static constexpr uint32_t kWhite = 0xFFFFFFFF;

  // Null: the container's package service, looked up now.
  explicit CTndPromoPackageActionButtonCtrl(IPromotionsPackageService* service = nullptr);
  ~CTndPromoPackageActionButtonCtrl() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  // The root starts hidden; the record is not used.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Showing fails without a running package whose properties load.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool IsSelected() const { return m_selected; }
  void SetSelected(bool selected);

  void BindStage(libvint::IStage* stage);
  bool LoadProperties();
  void ResetProperties();
  bool SetupChildren(int32_t orientation);
  void UpdateVisuals();

  // The object that takes the touch on the current stage; null before a showing.
  libvint::CDisplayObject* GetTouchObject() const;

 private:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* touch = nullptr;
    std::vector<libvint::CDisplayObject*> colourObjects;
    std::vector<libvint::IImage*> textureImages;
  };

  void ReadProperties(const CTndVariant& properties);
  void PostThroughStage(int32_t id);
  void ShowRoot(bool show);

  IPromotionsPackageService* m_service = nullptr;
  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_propertiesKey;
  int32_t m_clickNormal = 0;
  int32_t m_clickSelected = 0;
  int32_t m_setNormal = 0;
  int32_t m_setSelected = 0;
  TTndString<char> m_textureNormal;
  TTndString<char> m_textureSelected;
  TTndString<char> m_textureHoverNormal;
  TTndString<char> m_textureHoverSelected;
  uint32_t m_colourNormal = kWhite;
  uint32_t m_colourSelected = kWhite;
  uint32_t m_colourHoverNormal = kWhite;
  uint32_t m_colourHoverSelected = kWhite;
  // A copy: the service may replace its package while the button shows.
  CTndVariant m_childrenSetup;
  bool m_propertiesLoaded = false;
  bool m_enabled = true;
  bool m_hovered = false;
  bool m_selected = false;
  std::map<libvint::IStage*, std::unique_ptr<SParts>> m_sets;
  SParts* m_current = nullptr;
};

}  // namespace tndpokerlib
