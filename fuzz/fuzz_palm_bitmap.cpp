// Parses arbitrary bytes as an OVIconTemp record and converts its bitmap family; whatever
// comes out must be a whole icon BMP of the record's size.
#include <cstdlib>

#include "catalog/BmpReader.h"
#include "conduit/icons/CIconConverter.h"
#include "handheld-interface/CIconTempRecord.h"
#include "palm/CPalmFileError.h"

namespace {

class CDiscardedLog : public ISyncLogSink {
public:
    void AddLine(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CIconTempRecord record;
    try {
        record = CIconTempRecord::Unpack({data, size}, "fuzz input");
    } catch (const CPalmFileError&) {
        return 0;
    }
    CDiscardedLog log;
    const CIconConversion result =
        CIconConverter::Convert(record.m_bitmapFamily, record.IsLarge(), record.m_strIconName, log);
    if (result.m_choice != MemberChoice::kChosen) {
        if (!result.m_bmp.empty()) {
            std::abort();
        }
        return 0;
    }
    const int side = record.IsLarge() ? 32 : 16;
    const CDib dib = ReadBmp(result.m_bmp);
    if (dib.Width() != side || dib.Height() != side) {
        std::abort();
    }
    return 0;
}
