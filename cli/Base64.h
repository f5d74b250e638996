#pragma once

#include <string>

// Standard base64 (RFC 4648, with '=' padding).
std::string Base64(const std::string& bytes);
