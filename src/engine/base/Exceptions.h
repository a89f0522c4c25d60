#pragma once

#include <stdexcept>

namespace WendraGame {

/// The base of everything the engine and the game throw.
struct Exception : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A caller passed a value that the operation cannot take.
struct ArgumentException : Exception {
    using Exception::Exception;
};

/// An index or a length lies outside what it refers to.
struct OutOfRangeException : ArgumentException {
    using ArgumentException::ArgumentException;
};

/// The operation is not allowed in the object's present state.
struct InvalidOperationException : Exception {
    using Exception::Exception;
};

/// An empty reference, or one whose target is destroyed, was followed.
struct NullReferenceException : Exception {
    using Exception::Exception;
};

/// A stored value is of another kind than the one asked for.
struct InvalidCastException : Exception {
    using Exception::Exception;
};

struct KeyNotFoundException : Exception {
    using Exception::Exception;
};

struct NotSupportedException : Exception {
    using Exception::Exception;
};

/// Text or bytes do not have the form they should.
struct FormatException : Exception {
    using Exception::Exception;
};

struct IOException : Exception {
    using Exception::Exception;
};

/// A read went past the last byte.
struct EndOfStreamException : IOException {
    using IOException::IOException;
};

}
