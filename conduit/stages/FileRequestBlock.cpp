/*
 * Builds the zero-filled request block; the name field at offset 24 takes its last 256 bytes.
 */
#include "conduit/stages/FileRequestBlock.h"

#include <algorithm>
#include <cstring>

#include "palm/BigEndian.h"

bool StoreRequestName(std::uint8_t* field, const std::string& name) {
    // One byte is kept for the NUL: a 300-byte name is cut to 255 and answers true, a 255-byte
    // name fits whole.
    const std::size_t length = std::min(name.size(), kRequestNameSize - 1);
    std::memset(field, 0, kRequestNameSize);
    std::memcpy(field, name.data(), length);
    return length < name.size();
}

FileRequestBlock MakeFileRequestBlock(const FileRequest& request, bool& nameCut) {
    FileRequestBlock block{};
    StoreBe32(block.data() + 2, request.deviceId);
    StoreBe16(block.data() + 6, request.storage);
    StoreBe32(block.data() + 12, request.folderId);
    nameCut = StoreRequestName(block.data() + 24, request.name);
    return block;
}
