/*
 * Splits an absolute http or https address into scheme, host, port and path, and puts it together
 * again. The constructor throws for what it cannot use, so it yields a host that is not empty and
 * a port from 1 to 65535. The host is kept in lower case and without brackets, which Authority
 * restores for IPv6.
 */
#include "net/http/Uri.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"

#include <arpa/inet.h>

namespace WendraGame {

namespace {

constexpr int MAX_PORT = 65535;

int DefaultPort(bool secure) {
    return secure ? 443 : 80;
}

}

Uri::Uri(std::string_view address) : secure(Text::StartsWithIgnoreCase(address, "https://")) {
    // A blank or a line end would let a redirect write parts of the request.
    const bool printable = std::ranges::all_of(address, [](char c) { return c > ' ' && c <= '~'; });
    if (!printable || !(secure || Text::StartsWithIgnoreCase(address, "http://")))
        throw FormatException("Not an absolute HTTP address");

    // With "host:8443?x=1#top" after the slashes, the fragment is dropped, the authority is
    // "host:8443" and the path becomes "/?x=1".
    std::string_view rest = address.substr(address.find("//") + 2);
    rest = rest.substr(0, rest.find('#'));
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    pathAndQuery = rest.substr(authority.size());
    if (!pathAndQuery.starts_with('/')) pathAndQuery.insert(0, "/");

    // A closing bracket at the end means an IPv6 address without a port, whose colons separate
    // nothing here.
    const size_t colon = authority.ends_with(']') ? authority.npos : authority.rfind(':');
    host = Text::ToLower(Text::Trim(authority.substr(0, colon), "[]"));
    // An unreadable port becomes 0, which the next check refuses.
    port = colon == authority.npos ? DefaultPort(secure) : Format::TryParseInt(authority.substr(colon + 1)).value_or(0);
    if (host.empty() || port < 1 || port > MAX_PORT) throw FormatException("No valid host and port in the address");
}

bool Uri::IsLoopback(std::string_view host) {
    const std::string name = Text::ToLower(Text::Trim(host, "[]"));
    in_addr address{};
    // The whole 127 block is loopback; its number comes in network order.
    if (inet_pton(AF_INET, name.c_str(), &address) == 1) return ntohl(address.s_addr) >> 24 == IN_LOOPBACKNET;
    return name == "localhost" || name == "::1";
}

std::string Uri::Authority() const {
    const std::string name = Text::Contains(host, ":") ? "[" + host + "]" : host;
    // Leaving out the default port gives an address one text with or without it, and so one key
    // for its entity tag.
    return port == DefaultPort(secure) ? name : fmt::format("{}:{}", name, port);
}

std::string Uri::ToString() const {
    return fmt::format("{}://{}{}", secure ? "https" : "http", Authority(), pathAndQuery);
}

}
