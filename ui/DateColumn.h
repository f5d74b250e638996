#pragma once

#include "Disk.h"

#include <string>

// The window's date column text: the column's usual rule, with the date in
// the locale's numeric short form ("26. 12. 20." in Korean, "12/20/26" in
// American English), so that the date fits the column; the full text is in
// the tooltip.
std::string DateColumnText(const Disk::TTime& stamp);
