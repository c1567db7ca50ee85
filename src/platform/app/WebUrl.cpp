/*
 * Takes a web address apart into scheme, host, port and rest, and accepts it only if every part
 * passes its check. ParseWebUrl first tests the length and the characters of the whole text, then
 * cuts from left to right, handing each piece to a helper. The first failure returns nullopt, so a
 * caller gets a complete result or none. The pieces are views into the caller's text until the
 * end, when they are copied into the result.
 */
#include "platform/app/WebUrl.h"

#include <cctype>

namespace tt {

namespace {

// The cast is needed because isalpha is undefined for negative char values.
bool IsAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsUnreserved(char c) {
    return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool IsSubDelim(char c) {
    return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Labels of letters, digits and hyphens, none empty, none beginning or ending with a hyphen.
bool IsDnsName(std::string_view host) {
    // 253 and, below, 63 are the DNS limits for a whole name and for one label.
    if (host.empty() || host.size() > 253) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        // At the last label dot is npos and the count is far too large, but substr cuts it to what
        // remains.
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') return false;
        if (dot == std::string_view::npos) return true;
        // After a final dot the next label is empty, so a name ending in a dot is refused, as is
        // one with two dots in a row.
        start = dot + 1;
    }
}

// Hex groups and colons (dots for an embedded IPv4 tail), at least one colon.
bool IsIpv6Literal(std::string_view inside) {
    // The shortest literal that can pass is "::", which has two characters.
    if (inside.size() < 2 || inside.find(':') == std::string_view::npos) return false;
    for (char c : inside)
        if (!IsHex(c) && c != ':' && c != '.') return false;
    return true;
}

bool IsPort(std::string_view digits, int& port) {
    // Five digits keep the value at 99999 or less, so the sum cannot overflow before the range
    // test. port is written only on success.
    if (digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// Path, query and fragment: URI characters, escapes of two hex digits, one '#' at most.
bool IsRest(std::string_view rest) {
    bool fragment = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "/a%20" the '%' is at 2 and the last digit
            // at 4, below the size of 5, while "/a%2" is refused.
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return false;
            i += 2;
        } else if (c == '#') {
            if (fragment) return false;
            fragment = true;
        } else if (!IsUnreserved(c) && !IsSubDelim(c) && c != ':' && c != '@' && c != '/' &&
                   c != '?') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<WebUrl> ParseWebUrl(std::string_view text) {
    if (text.empty() || text.size() > MAX_URL_LENGTH) return std::nullopt;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return std::nullopt;  // blanks, controls, non-ASCII
    }

    WebUrl url;
    // The first colon ends the scheme, so a bare host with a port has its host name read as the
    // scheme and is refused below.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    if (!IsAlpha(scheme.front())) return std::nullopt;
    for (char c : scheme)
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    // The scheme is lowered before it is compared, so "HTTP" is accepted and stored as "http". The
    // host keeps its spelling.
    url.scheme = Lower(scheme);
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;

    std::string_view after = text.substr(colon + 1);
    if (!after.starts_with("//")) return std::nullopt;
    after.remove_prefix(2);
    // A query or fragment may follow the host without a slash: "host?x=1" splits into "host" and
    // "?x=1".
    const std::size_t end = after.find_first_of("/?#");
    const std::string_view authority = after.substr(0, end);
    const std::string_view rest =
        end == std::string_view::npos ? std::string_view{} : after.substr(end);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no user names

    std::string_view host = authority, port;
    // Bracketed hosts are handled first because their own colons would otherwise be taken for the
    // start of a port. The brackets stay in the stored host, and only a port may follow them.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || !IsIpv6Literal(authority.substr(1, close - 1)))
            return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') return std::nullopt;
            port = tail.substr(1);
            if (!IsPort(port, url.port)) return std::nullopt;
        }
    } else {
        const std::size_t portColon = authority.find(':');
        if (portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
            // A colon with nothing after it fails here, since IsPort refuses empty text. Without a
            // colon url.port keeps its initial value.
            if (!IsPort(port, url.port)) return std::nullopt;
        }
        if (!IsDnsName(host)) return std::nullopt;
    }
    if (!IsRest(rest)) return std::nullopt;
    // Copied so that the result does not depend on the caller's text staying alive.
    url.host = std::string(host);
    url.rest = std::string(rest);
    return url;
}

}  // namespace tt
