#include "tests/handheld/DeviceFixture.h"

#include "handheld/device/CStockContent.h"

CDeviceFixture::CDeviceFixture() {
    CDeviceSettings settings;
    settings.m_strUserName = "Ann Example";
    settings.m_dwUserId = 4242;
    settings.m_dwRamKb = 16384;
    settings.m_cards[0] = CCardSlot{CardKind::kSd, 8192, ""};
    m_device.emplace(CHandheldDevice::Create(m_dir.File("device"), settings));
    CStockContent(3'300'000'000u).Fill(*m_device);
}
