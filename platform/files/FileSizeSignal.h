#pragma once

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG instead of ending the
// process with SIGXFSZ, so that the failed save is reported like any other, naming the file,
// and the process goes on to tell what failed. Call once at the start of main.
void ReportFileSizeLimitAsWriteErrors();
