#pragma once

namespace libvint {

// Told by a data provider that its data changed. Providers hold observers
// weakly; the calls come on the thread that changed the data, with the
// provider's observer lock held, so a callback may read the provider again
// but must not register or unregister observers of it.
class IDataObserver {
 public:
  virtual ~IDataObserver() = default;
  // The count, contents or order changed.
  virtual void OnChanged() = 0;
  // The data is no longer valid.
  virtual void OnInvalidated() = 0;
};

}  // namespace libvint
