#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;
class TDialogs;
class TOutputFolder;
class TRunRows;

// The question asked after a run that left chunks of an earlier, longer run
// beside its own: their names and how many.
QString LeftoverQuestion(const std::vector<std::int32_t>& numbers);

// While the run still holds the output folder: the chunks above its last one
// that no source is (nor links to), removed through the folder after one Yes,
// as glimpak-pack --prune removes them. Returns the numbers removed.
std::vector<std::int32_t> OfferLeftoverRemoval(TDialogs& dialogs, QWidget* owner, TOutputFolder& output,
                                               std::int32_t lastChunk, const TRunRows& sources);
