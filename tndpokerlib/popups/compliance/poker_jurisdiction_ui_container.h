#pragma once

#include <cstdint>
#include <memory>

#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace tndpokerlib {

class CTndPokerJurisdictionUIItemBase;

// The regulated markets' controls around the lobby and the tables: one item,
// chosen by the session's jurisdiction ("DE", "DK", "SE", "EE", "FR", "NL",
// exact case), made while the player is connected (at Create when the
// jurisdiction is known, at every connection) and dropped at disconnection.
// Owned by the lobby's layout or a table's UI stage, one per owner; runs on
// the owner's window message thread.
class CTndPokerJurisdictionUIContainer : public libvint::IWindowMessageCallback, public ITndAppCommonUIView {
 public:
  CTndPokerJurisdictionUIContainer();
  ~CTndPokerJurisdictionUIContainer() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  virtual void DestroyItem();
  // A new item for the session's jurisdiction; null for any other code.
  virtual std::unique_ptr<CTndPokerJurisdictionUIItemBase> CreateItemForJurisdiction();
  virtual bool EnsureItem();

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& root, const CTndVariant& definitions) override;
  bool IsShown() override { return m_item != nullptr; }
  bool Show(bool) override { return false; }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override { return m_root.lock(); }

  CTndPokerJurisdictionUIItemBase* GetItem() const { return m_item.get(); }

 private:
  libvint::IStage* m_stage = nullptr;
  std::weak_ptr<libvint::IDisplayObject> m_root;
  std::unique_ptr<CTndPokerJurisdictionUIItemBase> m_item;
};

}  // namespace tndpokerlib
