/*
 * Sorts the HotSync routes by kind, names them and lists the sets that parameterised suites run
 * over. The names end up in gtest test names, so they must stay distinct and hold only letters,
 * digits or underscores.
 */
#include "tests/e2e/HotSyncRoute.h"

#include "tests/e2e/HandheldForm.h"

bool IsStock(EHotSyncRoute route) {
    return route == EHotSyncRoute::DirectStock || route == EHotSyncRoute::NetSyncStock ||
           route == EHotSyncRoute::SerialOverTcpStock;
}

// Decided by exclusion: a route added to the enumeration counts as a network one until it is named
// here.
bool IsNetwork(EHotSyncRoute route) {
    return route != EHotSyncRoute::Direct && route != EHotSyncRoute::DirectStock;
}

std::string RouteName(EHotSyncRoute route) {
    switch (route) {
    case EHotSyncRoute::Direct:
        return "Direct";
    case EHotSyncRoute::DirectStock:
        return "DirectStock";
    case EHotSyncRoute::NetSync:
        return "NetSync";
    case EHotSyncRoute::NetSyncStock:
        return "NetSyncStock";
    case EHotSyncRoute::SerialOverTcpStock:
        return "SerialOverTcpStock";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "Unknown";
}

const std::vector<EHotSyncRoute>& EveryRoute() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. DirectStock is in none of the three lists.
    static const std::vector<EHotSyncRoute> routes = {EHotSyncRoute::Direct, EHotSyncRoute::NetSync,
                                                      EHotSyncRoute::NetSyncStock,
                                                      EHotSyncRoute::SerialOverTcpStock};
    return routes;
}

const std::vector<EHotSyncRoute>& RoutesButSerial() {
    static const std::vector<EHotSyncRoute> routes = {EHotSyncRoute::Direct, EHotSyncRoute::NetSync,
                                                      EHotSyncRoute::NetSyncStock};
    return routes;
}

const std::vector<EHotSyncRoute>& NetworkRoutes() {
    static const std::vector<EHotSyncRoute> routes = {
        EHotSyncRoute::NetSync, EHotSyncRoute::NetSyncStock, EHotSyncRoute::SerialOverTcpStock};
    return routes;
}

std::string RouteTestName(const ::testing::TestParamInfo<EHotSyncRoute>& info) {
    return RouteName(info.param);
}
