#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "handheld/device/CCardStore.h"
#include "handheld/device/CDeviceSettings.h"
#include "handheld/device/CRamStore.h"
#include "handheld/stores/HandheldStores.h"
#include "platform/files/CDeferredFlush.h"

// A simulated handheld: a device folder with its settings file (device.conf), ram/ with one
// database file per database of the internal memory, and one folder per card slot. Its own
// stores are what its handheld application works on.
class CHandheldDevice : public IHandheldStores {
public:
    // Makes the folder (which may exist but must not hold a device yet), writes the settings
    // and makes ram/ and the folders of the inserted cards. The device starts empty; the
    // stock databases come from CStockContent. Throws CPalmFileError.
    static CHandheldDevice Create(const std::string& folder, const CDeviceSettings& settings);
    // Throws CPalmFileError when the folder holds no readable settings file.
    static CHandheldDevice Open(const std::string& folder);
    // A held device flushes what its stores wrote and no holder flushed (errors are ignored).
    ~CHandheldDevice() override;
    CHandheldDevice(CHandheldDevice&&) noexcept = default;
    CHandheldDevice& operator=(CHandheldDevice&&) noexcept = default;

    const std::string& Folder() const { return m_strFolder; }
    const CDeviceSettings& Settings() const { return m_settings; }
    void ChangeSettings(const CDeviceSettings& settings);

    // Called by a HotSync that holds the device: nothing else changes it until the HotSync ends,
    // so the stores keep what they read of it, and the flushes of what they write are put off
    // until FlushWrites (CRamStore::HoldForHotSync, CCardStore::HoldForHotSync).
    void HoldForHotSync();
    bool IsHeld() const override { return m_flushes != nullptr; }
    // Flushes what the held device's stores wrote since the last call, once for each file
    // system: the holder calls it at the end of a batch of changes. A process killed before
    // loses nothing; a power cut may. Throws CDeviceWriteError. Nothing to do unless held.
    void FlushWrites() const override;

    // Removes what writes that a kill cut short left in the device: the temporary files of
    // crash-safe saves in the device folder, ram/ and the cards' folders (and every folder
    // below them), and a card install's partial file. Only for a holder of the device (a
    // HotSync), so that no write in progress loses its file; how many files went.
    std::size_t RemoveStaleWrites() const;

    const CRamStore& Ram() const override { return m_ram; }
    // Card in slot 1 or 2; nothing when the slot is empty or the number is not a slot.
    const CCardStore* Card(std::uint16_t slot) const override;
    std::uint16_t CardKindIn(std::uint16_t slot) const override;

    std::uint64_t RamSizeBytes() const override;
    // The bytes of all databases except those in ROM.
    std::uint64_t RamUsedBytes() const;
    // The bytes left in RAM, counting those of a database about to be replaced (replacedBytes)
    // as free.
    std::uint64_t RamFreeBytes(std::uint64_t replacedBytes = 0) const override;

private:
    CHandheldDevice(std::string folder, CDeviceSettings settings);
    void MakeCardStores();

    std::string m_strFolder;
    CDeviceSettings m_settings;
    CRamStore m_ram;
    std::array<std::optional<CCardStore>, CDeviceSettings::kSlotCount> m_cards;
    // While held; its own place, so that the stores' pointers to it survive a move.
    std::unique_ptr<CDeferredFlush> m_flushes;
};
