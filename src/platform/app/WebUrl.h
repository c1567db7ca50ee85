// WebUrl: an absolute http or https address, parsed by the generic URI syntax rather than
// recognised by its prefix: the scheme, "//", an authority of a host (a DNS name or a bracketed
// IPv6 literal) with an optional port, then a path, query and fragment of URI characters with
// well-formed percent escapes. Anything else is not an address the game hands to a browser:
// another scheme, a user name before the host (a classic disguise), blanks, control or
// non-ASCII characters, a malformed escape, a port out of range.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tt {

struct WebUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // as written; an IPv6 literal keeps its brackets
    int port = 0;        // 0 when none is written
    std::string rest;    // path, query and fragment, from the first '/', '?' or '#'
};

inline constexpr std::size_t MAX_URL_LENGTH = 2048;

std::optional<WebUrl> ParseWebUrl(std::string_view text);

}  // namespace tt
