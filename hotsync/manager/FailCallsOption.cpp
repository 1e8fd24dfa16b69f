#include "hotsync/manager/FailCallsOption.h"

#include <stdexcept>
#include <string>
#include <vector>

void AddFailCallsOption(CLI::App& command, CFailingCalls& failing) {
    command
        .add_option_function<std::vector<std::string>>(
            "--fail",
            [&failing](const std::vector<std::string>& values) {
                for (const std::string& value : values) {
                    try {
                        failing.Add(value);
                    } catch (const std::invalid_argument& error) {
                        throw CLI::ValidationError("--fail", error.what());
                    }
                }
            },
            "Testing aid: the simulated handheld answers the Nth arrival (from 1) of the DLP "
            "call CALL (its name, such as ReadRecord, or 0xNN) with an error: ERROR (a name "
            "such as system or not-found, or a code), else \"not enough space\" for a call "
            "that writes and \"system error\" for any other (repeatable)")
        ->type_name("CALL:N[:ERROR]");
}
