/*
 * Packs four 100-byte files through a host that raises a real SIGINT once two of them are packed,
 * and checks that the run keeps those two, leaves out the rest and still ends through FinishRun.
 * The signal is raised on the packing path, inside FilePacked, so the stop falls at the same file
 * each time.
 */
#include "TerminalHost.h"

#include "Interrupt.h"
#include "PackRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Ctrl-C pressed while the given file is being packed; a real signal, since
// what is tested is that the handler turns it into a stop after that file.
class TInterruptedHost : public TTerminalHost {
public:
    TInterruptedHost(int interruptAtFile, std::int64_t fileCount)
        : TTerminalHost(true, true, fileCount), FInterruptAtFile(interruptAtFile)
    {
    }
    void FilePacked(std::int64_t length) override
    {
        // The base counts the file first; FilesDone would otherwise be one behind and the stop
        // would come after the third file.
        TTerminalHost::FilePacked(length);
        if (FilesDone() == FInterruptAtFile)
            std::raise(SIGINT);
    }
    void FinishRun(bool listWasFilled) override
    {
        TTerminalHost::FinishRun(listWasFilled);
        Finished = true;
    }
    bool Finished = false;

private:
    int FInterruptAtFile;
};

TEST(TerminalHostTest, CtrlCStopsTheRunAfterTheFileInHand)
{
    TTempDir work;
    std::vector<TFileRow> rows;
    for (const char* name : {"a.lbm", "b.lbm", "c.lbm", "d.lbm"}) {
        WriteFile(work / name, Pattern(100, 1));
        rows.push_back(TFileRow{name, "", "", work.Path()});
    }
    TInterruptedHost host(2, 4);
    // The handler must be in place before Execute, since an uncaught SIGINT ends the test process.
    CatchInterrupt();
    const TRunSummary summary = TPackRun().Execute(rows, work.Path(), "50", host);

    EXPECT_TRUE(Interrupted());
    EXPECT_TRUE(host.Finished) << "the run ends like a cancelled window run";
    EXPECT_EQ(summary.Files, 2);
    EXPECT_EQ(ReadFile(work / "MixImage_1.dat"), Pattern(100, 1) + Pattern(100, 1));
    const std::string text = ReadFile(work / "MixImageText.txt");
    EXPECT_NE(text.find("Image imgb;"), std::string::npos);
    EXPECT_EQ(text.find("Image imgc;"), std::string::npos);
}

} // namespace
