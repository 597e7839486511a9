#pragma once

namespace vk {

// Whether the user's locale (LC_ALL, else LC_CTYPE, else LANG) spells text in
// UTF-8, as setlocale would find it; the process's own locale is left alone.
// A locale named but not installed counts by its name (".UTF-8", ".utf8").
bool LocaleIsUtf8();

}  // namespace vk
