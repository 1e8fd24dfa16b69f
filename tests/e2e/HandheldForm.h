#pragma once

#include <string>

// The kind of handheld the end-to-end HotSyncs of one test program reach, and how: each form
// is a test program of its own (e2e_tests, e2e_stock_tests), built from the same cases.
enum class EHandheldForm {
    kDirect, // in-memory DLP to a simulated handheld with the Orvane application
    kStock,  // in-memory DLP to a simulated handheld without it: the PC carries out its requests
};

// The form this test program was built for.
constexpr EHandheldForm TheHandheldForm() {
#ifdef ORVANE_E2E_STOCK
    return EHandheldForm::kStock;
#else
    return EHandheldForm::kDirect;
#endif
}
