#pragma once

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/json.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"

namespace tndpokerlib {

// Keeps every message the server connection posts, for the tests to wait on.
class CRecordingPoster : public ITndNetMessagePoster {
 public:
  struct SPost {
    uint32_t id;
    CTndVariant data;
    bool mainWindowOnly;
  };

  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override { return Record(id, data, false); }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return Record(id, data, true); }

  std::vector<SPost> Posts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posts;
  }
  std::vector<SPost> PostsOf(uint32_t id) const {
    std::vector<SPost> found;
    for (const SPost& post : Posts()) {
      if (post.id == id) found.push_back(post);
    }
    return found;
  }
  // Waits until `accept` holds for the posts so far; false after the timeout.
  // `accept` runs on a copy, outside the lock, so it may call back in.
  bool WaitFor(const std::function<bool(const std::vector<SPost>&)>& accept,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      const std::vector<SPost> posts = m_posts;
      const size_t seen = m_recorded;
      lock.unlock();
      if (accept(posts)) return true;
      lock.lock();
      if (!m_changed.wait_until(lock, deadline, [&] { return m_recorded != seen; })) return false;
    }
  }
  // Waits for a post of the id whose data satisfies `accept` (any data without one).
  bool WaitForPost(uint32_t id, const std::function<bool(const CTndVariant&)>& accept = {},
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
    return WaitFor(
        [&](const std::vector<SPost>& posts) {
          for (const SPost& post : posts) {
            if (post.id == id && (!accept || accept(post.data))) return true;
          }
          return false;
        },
        timeout);
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posts.clear();
  }

 private:
  bool Record(uint32_t id, const CTndVariant& data, bool mainWindowOnly) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_posts.push_back({id, data, mainWindowOnly});
      ++m_recorded;
    }
    m_changed.notify_all();
    return true;
  }

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<SPost> m_posts;
  size_t m_recorded = 0;
};

// A connection that keeps what it is given to send; its state is the test's.
class CRecordingConnection : public IXmppManagedConnection {
 public:
  struct SSent {
    std::string json;
    std::string address;
    CTndVariant params;
  };

  int32_t GetState() const override { return m_state.load(); }
  int32_t GetDisconnectionReason() const override { return 0; }
  bool Send(const CTndObject& command, const TTndString<char>& address) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    CTndVariant params;
    command.Get("params", params);
    m_sent.push_back({TndObjectToJson(command), address, params});
    return true;
  }
  bool Open() override {
    m_state.store(XMPP_STATE_LOGGED_IN);
    return true;
  }
  void Close() override { m_state.store(XMPP_STATE_DISCONNECTED); }

  void SetState(int32_t state) { m_state.store(state); }
  std::vector<SSent> Sent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
  }

 private:
  std::atomic<int32_t> m_state{XMPP_STATE_DISCONNECTED};
  mutable std::mutex m_mutex;
  std::vector<SSent> m_sent;
};

}  // namespace tndpokerlib
