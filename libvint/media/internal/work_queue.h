#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace libvint {

// A first-in first-out hand-over between threads: Push never waits, Pop
// waits for an element or for Close, after which it gives nothing.
template <class T>
class TWorkQueue {
 public:
  void Push(T value) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_items.push_back(std::move(value));
    }
    m_changed.notify_one();
  }
  // Empty once closed.
  std::optional<T> Pop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_closed || !m_items.empty(); });
    if (m_closed) {
      return std::nullopt;
    }
    T value = std::move(m_items.front());
    m_items.pop_front();
    return value;
  }
  void Close() {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_closed = true;
    }
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<T> m_items;
  bool m_closed = false;
};

}  // namespace libvint
