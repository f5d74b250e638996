#pragma once

#include <QString>

#include <string>

// A text of the packing run (core/EngineTexts.h) as the window shows it, in
// the window's language: the engine has no translations of its own, so its
// Korean texts are translated here, the overwrite question around its path.
QString EngineTextShown(const std::string& text);
