#pragma once

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/istage.h"
#include "tests/tndpokerlib/table/table_module_fixture.h"
#include "tndpokerlib/shell/message_box_request.h"

namespace tabletest {

// A variant's library table (TBase) as the variant tests open it: on the
// definition of the test's choosing, its game stage announcing its
// background at once; it records the messages it handles and the message
// boxes it asks for, keeps their answers and counts its drains of the
// server-message queue. Written on the table's message thread, read by the
// test's.
template <class TBase>
class TRecordingVariantTable : public TBase {
 public:
  explicit TRecordingVariantTable(const std::string& definitionPath) { this->SetTableDefinitionPath(definitionPath); }

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override {
    Record(id, data);
    return TBase::OnMessage(sender, id, data);
  }
  void ShowTableMessageBox(const TTndString<char>& title, const TTndString<char>& text, int32_t buttons,
                           tndpokerlib::STableMessageBoxRequest::TResultFunction result,
                           const std::vector<TTndString<char>>& arguments, const TTndString<char>& footer,
                           int32_t timeout) override {
    {
      const std::lock_guard lock(m_logMutex);
      m_boxes.push_back(BoxText(text, buttons, arguments));
      m_answers.push_back(result);
    }
    TBase::ShowTableMessageBox(title, text, buttons, std::move(result), arguments, footer, timeout);
  }
  // The ids of the messages handled so far that are in `ids`, in order.
  std::vector<uint32_t> Seen(const std::vector<uint32_t>& ids) {
    const std::lock_guard lock(m_logMutex);
    std::vector<uint32_t> seen;
    for (const auto& [id, data] : m_handled) {
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) seen.push_back(id);
    }
    return seen;
  }
  std::vector<CTndVariant> Payloads(uint32_t id) {
    const std::lock_guard lock(m_logMutex);
    std::vector<CTndVariant> found;
    for (const auto& [handled, data] : m_handled) {
      if (handled == id) found.push_back(data);
    }
    return found;
  }
  size_t HandledCount() {
    const std::lock_guard lock(m_logMutex);
    return m_handled.size();
  }
  std::vector<std::string> Boxes() {
    const std::lock_guard lock(m_logMutex);
    return m_boxes;
  }
  // Answers the box with that index as the player would.
  void Answer(size_t box, int32_t button) {
    tndpokerlib::STableMessageBoxRequest::TResultFunction answer;
    {
      const std::lock_guard lock(m_logMutex);
      if (box < m_answers.size()) answer = m_answers[box];
    }
    if (answer) answer(button, CTndVariant());
  }
  int Drains() const { return m_drains.load(); }
  bool IsLoaded() const { return m_loaded; }

 protected:
  void Record(uint32_t id, const CTndVariant& data) {
    const std::lock_guard lock(m_logMutex);
    m_handled.push_back({id, data});
  }
  // What the log keeps of a box the table asks for.
  virtual std::string BoxText(const TTndString<char>& text, int32_t, const std::vector<TTndString<char>>&) {
    return text.c_str();
  }
  void BuildGameStage(libvint::IStage* stage) override {
    TBase::BuildGameStage(stage);
    this->PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  }
  void OnTableLoaded() override {
    TBase::OnTableLoaded();
    m_loaded = true;
  }
  void ProcessQueuedMessages() override {
    const bool applies = this->GetQueuedServerMessageCount() > 0;
    TBase::ProcessQueuedMessages();
    if (applies) ++m_drains;
  }

 private:
  std::mutex m_logMutex;
  std::vector<std::pair<uint32_t, CTndVariant>> m_handled;
  std::vector<std::string> m_boxes;
  std::vector<tndpokerlib::STableMessageBoxRequest::TResultFunction> m_answers;
  std::atomic<int> m_drains{0};
  std::atomic<bool> m_loaded{false};
};

}  // namespace tabletest
