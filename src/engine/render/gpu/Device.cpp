#include "engine/render/gpu/Device.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/Painter.h"
#include "engine/render/Quality.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace WendraGame::gpu {

namespace {

/// Not a smart pointer: at exit the context may be gone before any static destructor runs.
Device* device = nullptr;

bool IsSoftwareRasteriser(std::string_view deviceName) {
    constexpr std::string_view MARKS[] = {"llvmpipe", "softpipe", "SwiftShader"};
    return std::ranges::any_of(MARKS, [&](std::string_view mark) { return deviceName.find(mark) != deviceName.npos; });
}

/// A software rasteriser takes memory for the vertices of every draw and gives it back at every flush. The C library
/// would then return the top of the heap to the system each time and fault fresh pages in on the next frame, which
/// costs a 3D scene about a third of its main thread; keeping up to this much free memory in hand avoids that.
void KeepFreedMemoryInHand() {
#ifdef __GLIBC__
    constexpr int KEPT_BYTES = 64 << 20;
    constexpr int LARGEST_FROM_HEAP = 16 << 20;
    mallopt(M_TRIM_THRESHOLD, KEPT_BYTES);
    mallopt(M_MMAP_THRESHOLD, LARGEST_FROM_HEAP);
#endif
}

void DescribeAttribute(Attribute attribute, int components, GLenum type, size_t offset) {
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, type, type != GL_FLOAT, sizeof(Vertex),
                          reinterpret_cast<void*>(offset));
}

}

Device& Device::Instance() {
    if (!device) {
        Window::RequireContext();
        device = new Device;
    }
    return *device;
}

bool Device::Exists() {
    return device != nullptr;
}

void Device::Destroy() {
    delete std::exchange(device, nullptr);
}

Device::Device() {
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Platform::Facts().graphicsDeviceName = name;
    softwareRasteriser = IsSoftwareRasteriser(name);
    replacesByBlending = softwareRasteriser && __builtin_cpu_supports("avx512f");
    if (softwareRasteriser) {
        Quality::PreferThrift();
        KeepFreedMemoryInHand();
    }

    glBindVertexArray(batchLayout);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndices);
    DescribeAttribute(POSITION, 3, GL_FLOAT, offsetof(Vertex, position));
    DescribeAttribute(UV, 2, GL_FLOAT, offsetof(Vertex, uv));
    DescribeAttribute(COLOR, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);
}

Program& Device::UseProgram(unsigned features) {
    Program& program = programs.try_emplace(features, features).first->second;
    program.Use();
    return program;
}

void Device::Fill(GLenum target, GLsizeiptr& held, std::span<const std::byte> bytes) const {
    const auto size = static_cast<GLsizeiptr>(bytes.size());
    if (!softwareRasteriser) {
        held = size;
        glBufferData(target, size, bytes.data(), GL_STREAM_DRAW);
        return;
    }
    if (size > held) {
        held = std::max(size, 2 * held);
        glBufferData(target, held, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, size, bytes.data());
}

void Device::SendBatch(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    Fill(GL_ARRAY_BUFFER, batchVertexBytes, std::as_bytes(vertices));
    Fill(GL_ELEMENT_ARRAY_BUFFER, batchIndexBytes, std::as_bytes(indices));
}

void Device::DrawTriangles(int firstIndex, int indexCount) {
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, reinterpret_cast<void*>(firstIndex * sizeof(GLuint)));
    NoteDrawn();
    statistics.drawCalls++;
    statistics.triangles += indexCount / 3;
}

}
