#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/table/promowidgets/itridora21_table_progress_nudge.h"

namespace libvint {
class CDisplayObject;
class IStage;
}  // namespace libvint

namespace tndpokerlib {

class CTridora21ProgressBarCtrl;
class IPromotionProviderItemTridora21;

// The token-wheel nudge of a jackpot table: the root object under its name
// with a close button (name + "ButtonClose") and, when the root's tag names
// one ("progressCtrlObjId"), the multiplier bar, which it owns and hands the
// window's messages it does not take itself. Shown only while the promotions
// hub holds an active token-wheel item. Owned (shared) by its table, made
// afresh at each reveal; every call comes on the table window's message
// thread. The item is borrowed from the hub while shown.
class CTridora21TableProgressNudge : public ITridora21TableProgressNudge {
 public:
  CTridora21TableProgressNudge();
  ~CTridora21TableProgressNudge() override;

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;

  void SetInstanceId(const TTndString<char>& instance) override { m_instance = instance; }
  virtual void BindToStage(libvint::IStage* stage);

  const TTndString<char>& GetInstanceId() const { return m_instance; }
  // Null without one.
  CTridora21ProgressBarCtrl* GetProgressBar() const { return m_bar.get(); }

 private:
  struct SBinding {
    std::shared_ptr<libvint::CDisplayObject> root;
    std::shared_ptr<libvint::CDisplayObject> closeButton;
  };
  SBinding* Binding() const { return m_bindings.Current(); }

  // The hub's token-wheel item, null without one.
  static IPromotionProviderItemTridora21* FindItem();
  bool IsItemActive();

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  TTndString<char> m_name;
  TTndString<char> m_instance;
  TTndStageBindings<SBinding> m_bindings;
  IPromotionProviderItemTridora21* m_item = nullptr;
  std::shared_ptr<CTridora21ProgressBarCtrl> m_bar;
};

}  // namespace tndpokerlib
