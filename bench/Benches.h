#pragma once

void PackBench();
void ScanBench();
void ListsBench();
// The packing run alone, in a process of its own so that its peak memory can be read.
int PackChild(const char* sourceFolder, const char* outputFolder);
