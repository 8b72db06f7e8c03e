#include "platform/browser/wire_frame.h"

#include <cstring>

namespace platform::browser {

namespace {

// The field layout of each kind: "s" a text, "i" a number, "L" the list.
const char* Layout(EFrameKind kind) {
  switch (kind) {
    case EFrameKind::kHello:
      return "ss";
    case EFrameKind::kDocument:
      return "sisis";
    case EFrameKind::kExecuteScript:
      return "sssi";
    case EFrameKind::kProcessMessage:
      return "ssL";
    case EFrameKind::kDocumentStartScript:
      return "sss";
    case EFrameKind::kTitle:
    case EFrameKind::kPopupRequest:
    case EFrameKind::kNavigationRequest:
    case EFrameKind::kConsole:
      return "ss";
    case EFrameKind::kClose:
    case EFrameKind::kQuit:
      return "";
  }
  return nullptr;
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void PutValue(std::vector<uint8_t>& out, const CValue& value) {
  out.push_back(static_cast<uint8_t>(value.GetType()));
  switch (value.GetType()) {
    case EValueType::kEmpty:
      break;
    case EValueType::kBool:
      out.push_back(value.GetBool() ? 1 : 0);
      break;
    case EValueType::kInt:
      PutU32(out, static_cast<uint32_t>(value.GetInt()));
      break;
    case EValueType::kDouble: {
      const double number = value.GetDouble();
      uint64_t bits = 0;
      std::memcpy(&bits, &number, sizeof bits);
      PutU32(out, static_cast<uint32_t>(bits));
      PutU32(out, static_cast<uint32_t>(bits >> 32));
      break;
    }
    case EValueType::kString:
      PutText(out, value.GetString());
      break;
  }
}

// Reads fields off a received frame; every read checks what is left.
class CReader {
 public:
  CReader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

  bool AtEnd() const { return m_left == 0; }

  bool U8(uint8_t& value) {
    if (m_left < 1) {
      return false;
    }
    value = *m_data++;
    --m_left;
    return true;
  }

  bool U32(uint32_t& value) {
    if (m_left < 4) {
      return false;
    }
    value = 0;
    for (int index = 0; index < 4; ++index) {
      value |= static_cast<uint32_t>(m_data[index]) << (8 * index);
    }
    m_data += 4;
    m_left -= 4;
    return true;
  }

  bool Text(std::string& text) {
    uint32_t size = 0;
    if (!U32(size) || size > m_left) {
      return false;
    }
    text.assign(reinterpret_cast<const char*>(m_data), size);
    m_data += size;
    m_left -= size;
    return true;
  }

  bool Value(CValue& value) {
    uint8_t type = 0;
    if (!U8(type)) {
      return false;
    }
    switch (static_cast<EValueType>(type)) {
      case EValueType::kEmpty:
        value = CValue();
        return true;
      case EValueType::kBool: {
        uint8_t flag = 0;
        if (!U8(flag) || flag > 1) {
          return false;
        }
        value = CValue::Bool(flag == 1);
        return true;
      }
      case EValueType::kInt: {
        uint32_t bits = 0;
        if (!U32(bits)) {
          return false;
        }
        value = CValue::Int(static_cast<int32_t>(bits));
        return true;
      }
      case EValueType::kDouble: {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!U32(low) || !U32(high)) {
          return false;
        }
        const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        value = CValue::Double(number);
        return true;
      }
      case EValueType::kString: {
        std::string text;
        if (!Text(text)) {
          return false;
        }
        value = CValue::String(std::move(text));
        return true;
      }
    }
    return false;
  }

  // Each value takes at least one byte, so a count above what is left is a lie.
  bool List(CListValue& list) {
    uint32_t count = 0;
    if (!U32(count) || count > m_left) {
      return false;
    }
    list.SetSize(count);
    for (uint32_t index = 0; index < count; ++index) {
      CValue value;
      if (!Value(value)) {
        return false;
      }
      list.SetValue(index, std::move(value));
    }
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_left;
};

}  // namespace

CWireFrame& CWireFrame::AddText(std::string text) {
  m_texts.push_back(std::move(text));
  return *this;
}

CWireFrame& CWireFrame::AddNumber(int32_t number) {
  m_numbers.push_back(number);
  return *this;
}

CWireFrame& CWireFrame::SetList(std::shared_ptr<CListValue> list) {
  m_list = std::move(list);
  return *this;
}

const std::string& CWireFrame::Text(size_t index) const {
  static const std::string kEmpty;
  return index < m_texts.size() ? m_texts[index] : kEmpty;
}

int32_t CWireFrame::Number(size_t index) const { return index < m_numbers.size() ? m_numbers[index] : 0; }

bool CWireFrame::Encode(std::vector<uint8_t>& out) const {
  const char* layout = Layout(m_kind);
  if (layout == nullptr) {
    return false;
  }
  std::vector<uint8_t> body;
  body.push_back(static_cast<uint8_t>(m_kind));
  size_t texts = 0;
  size_t numbers = 0;
  bool listUsed = false;
  for (const char* field = layout; *field != '\0'; ++field) {
    if (*field == 's') {
      if (texts >= m_texts.size()) {
        return false;
      }
      PutText(body, m_texts[texts++]);
    } else if (*field == 'i') {
      if (numbers >= m_numbers.size()) {
        return false;
      }
      PutU32(body, static_cast<uint32_t>(m_numbers[numbers++]));
    } else {
      const size_t count = m_list ? m_list->GetSize() : 0;
      PutU32(body, static_cast<uint32_t>(count));
      for (size_t index = 0; index < count; ++index) {
        PutValue(body, m_list->GetValue(index));
      }
      listUsed = true;
    }
  }
  if (texts != m_texts.size() || numbers != m_numbers.size() || (m_list && !listUsed)) {
    return false;
  }
  if (body.size() > kMaxFrameBytes) {
    return false;
  }
  out.clear();
  PutU32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

bool CWireFrame::Decode(const uint8_t* data, size_t size) {
  CReader reader(data, size);
  uint8_t kind = 0;
  if (!reader.U8(kind)) {
    return false;
  }
  const char* layout = Layout(static_cast<EFrameKind>(kind));
  if (layout == nullptr) {
    return false;
  }
  m_kind = static_cast<EFrameKind>(kind);
  m_texts.clear();
  m_numbers.clear();
  m_list.reset();
  m_wireBytes = size;
  for (const char* field = layout; *field != '\0'; ++field) {
    if (*field == 's') {
      std::string text;
      if (!reader.Text(text)) {
        return false;
      }
      m_texts.push_back(std::move(text));
    } else if (*field == 'i') {
      uint32_t bits = 0;
      if (!reader.U32(bits)) {
        return false;
      }
      m_numbers.push_back(static_cast<int32_t>(bits));
    } else {
      m_list = CListValue::Create();
      if (!reader.List(*m_list)) {
        return false;
      }
    }
  }
  return reader.AtEnd();
}

bool CWireFrame::IsRendererToBrowser(EFrameKind kind) {
  switch (kind) {
    case EFrameKind::kProcessMessage:
    case EFrameKind::kTitle:
    case EFrameKind::kPopupRequest:
    case EFrameKind::kNavigationRequest:
    case EFrameKind::kConsole:
      return true;
    default:
      return false;
  }
}

bool CWireFrame::IsBrowserToRenderer(EFrameKind kind) {
  switch (kind) {
    case EFrameKind::kHello:
    case EFrameKind::kDocument:
    case EFrameKind::kExecuteScript:
    case EFrameKind::kDocumentStartScript:
    case EFrameKind::kProcessMessage:
    case EFrameKind::kClose:
    case EFrameKind::kQuit:
      return true;
    default:
      return false;
  }
}

}  // namespace platform::browser
