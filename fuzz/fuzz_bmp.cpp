// Reads a BMP from arbitrary bytes; whatever reads must be a whole image of an accepted size.
#include <cstdlib>

#include "catalog/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CDib dib = ReadBmp({data, size});
    if (dib.IsEmpty()) {
        return 0;
    }
    if (dib.Width() <= 0 || dib.Width() > kBmpMaxSide || dib.Height() <= 0 ||
        dib.Height() > kBmpMaxSide ||
        dib.Pixels().size() != std::size_t(dib.Width()) * std::size_t(dib.Height())) {
        std::abort();
    }
    return 0;
}
