#include "app/shell/table_settings_popup.h"

#include "app/settings/settings_tabbed_view.h"
#include "libvint/core/istage.h"
#include "tndpokerlib/table/poker_table_base.h"

namespace {

constexpr const char* kPopupObject = "tableSettingsTabbedView";

std::shared_ptr<CSettingsTabbedView> MakePopup(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& definitions) {
  libvint::IStage* modal = table.GetModalStage();
  if (modal == nullptr) return nullptr;
  const std::shared_ptr<libvint::IDisplayObject> parent = modal->FindObjectByNameShared(kPopupObject);
  auto popup = std::make_shared<CSettingsTabbedView>();
  popup->SetLayoutType(0);
  popup->SetTableType(table.GetTableKind());
  if (!parent || !popup->Create(parent, definitions)) return nullptr;
  table.AddModuleComponent(popup);
  table.AttachComponent(popup, tndpokerlib::CTndPokerTableBase::kComponentModal);
  table.AddMessageCallback(popup);
  return popup;
}

}  // namespace

bool TalmirOpenTableSettings(tndpokerlib::CTndPokerTableBase& table, const CTndVariant& definitions,
                             std::shared_ptr<CSettingsTabbedView>& popup, const CTndVariant& request) {
  if (!popup) popup = MakePopup(table, definitions);
  if (!popup) return false;
  if (request.GetType() == CTndVariant::TYPE_MAP) popup->SetCreationData(request);
  popup->Show(true);
  return true;
}

void TalmirReleaseTableSettings(const std::shared_ptr<CSettingsTabbedView>& popup) {
  if (popup) popup->ReleasePages();
}
