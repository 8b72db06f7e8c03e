#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/table/popups/prize_drop_promo_table_views.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
class IAnimation;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The prize-drop win at a table: the won tier's icon and the prize text,
// built from the table definition's record for the orientation under the
// dynamic popups' container and shown until the table hides it (109412,
// 109413). Made on the first win by the table, which owns it; runs on the
// table window's message thread, display changes under the stage lock.
class CTndPrizeDropPromoTableWinPopup : public libvint::IWindowMessageCallback, public ITndPrizeDropPromoTableWinPopup {
 public:
  CTndPrizeDropPromoTableWinPopup();
  ~CTndPrizeDropPromoTableWinPopup() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetDefinitionName(const TTndString<char>& name) override { m_definitionName = name; }
  void SetPrize(const TTndString<char>& prize, int32_t tier) override;
  // Builds the orientation's popup on `stage` the first time; false when
  // its definition or container is missing (tried again at the next call).
  virtual bool Bind(libvint::IStage* stage, int32_t orientation);
  virtual void UpdateContent();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& container, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

 private:
  struct SRecord {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* appear = nullptr;
    libvint::CDisplayObject* tierIcon = nullptr;
    libvint::CTextField* description = nullptr;
  };
  libvint::IAnimation* Appear() const;
  void Post(uint32_t id);

  libvint::IStage* m_stage = nullptr;
  TTndString<char> m_containerName;
  TTndString<char> m_rootName;
  bool m_shown = false;
  CTndVariant m_definitions;
  TTndString<char> m_definitionName;
  int32_t m_tier = 0;
  TTndString<char> m_prize;
  TTndStageBindings<SRecord> m_records;
  CTndVariant m_tierIconColours;
  CTndVariant m_tierIconTextures;
};

}  // namespace tndpokerlib
