#pragma once

#include <cstring>
#include <string>

#include "foundation/variant.h"

namespace tndpokerlib::testing {

// Type for type and bit for bit, unlike Equals (which compares integers
// across types and floating values within a margin); "" when equal.
inline std::string VariantDifference(const CTndVariant& a, const CTndVariant& b, const std::string& path = "$") {
  if (a.GetType() != b.GetType())
    return path + ": type " + std::to_string(a.GetType()) + " against " + std::to_string(b.GetType());
  switch (a.GetType()) {
    case CTndVariant::TYPE_FLOAT: {
      const float x = a.ToFloat(), y = b.ToFloat();
      return std::memcmp(&x, &y, sizeof(x)) == 0 ? "" : path + ": float bits";
    }
    case CTndVariant::TYPE_DOUBLE: {
      const double x = a.ToDouble(), y = b.ToDouble();
      return std::memcmp(&x, &y, sizeof(x)) == 0 ? "" : path + ": double bits";
    }
    case CTndVariant::TYPE_STRING:
      return a.GetStringRef() == b.GetStringRef() ? "" : path + ": text";
    case CTndVariant::TYPE_OPAQUE:
      return a.GetOpaque() == b.GetOpaque() ? "" : path + ": opaque";
    case CTndVariant::TYPE_SHARED:
      if ((a.GetShared() == nullptr) != (b.GetShared() == nullptr)) return path + ": shared target";
      return a.GetShared() == nullptr ? "" : VariantDifference(*a.GetShared(), *b.GetShared(), path + "->");
    case CTndVariant::TYPE_VECTOR: {
      const TndVariantVector &x = a.GetVector(), &y = b.GetVector();
      if (x.size() != y.size()) return path + ": element count";
      for (size_t i = 0; i < x.size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        if ((x[i] == nullptr) != (y[i] == nullptr)) return at + ": null element";
        if (x[i] == nullptr) continue;
        if (std::string found = VariantDifference(*x[i], *y[i], at); !found.empty()) return found;
      }
      return "";
    }
    case CTndVariant::TYPE_MAP: {
      const TndVariantMap &x = a.GetMap(), &y = b.GetMap();
      if (x.size() != y.size()) return path + ": entry count";
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        const std::string at = path + "." + i->first;
        if (i->first != j->first) return at + ": key " + j->first;
        if ((i->second == nullptr) != (j->second == nullptr)) return at + ": null element";
        if (i->second == nullptr) continue;
        if (std::string found = VariantDifference(*i->second, *j->second, at); !found.empty()) return found;
      }
      return "";
    }
    default:
      return a.ToUInt64() == b.ToUInt64() ? "" : path + ": integer bits";
  }
}

}  // namespace tndpokerlib::testing
