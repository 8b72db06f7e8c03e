#include <algorithm>

#include "foundation/defparser/def_numbers.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/defparser/internal/def_helpers.h"

namespace tnddefparser {

namespace {

bool IsSignedInteger(int32_t type) {
  return type == CTndVariant::TYPE_INT16 || type == CTndVariant::TYPE_INT32 || type == CTndVariant::TYPE_INT64;
}

bool IsUnsignedInteger(int32_t type) {
  return type == CTndVariant::TYPE_UINT16 || type == CTndVariant::TYPE_UINT32 || type == CTndVariant::TYPE_UINT64;
}

bool IsFloating(int32_t type) { return type == CTndVariant::TYPE_FLOAT || type == CTndVariant::TYPE_DOUBLE; }

// Appends in place, so a long chain of "+" stays linear. `text` is a string variant.
void AppendText(CTndVariant& text, const TTndString<char>& tail) { text.GetStringPtr()->append(tail); }

}  // namespace

CTndDefinitionParser2::SShape CTndDefinitionParser2::ConcatObjects(CTndVariant& left, const SShape& leftShape,
                                                                   const CTndVariant& right, const SShape& rightShape) {
  const int32_t type = left.GetType();
  if (type != CTndVariant::TYPE_VECTOR && type != CTndVariant::TYPE_MAP) {
    Raise("Call of ConcatObjects is supported for map and vectors only");
  }
  if (right.GetType() != type) {
    Raise("Call of ConcatObjects requires both arguments to be of same type");
  }
  Charge(right.Count());
  SShape shape{std::max(leftShape.height, rightShape.height), TndDefSaturatingAdd(leftShape.nodes, rightShape.nodes)};
  if (type == CTndVariant::TYPE_VECTOR) {
    TndVariantVector& elements = *left.GetVectorPtr();
    const TndVariantVector& added = right.GetVector();
    elements.insert(elements.end(), added.begin(), added.end());
    return shape;
  }
  TndVariantMap& members = *left.GetMapPtr();
  for (const auto& [key, element] : right.GetMap()) {
    if (key.find('\\') != TTndString<char>::npos) {
      // The right operand is only read: it may be joined into many elements.
      CTndVariant value(*element);
      int32_t depth = 0;
      if (ApplyKeyPattern(key, left, value, depth)) {
        shape.height = std::max(shape.height, depth + rightShape.height - 1);
        CheckHeight(shape.height);
        continue;
      }
    }
    members.insert_or_assign(key, element);
  }
  return shape;
}

void CTndDefinitionParser2::AddObjects(CTndVariant& left, const CTndVariant& right) {
  Charge(1);
  const int32_t type = left.GetType();
  if (type != right.GetType() && left.IsNumber() != right.IsNumber()) {
    Raise("Call of AddObjects requires both arguments to be of same type");
  }
  if (IsSignedInteger(type)) {
    // Added as unsigned: wraps around instead of overflowing.
    const uint64_t sum = static_cast<uint64_t>(left.ToInt64()) + static_cast<uint64_t>(right.ToInt64());
    left.SetInt64(static_cast<int64_t>(sum));
    return;
  }
  if (IsUnsignedInteger(type)) {
    left.SetUInt64(left.ToUInt64() + right.ToUInt64());
    return;
  }
  if (IsFloating(type)) {
    left.SetDouble(left.ToDouble() + right.ToDouble());
    return;
  }
  if (type == CTndVariant::TYPE_STRING) {
    AppendText(left, right.GetStringRef());
    return;
  }
  if (type == CTndVariant::TYPE_VECTOR) {
    AddElements(*left.GetVectorPtr(), right.GetVector());
    return;
  }
  if (type == CTndVariant::TYPE_MAP) {
    AddMembers(*left.GetMapPtr(), right.GetMap());
  }
}

void CTndDefinitionParser2::AddElements(TndVariantVector& elements, const TndVariantVector& added) {
  for (size_t i = 0; i < added.size(); ++i) {
    if (i >= elements.size()) {
      elements.push_back(added[i]);
      continue;
    }
    MakeUnique(elements[i]);
    AddObjects(*elements[i], *added[i]);
  }
}

void CTndDefinitionParser2::AddMembers(TndVariantMap& members, const TndVariantMap& added) {
  for (const auto& [key, element] : added) {
    const auto found = members.find(key);
    if (found == members.end()) {
      members.emplace(key, element);
      continue;
    }
    MakeUnique(found->second);
    AddObjects(*found->second, *element);
  }
}

bool CTndDefinitionParser2::ApplyKeyPattern(const TTndString<char>& key, CTndVariant& target, CTndVariant& value,
                                            int32_t& depth) {
  if (key.find('\\') == TTndString<char>::npos) {
    return false;
  }
  TNameList parts;
  key.Split(parts, "\\");
  if (parts.size() < 2) {
    return false;
  }
  if (target.GetType() != CTndVariant::TYPE_MAP) {
    Raise("Not possible to use keys pattern for non-map objects");
  }
  Charge(parts.size());
  CTndVariant* node = &target;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    TndVariantPtr& slot = FindPatternSlot(*node, parts[i], key);
    MakeUnique(slot);
    node = slot.get();
  }
  // Only the last map key may be new.
  const TTndString<char>& last = parts.back();
  TndVariantMap* members = node->GetMapPtr();
  if (members != nullptr && members->find(last) == members->end()) {
    members->emplace(last, TndMakeVariant(std::move(value)));
  } else {
    FindPatternSlot(*node, last, key) = TndMakeVariant(std::move(value));
  }
  depth = static_cast<int32_t>(parts.size());
  return true;
}

TndVariantPtr& CTndDefinitionParser2::FindPatternSlot(CTndVariant& node, const TTndString<char>& part,
                                                      const TTndString<char>& key) {
  if (node.GetType() == CTndVariant::TYPE_MAP) {
    TndVariantMap& members = *node.GetMapPtr();
    const auto found = members.find(part);
    if (found == members.end()) {
      Fail("Illegal key '%s' in pattern '%s'", part.c_str(), key.c_str());
    }
    return found->second;
  }
  if (node.GetType() != CTndVariant::TYPE_VECTOR) {
    Fail("Unsupported object type by element'%s' in pattern '%s'", part.c_str(), key.c_str());
  }
  unsigned long index = 0;
  if (!TndDefReadIndex(part, index)) {
    Fail("Illegal integer '%s' for vect index in pattern '%s'", part.c_str(), key.c_str());
  }
  TndVariantVector& elements = *node.GetVectorPtr();
  if (index >= elements.size()) {
    Fail("Illegal vector index '%lu' in pattern '%s'", index, key.c_str());
  }
  return elements[index];
}

// Elements are shared by repetition copies and by the "." operator, so a
// change through one holder would show in every other one.
void CTndDefinitionParser2::MakeUnique(TndVariantPtr& element) {
  if (element.use_count() <= 1) {
    return;
  }
  Charge(element->Count() + 1);
  element = TndMakeVariant(*element);
}

}  // namespace tnddefparser
