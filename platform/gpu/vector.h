#pragma once

#include <cmath>

namespace platform::gpu {

// The float vectors of the CPU programs, with the shader arithmetic they use:
// component-wise products and sums, dot products and normalisation. Colours
// are SFloat4 with x, y, z, w standing for red, green, blue and alpha.
struct SFloat2 {
  float x = 0.0f;
  float y = 0.0f;
};

struct SFloat3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct SFloat4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  SFloat3 Xyz() const { return {x, y, z}; }
};

inline bool operator==(const SFloat2& a, const SFloat2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SFloat3& a, const SFloat3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator==(const SFloat4& a, const SFloat4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline SFloat2 operator+(const SFloat2& a, const SFloat2& b) { return {a.x + b.x, a.y + b.y}; }
inline SFloat2 operator-(const SFloat2& a, const SFloat2& b) { return {a.x - b.x, a.y - b.y}; }

inline SFloat3 operator+(const SFloat3& a, const SFloat3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SFloat3 operator-(const SFloat3& a, const SFloat3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SFloat3 operator-(const SFloat3& a) { return {-a.x, -a.y, -a.z}; }
inline SFloat3 operator*(const SFloat3& a, const SFloat3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline SFloat3 operator*(float s, const SFloat3& a) { return {s * a.x, s * a.y, s * a.z}; }

inline SFloat4 operator+(const SFloat4& a, const SFloat4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline SFloat4 operator*(const SFloat4& a, const SFloat4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
inline SFloat4 operator*(const SFloat4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

inline float Dot(const SFloat3& a, const SFloat3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Dot(const SFloat4& a, const SFloat4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// As on the GPU, a zero vector normalises to NaN components.
inline SFloat3 Normalize(const SFloat3& a) { return (1.0f / std::sqrt(Dot(a, a))) * a; }

// The reflection of the incident direction about the normal: i - 2·dot(n, i)·n.
inline SFloat3 Reflect(const SFloat3& incident, const SFloat3& normal) {
  return incident - (2.0f * Dot(normal, incident)) * normal;
}

// The shader max: a NaN operand yields the other one, so max(NaN, 0) is 0.
inline float ShaderMax(float a, float b) { return std::fmax(a, b); }

}  // namespace platform::gpu
