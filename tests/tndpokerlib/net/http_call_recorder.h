#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tndpokerlib/net/http_listener2.h"

// One callback a client made, with what the client answered inside it.
struct SHttpCall {
  bool completed = false;
  int32_t transferCode = 0;
  int32_t httpStatus = 0;
  std::string body;
  std::string headers;
  uint64_t requestId = 0;
  std::thread::id thread;
};

// Records the completion and failure callbacks of the clients attached to
// it, so that a test can wait for them. Declare it before the clients, so
// that they are gone (their workers joined) before it is.
class CHttpCallRecorder {
 public:
  void Attach(tndpokerlib::CTndHttpListener2& client) {
    client.SetCompletedCallback(
        [this](tndpokerlib::CTndHttpListener2* c, int32_t status) { Record(c, true, 0, status); });
    client.SetFailedCallback(
        [this](tndpokerlib::CTndHttpListener2* c, int32_t code, int32_t status) { Record(c, false, code, status); });
  }

  // False when fewer calls came within the time-out.
  bool WaitForCalls(size_t count, std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_calls.size() >= count; });
  }

  std::vector<SHttpCall> Calls() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }

  SHttpCall Last() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls.empty() ? SHttpCall{} : m_calls.back();
  }

 private:
  void Record(tndpokerlib::CTndHttpListener2* client, bool completed, int32_t code, int32_t status) {
    SHttpCall call;
    call.completed = completed;
    call.transferCode = code;
    call.httpStatus = status;
    call.body = client->GetResponseBody();
    call.headers = client->GetResponseHeaders();
    call.requestId = client->GetRequestId();
    call.thread = std::this_thread::get_id();
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
    m_changed.notify_all();
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<SHttpCall> m_calls;
};

// Opens once; waiters pass from then on. Lets a test hold a worker thread
// inside a callback until the test has done its part.
class CTestGate {
 public:
  void Open() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }

  bool Wait(std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};
