#pragma once

#include "foundation/string.h"
#include "libvint/core/ievent.h"

namespace libvint {

// The event object raised through a dispatcher: a type name such as
// "next_frame", a bubbles flag fixed at construction and an untyped pointer to
// data the raiser owns. Short-lived: it exists for one dispatch.
//   CEvent event("close", false, handle); window.DispatchEvent(&event);
class CEvent : public IEvent {
 public:
  CEvent(const TTndString<char>& type, bool bubbles, void* data);

  void StopPropagation() override { m_propagationStopped = true; }
  void StopImmediatePropagation() override { m_immediatePropagationStopped = true; }
  bool IsStopped() const override;
  bool IsPropagationStopped() const override { return m_propagationStopped; }
  bool IsImmediatePropagationStopped() const override { return m_immediatePropagationStopped; }
  IEventDispatcher* GetTarget() const override { return m_target; }
  IEventDispatcher* GetCurrentTarget() const override { return m_currentTarget; }
  void SetTarget(IEventDispatcher* target) override { m_target = target; }
  void SetCurrentTarget(IEventDispatcher* currentTarget) override { m_currentTarget = currentTarget; }
  const TTndString<char>& GetType() const override { return m_type; }
  bool Bubbles() const override { return m_bubbles; }
  void* GetData() const override { return m_data; }

 private:
  TTndString<char> m_type;
  bool m_bubbles;
  void* m_data;
  bool m_propagationStopped = false;
  bool m_immediatePropagationStopped = false;
  IEventDispatcher* m_target = nullptr;
  IEventDispatcher* m_currentTarget = nullptr;
};

}  // namespace libvint
