#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::spine {

// Binary type codes of the skeleton file.
enum class EAttachmentType : uint8_t { kRegion, kBoundingBox, kMesh, kLinkedMesh, kPath, kPoint, kClipping };

struct SColor {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const SColor&) const = default;
};

// Frames of an attachment drawn from numbered atlas regions: frame i shows
// the region "path" + (start + i) padded to `digits`.
struct SSequence {
  int32_t count = 0;
  int32_t start = 1;
  int32_t digits = 0;
  int32_t setupIndex = 0;
  bool operator==(const SSequence&) const = default;
};

// One attachment of a skin, every type in one record; the fields a type
// does not use keep their defaults, so that two readers' models compare
// equal field by field. A linked mesh carries a copy of its parent's
// geometry once the skins are read.
struct SAttachment {
  EAttachmentType type = EAttachmentType::kRegion;
  std::string name;
  // The atlas region's name.
  std::string path;
  SColor color;
  bool hasSequence = false;
  SSequence sequence;

  // Region: placement on its bone and size.
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float width = 0.0f;
  float height = 0.0f;

  // Vertex attachments. Plain: x, y per vertex. Weighted: `bones` holds per
  // vertex its influence count then the bone indices, `vertices` per
  // influence bind x, bind y and weight.
  int32_t vertexCount = 0;
  std::vector<int32_t> bones;
  std::vector<float> vertices;

  // Mesh: uvs over the region (x, y pairs), triangles, hull vertex count.
  std::vector<float> uvs;
  std::vector<uint16_t> triangles;
  int32_t hullLength = 0;

  // Linked mesh: where the parent mesh is, and whether the parent's deform
  // and sequence timelines drive this one too.
  std::string parentSkin;
  std::string parentKey;
  bool inheritTimelines = true;

  // Path.
  bool closed = false;
  bool constantSpeed = true;
  std::vector<float> lengths;

  // Clipping: the slot after which clipping stops (-1: to the end).
  int32_t endSlot = -1;

  bool operator==(const SAttachment&) const = default;

  bool IsWeighted() const { return !bones.empty(); }
  bool IsMesh() const { return type == EAttachmentType::kMesh || type == EAttachmentType::kLinkedMesh; }
  // The number of deform values: x, y per vertex or per influence.
  size_t DeformLength() const { return IsWeighted() ? vertices.size() / 3 * 2 : vertices.size(); }
};

}  // namespace platform::spine
