#include "conduit/module/CSyncManagerLibrary.h"

SyncResult CSyncManagerLibrary::Register(std::uint32_t* handle) {
    return SmRegisterConduit(handle);
}

SyncResult CSyncManagerLibrary::Unregister(std::uint32_t handle) {
    return SmUnregisterConduit(handle);
}

SyncResult CSyncManagerLibrary::OpenDatabase(const char* name, int card, std::uint8_t* dbHandle,
                                             std::uint8_t mode) {
    return SmOpenDatabase(name, card, dbHandle, mode);
}

SyncResult CSyncManagerLibrary::CreateDatabase(SyncCreateDbBlock* block) {
    return SmCreateDatabase(block);
}

SyncResult CSyncManagerLibrary::CloseDatabase(std::uint8_t dbHandle) {
    return SmCloseDatabase(dbHandle);
}

SyncResult CSyncManagerLibrary::DeleteDatabase(const char* name, int card) {
    return SmDeleteDatabase(name, card);
}

SyncResult CSyncManagerLibrary::PurgeAllRecords(std::uint8_t dbHandle) {
    return SmPurgeAllRecords(dbHandle);
}

SyncResult CSyncManagerLibrary::ResetSyncFlags(std::uint8_t dbHandle) {
    return SmResetSyncFlags(dbHandle);
}

SyncResult CSyncManagerLibrary::PurgeDeletedRecords(std::uint8_t dbHandle) {
    return SmPurgeDeletedRecords(dbHandle);
}

SyncResult CSyncManagerLibrary::ReadNextModifiedRecord(SyncRecordBlock* block) {
    return SmReadNextModifiedRecord(block);
}

SyncResult CSyncManagerLibrary::ReadRecordByIndex(SyncRecordBlock* block) {
    return SmReadRecordByIndex(block);
}

SyncResult CSyncManagerLibrary::WriteRecord(SyncRecordBlock* block) {
    return SmWriteRecord(block);
}

SyncResult CSyncManagerLibrary::DeleteRecord(SyncRecordBlock* block) {
    return SmDeleteRecord(block);
}

SyncResult CSyncManagerLibrary::CallRemoteModule(SyncRemoteCallBlock* block) {
    return SyncCallRemoteModule(block);
}

SyncResult CSyncManagerLibrary::FindDbByTypeCreator(std::uint8_t optionFlags,
                                                    std::uint8_t searchFlags, std::uint32_t type,
                                                    std::uint32_t creator, SyncFoundDb* found) {
    return SyncFindDbByTypeCreator(optionFlags, searchFlags, type, creator, found);
}

void CSyncManagerLibrary::LogAddEntry(const char* text, int activity, int timeStamp) {
    ::LogAddEntry(text, activity, timeStamp);
}
