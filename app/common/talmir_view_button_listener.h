#pragma once

#include <functional>
#include <memory>

namespace libvint {
class CDisplayObject;
class CEventListener;
}  // namespace libvint

// A common view's listener on one of its buttons (the close button): runs
// the action on each touch end while bound. Held by value by the view, which
// binds it to each root it attaches to; Bind and Unbind run under the view's
// lock, the action on the thread that dispatches the touch (the action holds
// its view weakly).
class CTalmirViewButtonListener {
 public:
  CTalmirViewButtonListener() = default;
  ~CTalmirViewButtonListener() { Unbind(); }
  CTalmirViewButtonListener(const CTalmirViewButtonListener&) = delete;
  CTalmirViewButtonListener& operator=(const CTalmirViewButtonListener&) = delete;

  // Listens on the object of `name` below `root` (after dropping the last
  // one); false when there is no such object.
  bool Bind(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name, std::function<void()> action);
  void Unbind();

 private:
  std::shared_ptr<libvint::CDisplayObject> m_button;
  std::shared_ptr<libvint::CEventListener> m_listener;
};
