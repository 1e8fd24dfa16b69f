#pragma once

// What a folder tree node lists; tree items carry (node kind, folder id).
enum NodeKind : int {
    kNodeUserFolder = 0,
    kNodeApplications = 1,
    kNodeDocuments = 2,
    kNodeMemos = 3,
    kNodeSpreadsheets = 4,
    kNodeDatabases = 5,
    kNodePalmNet = 6,
    kNodeOutlines = 7,
    kNodeOtherFiles = 8,
    kNodeUnassigned = 9,
    kNodeFilters = 10,
    kNodeDevice = 11,
};

// Storage places of an entry, and the storage selector's extra value for everywhere.
enum StoragePlace : int {
    kStorageRam = 0,
    kStorageCard1 = 1,
    kStorageCard2 = 2,
    kStorageEverywhere = 3,
};
