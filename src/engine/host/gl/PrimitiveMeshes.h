#pragma once
// Small meshes built in code in the GPU layer's vertex layout: a box with flat faces, a cylinder
// with smooth sides and flat caps, and a flat quad facing -Z (towards a default camera).

#include "engine/host/gl/GpuTypes.h"

namespace engine::gl {

MeshData MakeBox(Vec3 size, Color color = Color::White());
MeshData MakeCylinder(float radius, float height, int segments, Color color = Color::White());
MeshData MakeQuad(Vec2 size, Color color = Color::White());

}  // namespace engine::gl
