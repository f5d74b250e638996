#pragma once

#include "core/ChunkPlan.h"
#include "core/LoaderCodeSize.h"
#include "testsupport/TestSupport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A run's images of one kind, in as many as the loader is asked to hold.
struct TLoaderShape {
    const char* Name;
    std::int64_t Limit;                               // the chunk size in bytes
    std::function<std::int64_t(std::int64_t)> Length; // of the i-th image
};

// The runs that come nearest javac's limits, each in its own way.
const std::vector<TLoaderShape>& LoaderShapes();

TChunkPlan ShapePlan(std::int64_t images, const TLoaderShape& shape);

// A form of the loader as javac gets it: the class compiled for a run, what
// glimpak-pack makes of its code, and what javac says when it is too big.
struct TProbedForm {
    const char* Name;
    const TLoaderCodeSize& CodeSize;
    const char* Refusal;
    std::int64_t Most; // more images than any shape can have in this form
    std::function<std::string(const std::string& className, const std::vector<std::string>& names,
                              const TChunkPlan& plan)>
        Source;
};

// The fragment pasted in place, its images locals of the method.
const TProbedForm& FragmentInPlaceForm();
// The fragment with its declarations moved out to be the class's fields.
const TProbedForm& FragmentFieldsForm();
// The class of --java-class.
const TProbedForm& ClassForm();

// The loader a run of so many images of a shape writes in a form, handed
// to the real javac: whether it compiles. A refusal for any other reason
// than the form's own throws.
class TCodeSizeProbe {
public:
    bool Compiles(std::int64_t images, const TLoaderShape& shape, const TProbedForm& form);
    // What javac said last.
    const std::string& LastMessages() const { return FLast; }

private:
    TTempDir FWork;
    int FCompiles = 0;
    std::string FLast;
};
