#include "platform/clipboard.h"

#include <atomic>
#include <mutex>
#include <variant>

namespace platform::clipboard {

namespace {

// The clipboard without a display: one content held in memory.
class CMemoryClipboard final : public IClipboard {
 public:
  bool PutUnits(std::u16string_view units) override {
    std::lock_guard lock(m_mutex);
    m_content = std::u16string(units);
    return true;
  }
  bool PutBytes(std::string_view bytes) override {
    std::lock_guard lock(m_mutex);
    m_content = std::string(bytes);
    return true;
  }
  std::optional<std::u16string> GetUnits() override { return Get<std::u16string>(); }
  std::optional<std::string> GetBytes() override { return Get<std::string>(); }
  void Empty() override {
    std::lock_guard lock(m_mutex);
    m_content = std::monostate{};
  }

 private:
  template <typename T>
  std::optional<T> Get() {
    std::lock_guard lock(m_mutex);
    if (const T* held = std::get_if<T>(&m_content)) return *held;
    return std::nullopt;
  }

  std::mutex m_mutex;
  std::variant<std::monostate, std::u16string, std::string> m_content;
};

CMemoryClipboard g_memory;
std::atomic<IClipboard*> g_used{nullptr};

IClipboard& Used() {
  IClipboard* used = g_used.load(std::memory_order_acquire);
  return used != nullptr ? *used : g_memory;
}

}  // namespace

bool PutUnits(std::u16string_view units) { return Used().PutUnits(units); }

bool PutBytes(std::string_view bytes) { return Used().PutBytes(bytes); }

std::optional<std::u16string> GetUnits() { return Used().GetUnits(); }

std::optional<std::string> GetBytes() { return Used().GetBytes(); }

void Empty() { Used().Empty(); }

void UseClipboard(IClipboard* store) { g_used.store(store, std::memory_order_release); }

}  // namespace platform::clipboard
