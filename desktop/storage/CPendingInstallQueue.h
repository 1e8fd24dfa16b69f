#pragma once

#include <cstdint>
#include <string>

#include "catalog/CardKind.h"
#include "desktop/storage/IPendingInstalls.h"

// The pending installs of one HotSync user, kept through the platform's install aide, which
// queues PC files (by their path, m_strPath) for the next HotSync to install into RAM. An
// empty user name means that no user is known.
//
// A pending install is in the queue when it takes the RAM route: storage 0, or card 1 when
// card 1 is an HS Flash module (the conduit moves it onto the card once it is in RAM). Only
// those are withdrawn; a card install is the catalog record alone, and withdrawing it could
// take out another file of the same name.
class CPendingInstallQueue : public IPendingInstalls {
public:
    explicit CPendingInstallQueue(std::string userName, std::uint16_t card1Kind = kCardKindNone)
        : m_strUserName(std::move(userName)), m_wCard1Kind(card1Kind) {}

    int RetargetPendingInstall(const CFileEntry& entry, std::uint16_t newStorage) override;
    int WithdrawPendingInstall(const CFileEntry& entry) override;

    bool TakesRamRoute(std::uint16_t storage) const override;

private:
    std::string m_strUserName;
    std::uint16_t m_wCard1Kind;
};
