#pragma once

#include <cstdint>
#include <memory>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
}  // namespace libvint

namespace tndpokerlib {

// What the two leaderboards lists share: a row definition per orientation
// and an optional last row, unfilled, after the rows. The providers derive
// from it and fill their rows. Owned by their page; message thread, the
// stage locked by the page or the list.
class CLeaderboardsListDataProviderBase : public libvint::CTndListDataProviderBase {
 public:
  int32_t GetCount() override;
  int32_t GetViewTypeCount() override { return HasLastRow() ? 2 : 1; }
  int32_t GetItemViewType(int32_t position) override;
  // False when unchanged; otherwise the lists are told, the rows kept.
  virtual bool SetOrientation(int32_t orientation);
  int32_t GetOrientation() const { return m_orientation; }

 protected:
  // The rows the provider holds, without the last row.
  virtual int32_t RowCount() = 0;
  // Reads prefix + "Portrait" / "Landscape" and the last rows prefix +
  // "LastPortrait" / "LastLandscape" of `definitions`.
  void ReadRowDefinitions(const CTndVariant& definitions, const TTndString<char>& prefix);
  // The view for `position`: `convertView`, or one made from the row or last
  // row definition of the orientation; null outside the rows. `isRow`
  // tells a row from the last row.
  std::shared_ptr<libvint::CDisplayObject> MakeView(int32_t position,
                                                    const std::shared_ptr<libvint::CDisplayObject>& convertView,
                                                    bool& isRow);
  // 0 portrait, 1 landscape.
  size_t OrientationIndex() const { return m_orientation == 2 ? 1 : 0; }

 private:
  bool HasLastRow() const;

  int32_t m_orientation = 2;
  CTndVariant m_rows[2];
  CTndVariant m_lastRows[2];
};

// The child of `row` at a "/"-separated index path; null for an empty path
// or no such child.
libvint::CDisplayObject* TndLeaderboardRowPart(libvint::CDisplayObject* row, const TTndString<char>& path);

}  // namespace tndpokerlib
