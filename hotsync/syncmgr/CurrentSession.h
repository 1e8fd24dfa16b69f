#pragma once

class CSyncSession;

// The session BeginSyncSession opened, or nullptr; for the Sync Manager calls.
CSyncSession* CurrentSyncSession();
