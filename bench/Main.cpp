/*
 * Picks the benchmarks to run from the arguments and runs them in a fixed order, whatever order
 * they were named in. The first exception ends the run with status 1.
 */
#include "bench/Benches.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

// glimpak_bench [pack|pack-big|rerun|scan|lists|whole|whole-million]...   (all
// when none is named; pack-big only with GLIMPAK_BENCH_BIG=1, whole-million,
// the whole command at a million files too, only with GLIMPAK_BENCH_MILLION=1)
int main(int argc, char** argv)
{
    // The packing benchmark starts this program again in this form to read its peak memory, so
    // nothing else may run first.
    if (argc == 4 && std::strcmp(argv[1], "pack-child") == 0)
        return PackChild(argv[2], argv[3]);
    try {
        const auto wanted = [&](const char* name) {
            if (argc == 1)
                return true;
            for (int i = 1; i < argc; ++i)
                if (std::strcmp(argv[i], name) == 0)
                    return true;
            return false;
        };
        if (wanted("pack"))
            PackBench();
        const char* big = std::getenv("GLIMPAK_BENCH_BIG");
        // Without arguments wanted accepts every name, so the variable decides instead; once
        // something is named, the variable is ignored.
        if (argc == 1 ? big != nullptr && std::strcmp(big, "1") == 0 : wanted("pack-big"))
            PackBigBench();
        if (wanted("rerun"))
            RerunBench();
        if (wanted("scan"))
            ScanBench();
        if (wanted("lists"))
            ListsBench();
        const char* million = std::getenv("GLIMPAK_BENCH_MILLION");
        const bool withMillion = argc == 1 ? million != nullptr && std::strcmp(million, "1") == 0
                                           : wanted("whole-million");
        // whole-million alone is enough to start it, and both names together still run it once.
        if (wanted("whole") || withMillion)
            WholeBench(withMillion);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glimpak_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
