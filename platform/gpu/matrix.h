#pragma once

#include "platform/gpu/vector.h"

namespace platform::gpu {

// A 4x4 float matrix as a constant buffer stores it: four 16-byte registers in
// the default column-major packing, so register i holds column i. The same
// storage serves both multiplication orders the programs use:
//   MulColumn(m, p) is mul(m, p) with p a column vector on the right;
//   MulRow(p, m) is mul(p, m) with p a row vector on the left.
struct SMatrix4 {
  SFloat4 registers[4];

  static SMatrix4 Identity() {
    return {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
  }
};

inline bool operator==(const SMatrix4& a, const SMatrix4& b) {
  return a.registers[0] == b.registers[0] && a.registers[1] == b.registers[1] && a.registers[2] == b.registers[2] &&
         a.registers[3] == b.registers[3];
}

// Sum of column i times p[i].
inline SFloat4 MulColumn(const SMatrix4& m, const SFloat4& p) {
  return m.registers[0] * p.x + m.registers[1] * p.y + m.registers[2] * p.z + m.registers[3] * p.w;
}

// Component j is dot(p, column j).
inline SFloat4 MulRow(const SFloat4& p, const SMatrix4& m) {
  return {Dot(p, m.registers[0]), Dot(p, m.registers[1]), Dot(p, m.registers[2]), Dot(p, m.registers[3])};
}

// The product a·b for column vectors: (a·b)·p applies b first, then a.
inline SMatrix4 operator*(const SMatrix4& a, const SMatrix4& b) {
  return {{MulColumn(a, b.registers[0]), MulColumn(a, b.registers[1]), MulColumn(a, b.registers[2]),
           MulColumn(a, b.registers[3])}};
}

// mul((float3x3)m, v): the upper-left 3x3 of m times v as a column vector.
inline SFloat3 MulUpper3x3Column(const SMatrix4& m, const SFloat3& v) {
  return v.x * m.registers[0].Xyz() + v.y * m.registers[1].Xyz() + v.z * m.registers[2].Xyz();
}

}  // namespace platform::gpu
