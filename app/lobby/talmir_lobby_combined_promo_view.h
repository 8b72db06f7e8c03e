#pragma once

#include <cstdint>
#include <memory>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/lobby/talmir_lobby_child_view_wrapper.h"
#include "foundation/variant.h"

class CTalmirCombinedPromoView;

namespace tndpokerlib {
class IPromotionsHelperService;
}  // namespace tndpokerlib

// The lobby's promotions window (view type 10): the application's combined
// promotions view built under the container's object from the page
// definitions its creation data names. The player's close asks the container
// through the stage (110294 with a sender, which no view takes for itself);
// a page's broadcast close reaches the container directly. Made by the
// container's factory and owned by the container; runs on the lobby window's
// message thread.
class CTalmirLobbyCombinedPromoView : public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 10;

  // `hub` null: the service container's.
  explicit CTalmirLobbyCombinedPromoView(tndpokerlib::IPromotionsHelperService* hub = nullptr);
  ~CTalmirLobbyCombinedPromoView() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_wrapper.SetCreationData(data); }
  void SetViewShowData(const CTndVariant& data) override { m_wrapper.SetShowData(data); }
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override;
  // Opens on the show data's "showProviderItem", else on the first tab.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  CTalmirCombinedPromoView* GetView() const { return m_view.get(); }

 private:
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  CTalmirLobbyChildViewWrapper m_wrapper;
  std::shared_ptr<CTalmirCombinedPromoView> m_view;
};
