#include "core/FragmentCodeSize.h"

#include <cstddef>
#include <unordered_map>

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

constexpr std::int64_t Invoke = 3;  // invokevirtual, invokestatic, invokespecial
constexpr std::int64_t FieldOp = 3; // putfield, putstatic, getstatic
constexpr std::int64_t Jump = 3;    // goto, ifnull

// The constant pool of the fragment's class as javac 17 fills it: each entry
// as the code first uses it, in the order of the code, after the 6 of the
// constructor the class gets. A constant at an index up to 255 is loaded
// with the 2-byte ldc, a later one with the 3-byte ldc_w. The count assumes
// a class holding nothing but the fragment: each entry the rest of a class
// puts first can make an ldc an ldc_w, a byte more.
class TFragmentPool {
public:
    // Entries the code uses for the first time that it loads with no ldc.
    void Add(std::int64_t entries) { FNext += entries; }
    // The push of an int: iconst, bipush, sipush or an ldc of an Integer.
    std::int64_t PushInt(std::int64_t value)
    {
        if (IsShortInt(value))
            return ::PushInt(value);
        const auto [at, added] = FInts.try_emplace(value, FNext);
        if (added)
            ++FNext;
        return Ldc(at->second);
    }
    // The ldc of a string used once: its String and its Utf8 entry.
    std::int64_t PushNewString()
    {
        const std::int64_t index = FNext;
        FNext += 2;
        return Ldc(index);
    }

private:
    static std::int64_t Ldc(std::int64_t index) { return index <= 255 ? 2 : 3; }

    std::int64_t FNext = 7;
    std::unordered_map<std::int64_t, std::int64_t> FInts;
};

// The fragment's method: "InputStream is = null;", a try block holding every
// chunk's loading lines, image lines and null line, a catch that prints and
// a finally whose own try closes the stream. javac copies the finally block
// to the end of the try block, of the catch, and of a handler for the rest.
std::int64_t FragmentLength(const TChunkPlan& plan, bool fields)
{
    const auto chunks = static_cast<std::int64_t>(plan.ChunkLengths.size());
    const auto images = static_cast<std::int64_t>(plan.Files.size());
    // Slot 0 is this; then the images when they are locals, the stream, and
    // each chunk's array. The catch's exception takes the first array slot
    // again; the handler for the rest takes the slot after the last array.
    const std::int64_t stream = fields ? 1 : images + 1;
    const std::int64_t caught = stream + 1;
    const std::int64_t thrown = stream + 1 + chunks;
    const std::int64_t is = SlotOp(stream);

    TFragmentPool pool;
    std::int64_t length = 1 + is; // aconst_null, astore
    std::int64_t image = 0;
    for (std::int64_t k = 1; k <= chunks; ++k) {
        const std::int64_t array = SlotOp(stream + k);
        // aload_0, getClass, ldc name, getResourceAsStream, astore is; push
        // length, newarray, astore; new, dup, aload is, <init>, aload array,
        // readFully; aload is, close; and at the chunk's end aconst_null, astore.
        // The first chunk brings the entries of getClass (4), of
        // getResourceAsStream (6), and after its length those of
        // DataInputStream, its constructor, readFully and close (14).
        pool.Add(k == 1 ? 4 : 0);
        length += 1 + Invoke + pool.PushNewString() + Invoke + is;
        pool.Add(k == 1 ? 6 : 0);
        length += pool.PushInt(plan.ChunkLengths[static_cast<std::size_t>(k - 1)]) + 2 + array;
        pool.Add(k == 1 ? 14 : 0);
        length += 3 + 1 + is + Invoke + array + Invoke;
        length += is + Invoke;
        length += 1 + array;
        for (; image < images && plan.Files[static_cast<std::size_t>(image)].Chunk == k; ++image) {
            const TPlacement& placed = plan.Files[static_cast<std::size_t>(image)];
            // aload array, push offset, push length, createImage (its 6
            // entries the first time), and the store: astore, or aload_0
            // before and putfield after, whose field brings 3 entries (6
            // the first time, with the class's own and the type's).
            const std::int64_t store = fields ? 1 + FieldOp : SlotOp(image + 1);
            length += SlotOp(stream + k) + pool.PushInt(placed.Offset);
            length += pool.PushInt(placed.Length) + Invoke + store;
            pool.Add((image == 0 ? 6 : 0) + (fields ? (image == 0 ? 6 : 3) : 0));
        }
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

} // namespace

std::int64_t TFragmentCodeSize::Length(const TChunkPlan& plan) const
{
    return FragmentLength(plan, FFields);
}

std::string TFragmentCodeSize::Remedy(const TChunkPlan& plan) const
{
    if (FFields)
        return {};
    const std::int64_t asFields = MaxLoaderImages(plan, TFragmentCodeSize(true));
    return asFields >= static_cast<std::int64_t>(plan.Files.size())
               ? " (all of them fit with the declarations moved out to fields)"
               : " (above " + std::to_string(asFields) + " with the declarations moved out to fields)";
}
