#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/promowidgets/itridora_boost_prize_info_popup.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

// The boost prize popup of a jackpot table: the root object under its name,
// a close button (name + "ButtonClose") and the prize text (name +
// "TextPrize"), which shows the language id "tridoraBoost.prize.desc.<n>"
// of the prize index. Owned (shared) by its table, one per table; every call
// comes on the table window's message thread.
class CTridoraBoostPrizeInfoPopup : public ITridoraBoostPrizeInfoPopup {
 public:
  CTridoraBoostPrizeInfoPopup();
  ~CTridoraBoostPrizeInfoPopup() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void CloseByOutsideTouch() override { Show(false); }
  bool ContainsObject(libvint::IDisplayObject* object) override;

  void SetPrizeIndex(int32_t index) override;
  virtual void BindToStage(libvint::IStage* stage);
  virtual void UpdatePrizeText();

  int32_t GetPrizeIndex() const { return m_prizeIndex; }

 private:
  struct SBinding {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
    std::shared_ptr<libvint::CDisplayObject> prizeText;
  };
  SBinding* Binding() const { return m_bindings.Current(); }

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  int32_t m_prizeIndex = 0;
  TTndStageBindings<SBinding> m_bindings;
};

}  // namespace tndpokerlib
