#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

class CTalmirLobbySDITicketsViewFilterModel;

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class CLangLocalizer;
}  // namespace libvint

// The rows of the my-tickets view's filter list: one item row per visible
// entry of the filter model, indented by level, its label and count in the
// normal or selected colour, and a bottom filler row when the definitions
// have one. Made shared by the view, which owns the model it reads and
// detaches it in its destructor; once detached it answers no rows. Read by
// the list view on the render thread under the stage lock; the view changes
// the rows under the same lock.
//   provider->LoadDefinition(definitions, "ticketsFilterList"); list->SetDataProvider(provider);
class CTalmirLobbySDITicketsViewFilterListDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kItemRow = 0;
  static constexpr int32_t kFillerRow = 1;

  // Null creator: the engine's; null localizer: labels show the texts only.
  CTalmirLobbySDITicketsViewFilterListDataProvider(const CTalmirLobbySDITicketsViewFilterModel* owner,
                                                   libvint::CLangLocalizer* localizer,
                                                   libvint::CDisplayObjectsCreator* creator,
                                                   std::function<int32_t()> deviceOrientation);

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t /*position*/) override { return CTndVariant(); }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;

  // False without definitions or prefix, without prefix + "DataProviderConfig"
  // or without a non-empty prefix + "ItemLandscape" record.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True, with the rows told, when the orientation changed.
  bool SetOrientation(int32_t orientation);
  bool ShowsActiveTicketsCount() const { return m_showActiveTicketsCount; }
  // The owner goes: no rows from here on. Call under the stage lock.
  void Detach() { m_owner.store(nullptr); }

  uint32_t GetNormalColor() const { return m_colorNormal; }
  uint32_t GetSelectedColor() const { return m_colorSelected; }

 private:
  struct SPatterns {
    TTndString<char> wrapContainer;
    TTndString<char> textLabel;
    TTndString<char> textAmount;
  };

  const CTndVariant& FillerDefinition() const;
  void ReadPatterns(const CTndVariant& record, SPatterns& out);
  void FillItem(libvint::CDisplayObject& view, int32_t position);

  std::atomic<const CTalmirLobbySDITicketsViewFilterModel*> m_owner;
  libvint::CLangLocalizer* m_localizer;
  libvint::CDisplayObjectsCreator* m_creator;
  std::function<int32_t()> m_deviceOrientation;
  CTndVariant m_itemLandscape;
  CTndVariant m_fillerLandscape;
  CTndVariant m_itemPortrait;
  CTndVariant m_fillerPortrait;
  uint32_t m_colorNormal = 0;
  uint32_t m_colorSelected = 0;
  SPatterns m_portrait;
  SPatterns m_landscape;
  float m_levelIndent = 0.0f;
  float m_openSectionSpacing = 0.0f;
  bool m_showActiveTicketsCount = false;
  int32_t m_orientation = 2;
};
