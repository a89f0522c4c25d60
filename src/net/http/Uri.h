#pragma once

#include <string>
#include <string_view>

namespace WendraGame {

/// An absolute http or https address.
struct Uri {
    /// Throws FormatException for any other.
    explicit Uri(std::string_view address);

    /// Whether a host is this device itself.
    static bool IsLoopback(std::string_view host);

    /// The host, with the port unless that is the scheme's own.
    std::string Authority() const;
    std::string ToString() const;

    bool secure = false;
    /// An IPv6 address is without its brackets.
    std::string host;
    int port = 0;
    std::string pathAndQuery;
};

}
