#pragma once

#include <cstdint>
#include <memory>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "app/lobby/talmir_lobby_child_view_wrapper.h"
#include "tndpokerlib/lobby/poker_lobby_identity_create_view.h"

// The identity view as the lobby container's view type 13: it builds its
// page from the definition named by the creation data's
// "pageContainerDefPrefix" under the container's page object of each stage,
// takes a string show data as the alias of the identity to edit, and asks the
// container to close it (210314) instead of hiding itself. Made by the
// container's factory and owned by the container; runs on the lobby window's
// message thread like the view it wraps.
class CTalmirLobbyIdentityCreateView : public tndpokerlib::CTndPokerLobbyIdentityCreateView,
                                       public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 13;

  ~CTalmirLobbyIdentityCreateView() override = default;

  void SetViewCreationData(const CTndVariant& data) override { m_wrapper.SetCreationData(data); }
  void SetViewShowData(const CTndVariant& data) override { m_wrapper.SetShowData(data); }
  // `parent` is the container's page object, `configuration` the lobby's
  // definitions map (kept, borrowed).
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& configuration) override;
  bool IsShown() override { return CTndPokerLobbyIdentityCreateView::IsShown(); }
  bool Show(bool show) override { return CTndPokerLobbyIdentityCreateView::Show(show); }
  void SetOrientation(int32_t orientation, int32_t extra = 0) override {
    CTndPokerLobbyIdentityCreateView::SetOrientation(orientation, extra);
  }
  void Resize(int32_t orientation, libvint::IStage* stage) override {
    CTndPokerLobbyIdentityCreateView::Resize(orientation, stage);
  }
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    return CTndPokerLobbyIdentityCreateView::OnMessage(sender, id, data);
  }

  // Tests build with their own creator.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_wrapper.SetCreator(creator); }
  bool HasLayoutFor(libvint::IStage* stage) const { return HasObjectsFor(stage); }

 protected:
  void AttachToStage(libvint::IStage* stage, int32_t orientation) override { BindLayout(stage, orientation); }
  void Close(bool done) override;
  void ApplyPageParameter() override;

 private:
  void BindLayout(libvint::IStage* stage, int32_t orientation);

  CTalmirLobbyChildViewWrapper m_wrapper;
};
