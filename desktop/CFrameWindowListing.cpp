#include "desktop/CFrameWindowListing.h"

#include <cstdio>
#include <stdexcept>

#include <QCoreApplication>

#include "desktop/CMainFrame.h"
#include "platform/CWindowRegistration.h"

CFrameWindowListing::CFrameWindowListing(std::function<void()> onClose) {
    auto onGuiThread = [](std::function<void()> task) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                  Qt::QueuedConnection);
    };
    try {
        m_registration = std::make_unique<CWindowRegistration>(kClassName, CMainFrame::kTitle,
                                                               std::move(onClose), onGuiThread);
    } catch (const std::runtime_error& failure) {
        std::fprintf(stderr, "ovdesktop: the window cannot be listed for HotSync: %s\n",
                     failure.what());
    }
}

CFrameWindowListing::~CFrameWindowListing() = default;
