#pragma once

// DOS wildcards: * and ? in the last part of a path.

#include <string>
#include <string_view>

namespace vk::dos {

bool HasWildcards(std::string_view pattern);

// Whether a directory entry matches `pattern`. An 8.3 name (its alias is the
// name itself) is matched the way DOS matches: name and extension apart, *
// filling its part with ?, and ? also matching the blanks a short part is
// padded with (so "*" alone matches only names without an extension). A long
// name is matched as a whole: * any run of characters, ? any one; "*.*" and a
// pattern ending in ".*" also match names without a dot.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool name_is_short);

// Whether `pattern`, in DOS's 8.3 form (* filling its part with ?, what
// follows a * in that part ignored), is ? in every place of both parts: it
// takes every short name, as "*.*" does ("*x.*", "?*.???").
bool TakesEveryShortName(std::string_view pattern);

// The name a wildcard target gives a source name, as COPY and REN form it:
// name and extension (split at the last dot) apart, ? taking the source's
// character at that place, * the rest of the source's part.
std::string ApplyPattern(std::string_view pattern, std::string_view source);

}  // namespace vk::dos
