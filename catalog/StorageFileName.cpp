#include "catalog/StorageFileName.h"

#include "catalog/CFileEntry.h"
#include "catalog/NodeKind.h"
#include "palm/FourCharCode.h"

std::string FileNameOfPath(const std::string& path) {
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) {
        cut = path.rfind('/');
    }
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string NameOnStorage(const std::string& nameOrPath, std::uint32_t type, int sourceStorage,
                          int targetStorage) {
    std::string name = FileNameOfPath(nameOrPath);
    if (targetStorage == kStorageRam) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            name.erase(dot);
        }
    }
    if (sourceStorage == kStorageRam && name.find('.') == std::string::npos && type != 0) {
        if (type == PalmCode("appl")) {
            name += ".prc";
        } else if (type == PalmCode("pqa ")) {
            name += ".pqa";
        } else {
            name += ".pdb";
        }
    }
    return name;
}

std::string ComparedNameOn(const CFileEntry& entry, int storage) {
    return storage == kStorageRam ? entry.m_strName : FileNameOfPath(entry.m_strPath);
}
