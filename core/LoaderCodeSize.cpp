#include "core/LoaderCodeSize.h"

#include <algorithm>
#include <cstddef>

namespace {

// aload, astore: one byte for slots 0 to 3, two up to 255, then wide.
std::int64_t SlotOp(std::int64_t slot)
{
    return slot <= 3 ? 1 : slot <= 255 ? 2 : 4;
}

// iconst_<n>, bipush, sipush, or ldc_w for a constant from the pool.
std::int64_t PushInt(std::int64_t value)
{
    if (value >= -1 && value <= 5)
        return 1;
    if (value >= -128 && value <= 127)
        return 2;
    return 3;
}

constexpr std::int64_t PooledConstant = 3; // ldc_w
constexpr std::int64_t Invoke = 3;         // invokevirtual, invokestatic, invokespecial
constexpr std::int64_t FieldOp = 3;        // putfield, putstatic, getstatic
constexpr std::int64_t Jump = 3;           // goto, ifnull

// The fragment's method: "InputStream is = null;", a try block holding every
// chunk's loading lines, image lines and null line, a catch that prints and
// a finally whose own try closes the stream. javac copies the finally block
// to the end of the try block, of the catch, and of a handler for the rest.
std::int64_t FragmentLength(const TChunkPlan& plan, std::int64_t images, bool fields)
{
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    // Slot 0 is this; then the images when they are locals, the stream, and
    // each chunk's array. The catch's exception takes the first array slot
    // again; the handler for the rest takes the slot after the last array.
    const std::int64_t stream = fields ? 1 : images + 1;
    const std::int64_t caught = stream + 1;
    const std::int64_t thrown = stream + 1 + chunks;
    const std::int64_t is = SlotOp(stream);

    std::int64_t length = 1 + is; // aconst_null, astore
    for (std::int64_t k = 1; k <= chunks; ++k) {
        const std::int64_t array = SlotOp(stream + k);
        // aload_0, getClass, ldc name, getResourceAsStream, astore is; push
        // length, newarray, astore; new, dup, aload is, <init>, aload array,
        // readFully; aload is, close; and at the chunk's end aconst_null, astore.
        length += 1 + Invoke + PooledConstant + Invoke + is;
        length += PushInt(plan.ChunkLengths[static_cast<std::size_t>(k - 1)]) + 2 + array;
        length += 3 + 1 + is + Invoke + array + Invoke;
        length += is + Invoke;
        length += 1 + array;
    }
    for (std::int64_t i = 0; i < images; ++i) {
        const TPlacement& placed = plan.Files[static_cast<std::size_t>(i)];
        // aload array, push offset, push length, createImage, and the store:
        // astore, or aload_0 before and putfield after.
        const std::int64_t store = fields ? 1 + FieldOp : SlotOp(i + 1);
        length += SlotOp(stream + placed.Chunk) + PushInt(placed.Offset) + PushInt(placed.Length) + Invoke +
                  store;
    }
    // The finally block: aload is, ifnull, aload is, close, goto past its
    // catch; its catch: astore. Then a goto to the end, but in the handler
    // for the rest, which goes on to throw.
    const auto finallyBlock = [&](std::int64_t exceptionSlot) {
        return is + Jump + is + Invoke + Jump + SlotOp(exceptionSlot);
    };
    length += finallyBlock(caught) + Jump;
    // The catch: astore e, getstatic System.out, aload e, println.
    length += SlotOp(caught) + FieldOp + SlotOp(caught) + Invoke + finallyBlock(caught) + Jump;
    // The rest: astore, finally, aload, athrow.
    length += SlotOp(thrown) + finallyBlock(thrown + 1) + SlotOp(thrown) + 1;
    return length + 1; // return
}

// load(Object owner): "byte[] chunk = read(owner, name, length);" for the
// first chunk, "chunk = null;" and the same for each further one, and
// "img<base> = cut(chunk, offset, length, label);" for each image.
std::int64_t ClassLength(const TChunkPlan& plan, std::int64_t images)
{
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    std::int64_t length = 0;
    for (std::int64_t k = 1; k <= chunks; ++k) {
        // aload_0, ldc_w name, push length, invokestatic, astore_1.
        length += 1 + PooledConstant + PushInt(plan.ChunkLengths[static_cast<std::size_t>(k - 1)]) + Invoke +
                  1;
        if (k > 1)
            length += 2; // aconst_null, astore_1
    }
    for (std::int64_t i = 0; i < images; ++i) {
        const TPlacement& placed = plan.Files[static_cast<std::size_t>(i)];
        // aload_1, push offset, push length, ldc_w label, invokestatic, putstatic.
        length += 1 + PushInt(placed.Offset) + PushInt(placed.Length) + PooledConstant + Invoke + FieldOp;
    }
    length += 1; // return
    // The static initialiser: aconst_null, putstatic for each field; return.
    return std::max(length, images * (1 + FieldOp) + 1);
}

// The plan of the first images only, as a run of those alone would make it.
TChunkPlan FirstImages(const TChunkPlan& plan, std::int64_t images)
{
    TChunkPlan first;
    if (images == 0) {
        first.ChunkLengths = {0};
        return first;
    }
    first.Files.assign(plan.Files.begin(), plan.Files.begin() + images);
    const TPlacement& last = first.Files.back();
    first.ChunkLengths.assign(plan.ChunkLengths.begin(), plan.ChunkLengths.begin() + last.Chunk);
    first.ChunkLengths.back() = last.Offset + last.Length;
    return first;
}

} // namespace

std::int64_t LoaderCodeLength(const TChunkPlan& plan, TLoaderLayout layout)
{
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    switch (layout) {
    case TLoaderLayout::Fragment:
        return FragmentLength(plan, images, false);
    case TLoaderLayout::FragmentFields:
        return FragmentLength(plan, images, true);
    case TLoaderLayout::Class:
        return ClassLength(plan, images);
    }
    return 0;
}

std::int64_t MaxLoaderImages(const TChunkPlan& plan, TLoaderLayout layout)
{
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    if (LoaderCodeLength(plan, layout) <= JavaMethodLimit)
        return images;
    // The code grows with every image: the most that fit lie between.
    std::int64_t fits = 0;
    std::int64_t fails = images;
    while (fails - fits > 1) {
        const std::int64_t middle = fits + (fails - fits) / 2;
        (LoaderCodeLength(FirstImages(plan, middle), layout) <= JavaMethodLimit ? fits : fails) = middle;
    }
    return fits;
}
