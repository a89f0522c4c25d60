#pragma once

#include <GLES3/gl3.h>

#include <utility>

namespace WendraGame::gpu {

/// Owns one OpenGL object.
template <void (*GENERATE)(GLsizei, GLuint*), void (*DELETE)(GLsizei, const GLuint*)>
class Handle {
public:
    Handle() { GENERATE(1, &id); }
    Handle(Handle&& other) noexcept : id(std::exchange(other.id, 0)) {}
    ~Handle() { DELETE(1, &id); }

    operator GLuint() const { return id; }

private:
    GLuint id = 0;
};

using Buffer = Handle<glGenBuffers, glDeleteBuffers>;
using Framebuffer = Handle<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Handle<glGenRenderbuffers, glDeleteRenderbuffers>;
using Sampler = Handle<glGenSamplers, glDeleteSamplers>;
using TextureHandle = Handle<glGenTextures, glDeleteTextures>;
using VertexArray = Handle<glGenVertexArrays, glDeleteVertexArrays>;

inline void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

}
