/*
 * Converts the options to and from a flat run of dwords; the order of the calls is the layout, so
 * reader and writer must change together.
 */
#include "conduit/settings/HotSyncConfigFormat.h"

#include "catalog/Archive.h"

std::uint32_t ReadOvhscDat(std::span<const std::uint8_t> bytes, const std::string& fileName,
                           HotSyncConfigFields& fields) {
    CArchiveReader in(bytes, fileName);
    // Decoding works on a copy that is assigned at the end, so a throw halfway leaves the caller's
    // fields alone.
    HotSyncConfigFields read = fields;
    const std::uint32_t version = in.ReadDword();
    read.m_dwFolderPalmWins = in.ReadDword();
    read.m_dwFilePalmWins = in.ReadDword();
    if (version >= kOvhscDatFirstSupportDialogsVersion) {
        read.m_dwShowSupportDialogs = in.ReadDword();
    }
    fields = read;
    return version;
}

std::vector<std::uint8_t> WriteOvhscDat(const HotSyncConfigFields& fields) {
    CArchiveWriter out;
    out.WriteDword(kOvhscDatVersion);
    out.WriteDword(fields.m_dwFolderPalmWins);
    out.WriteDword(fields.m_dwFilePalmWins);
    out.WriteDword(fields.m_dwShowSupportDialogs);
    return out.Bytes();
}
