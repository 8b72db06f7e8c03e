#pragma once

#include "app/dashboard/dashboard_view_widget_control_base.h"
#include "foundation/string.h"

// A link tile: its layout only; a touch opens the configured link through
// the client's shared link listener (configured link ids, else only web
// addresses), and a click also posts the definition's message. Owned by the
// dashboard view; runs on the lobby window's message thread.
class CDashboardWidgetControlMorvikCommunity : public CDashboardViewWidgetControlBase {
 protected:
  bool LoadDefinition(const CTndVariant& data) override;
  void OnLayoutCreated(libvint::IStage* stage, int32_t orientation, SLayout& layout) override;
  // A tile with a link stays touchable without a click message.
  void RefreshContent() override;

 private:
  TTndString<char> m_linkId;
};
