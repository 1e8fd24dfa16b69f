#include "platform/processes/Sleep.h"

#include <chrono>
#include <thread>

void SleepMilliseconds(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
