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

/// Owns a fence in the stream of commands, once one is placed.
class Fence {
public:
    Fence() = default;
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;
    ~Fence() { Clear(); }

    /// After all that has been sent so far, in place of the one before.
    void Place() {
        Clear();
        sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    /// Whether all that was sent before it has been done; so also when none is placed.
    bool Passed() const { return !sync || glClientWaitSync(sync, 0, 0) != GL_TIMEOUT_EXPIRED; }
    /// Until it has passed, or for so many nanoseconds at most.
    void Wait(GLuint64 nanoseconds) const {
        if (sync) glClientWaitSync(sync, 0, nanoseconds);
    }
    void Clear() {
        if (sync) glDeleteSync(std::exchange(sync, nullptr));
    }

private:
    GLsync sync = nullptr;
};

inline void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

}
