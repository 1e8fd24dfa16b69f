#pragma once

#include <gtest/gtest.h>
#include <string>

// The HotSync user Jane and her simulated handheld with an SD card in slot 1 in folder, made
// with the hotsync command, for the tests that connect to it.
::testing::AssertionResult CreateStockHandheld(const std::string& folder);
