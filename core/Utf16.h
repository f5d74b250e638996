#pragma once

#include <string>

// Windows names are UTF-16, the engine's are UTF-8. A name that is not valid
// UTF-16 (an unpaired surrogate, which Windows allows) still converts, both
// ways and back to the very same name: the surrogate becomes the three bytes
// UTF-8 would give it (as in WTF-8). Those bytes are not valid UTF-8, so the
// engine treats such a name as it treats a name of undecodable bytes on
// Linux, and the file still packs. Bytes that are not UTF-8 at all become
// U+FFFD each.
std::wstring Utf16Name(const std::string& utf8);
std::string Utf8Name(const std::wstring& utf16);

// An absolute path in the form that lifts Windows's 260-character limit
// ("\\?\C:\..." and "\\?\UNC\server\share\..."), when it is long enough to
// need it; shorter paths and relative ones stay as they are.
std::wstring LongPathForm(const std::wstring& path);
// The path without the "\\?\" or "\\?\UNC\" in front.
std::wstring WithoutLongPrefix(const std::wstring& path);
