#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

// One row of the language or time-zone list: its text and the index of its
// element in the page's source list.
struct SLabelledListRow {
  TTndString<char> label;
  uint64_t sourceIndex = 0;
};

// The rows of one list of the language and time-zone page, each made from
// the row definition ("…ItemObjLandscape" / "…ItemObjPortrait", and an
// optional filler row "…EmptyBottomItem…" at the end), its check mark
// (row tag "patternCheck") shown on the selected row and its label
// ("patternLabel") in the label tag's normal or selected font and colour.
// The rows belong to the page, which takes the provider's lock while it
// rebuilds them and detaches the provider before they go. Owned (shared)
// by the page; setters on the page's window message thread, getters while
// the list lays out.
class CSettingsTabbedViewPageLangTimeZoneDataProvider : public libvint::CTndListDataProviderBase {
 public:
  CSettingsTabbedViewPageLangTimeZoneDataProvider();
  ~CSettingsTabbedViewPageLangTimeZoneDataProvider() override;

  int32_t GetCount() override;
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override;
  int32_t GetItemViewType(int32_t position) override;

  // False without definitions or without the landscape row.
  virtual bool LoadDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix);
  // The page's rows, or null: the provider then has no rows.
  virtual void SetRows(const std::vector<SLabelledListRow>* rows);
  virtual int32_t GetSelectedRow();
  virtual void SetSelectedRow(int32_t row);
  virtual void Lock() { m_mutex.lock(); }
  virtual void Unlock() { m_mutex.unlock(); }
  virtual void SetOrientation(int32_t orientation);

 private:
  const CTndVariant& FillerDefinition() const;
  bool HasFiller() const;

  CTndVariant m_itemPortrait;
  CTndVariant m_itemLandscape;
  CTndVariant m_fillerLandscape;
  CTndVariant m_fillerPortrait;
  int32_t m_selectedRow = -1;
  const std::vector<SLabelledListRow>* m_rows = nullptr;
  int32_t m_orientation = 2;
  std::recursive_mutex m_mutex;
  TTndString<char> m_checkPath;
  TTndString<char> m_labelPath;
};
