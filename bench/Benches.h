#pragma once

void PackBench();
// Files of 512 MiB, warm and cold: by name, or in a whole run with GLIMPAK_BENCH_BIG=1.
void PackBigBench();
// The whole command over its own last output, against a run into an empty folder.
void RerunBench();
void ScanBench();
void ListsBench();
// glimpak-pack and cat as whole processes, at 10^3 to 10^5 files (and 10^6 when asked).
void WholeBench(bool million);
// The packing run alone, in a process of its own so that its peak memory can be read.
int PackChild(const char* sourceFolder, const char* outputFolder);
