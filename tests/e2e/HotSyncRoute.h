#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// How a HotSync of the end-to-end tests reaches the handheld.
enum class EHotSyncRoute {
    Direct,             // `hotsync sync --device`: in-memory DLP, the application on the device
    DirectStock,        // the same to a stock handheld, which lacks the application
    NetSync,            // NetSync over loopback to `hotsync device connect`, with the application
    NetSyncStock,       // NetSync to a stock handheld: the HotSync Manager does its work
    SerialOverTcpStock, // the serial protocols over TCP to a stock handheld
};

bool IsStock(EHotSyncRoute route);
bool IsNetwork(EHotSyncRoute route);
// A name for test names: "Direct", "NetSync", "NetSyncStock", "SerialOverTcpStock".
std::string RouteName(EHotSyncRoute route);

// The table's routes: direct, NetSync, NetSync to a stock handheld and serial over TCP to a
// stock one; the same but the serial one (for cases that the serial protocols carry no
// differently from NetSync: their framing has its own tests); the network ones alone.
const std::vector<EHotSyncRoute>& EveryRoute();
const std::vector<EHotSyncRoute>& RoutesButSerial();
const std::vector<EHotSyncRoute>& NetworkRoutes();

// The route of a test's parameter: the route itself, or the first member of a tuple.
inline EHotSyncRoute RouteOf(EHotSyncRoute route) {
    return route;
}
template <class... TRest>
EHotSyncRoute RouteOf(const std::tuple<EHotSyncRoute, TRest...>& param) {
    return std::get<0>(param);
}

// Test names of a suite instantiated over routes alone.
std::string RouteTestName(const ::testing::TestParamInfo<EHotSyncRoute>& info);
// Test names of a suite instantiated over pairs of a route and a case of its own, the case
// named by caseName: "NetSyncStock_Orvane".
template <class TCase, class TCaseName>
auto RouteAndCaseTestName(TCaseName caseName) {
    return [caseName](const ::testing::TestParamInfo<std::tuple<EHotSyncRoute, TCase>>& info) {
        return RouteName(std::get<0>(info.param)) + "_" + caseName(std::get<1>(info.param));
    };
}
