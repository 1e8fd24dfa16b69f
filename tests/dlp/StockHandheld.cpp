/*
 * Runs two hotsync commands in turn, adding the user before creating the handheld that names her,
 * and stops at the first that exits nonzero, giving its error text as the failure.
 */
#include "StockHandheld.h"

#include "tests/support/RunCommand.h"

::testing::AssertionResult CreateStockHandheld(const std::string& folder) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"user", "add", "Jane"},
          std::vector<std::string>{"device", "create", folder, "--user", "Jane", "--card1",
                                   "sd"}}) {
        const CommandResult result = RunCommand(ORVANE_HOTSYNC_PATH, args);
        if (result.exitCode != 0) {
            return ::testing::AssertionFailure() << "hotsync " << args[0] << ": " << result.err;
        }
    }
    return ::testing::AssertionSuccess();
}
