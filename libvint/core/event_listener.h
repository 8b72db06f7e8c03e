#pragma once

#include <functional>
#include <memory>

#include "foundation/string.h"
#include "libvint/core/ievent.h"

namespace libvint {

// A callback for one event type. Its owner keeps the shared pointer for as long
// as it wants to be called; dispatchers hold it weakly, so releasing it is
// enough to stop the calls and registering never extends the owner's life.
//   m_onFrame = CEventListener::Create("next_frame", [this](IEvent*) { Tick(); });
//   boss.AddEventListener(m_onFrame);
class CEventListener {
  // Only Create can make one, so that every listener lives in a shared allocation.
  struct SCreateKey {
    explicit SCreateKey() = default;
  };

 public:
  using TCallback = std::function<void(IEvent*)>;

  // One allocation holds the listener and its reference counts.
  static std::shared_ptr<CEventListener> Create(const TTndString<char>& type, TCallback callback);

  virtual ~CEventListener() = default;

  const TTndString<char>& GetType() const { return m_type; }
  const TCallback& GetCallback() const { return m_callback; }

  CEventListener(SCreateKey, const TTndString<char>& type, TCallback callback);

 private:
  TTndString<char> m_type;
  TCallback m_callback;
};

}  // namespace libvint
