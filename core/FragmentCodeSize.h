#pragma once

#include "core/LoaderCodeSize.h"

// javac compiles the fragment into one method, whose bytecode may not pass
// 65535 bytes: beyond that it stops with "code too large". Length is that
// method's code as javac 17 makes it for the plan, instruction by
// instruction, with each constant's ldc or ldc_w as its place in the pool of
// a class holding nothing else gives it.
class TFragmentCodeSize : public TLoaderCodeSize {
public:
    // Fields: the fragment's declarations moved out to be the class's
    // fields, rather than locals of the method.
    explicit TFragmentCodeSize(bool fields) : FFields(fields) {}

    std::int64_t Length(const TChunkPlan& plan) const;

    bool Fits(const TChunkPlan& plan) const override { return Length(plan) <= JavaMethodLimit; }
    std::string Limit() const override { return "method: javac stops with \"code too large\""; }
    // In place, how many more would fit as fields.
    std::string Remedy(const TChunkPlan& plan) const override;

private:
    bool FFields;
};
