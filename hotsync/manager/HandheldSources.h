#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hotsync/dlp/CSocketStream.h"
#include "hotsync/dlp/ITransport.h"
#include "hotsync/dlp/SessionRecording.h"

class CSerialLineConnection;
class CLibUsbBus;

// A place handhelds connect from, waited on once (`hotsync sync --net`, the `net` commands) or
// again and again (`hotsync serve`): a TCP port, a serial line, USB.
class CHandheldSource {
public:
    // Takes the transport of the connected handheld (its opening exchange done) and the words
    // that name the connection ("NetSync on 127.0.0.1:14238", "USB (Palm m500, NetSync)").
    using Use = std::function<void(ITransport&, const std::string& connection)>;

    virtual ~CHandheldSource() = default;

    // What is waited on, for people: "127.0.0.1:14238 (NetSync)", "/dev/ttyUSB0", "USB".
    virtual std::string Text() const = 0;
    // Waits up to wait for one handheld and hands its connection to use, which carries out the
    // whole sync. Throws CDlpTimeout when none came, CDlpProtocolError when its opening failed,
    // and what use throws.
    virtual void Accept(std::chrono::milliseconds wait, const Use& use) = 0;
};

// Handhelds calling a TCP port, in NetSync or the serial protocols over TCP. Only a process of
// this user may call from this machine (NetSync has no password); one from another host only
// when listening beyond loopback, which a warning on standard error tells.
class CTcpHandheldSource : public CHandheldSource {
public:
    // once: the port is closed as soon as a handheld is connected, so a second handheld calling
    // meanwhile is refused rather than left waiting. Throws CHotSyncFailure when the port cannot
    // be had.
    CTcpHandheldSource(const std::string& address, std::uint16_t port, EConnectionForm form,
                       std::chrono::milliseconds timeout, bool once);
    ~CTcpHandheldSource() override;

    std::uint16_t Port() const { return m_wPort; }
    std::string Text() const override;
    void Accept(std::chrono::milliseconds wait, const Use& use) override;

private:
    std::string m_strAddress;
    std::uint16_t m_wPort;
    EConnectionForm m_form;
    std::chrono::milliseconds m_timeout;
    bool m_bOnce;
    std::unique_ptr<CListeningSocket> m_listener;
};

// A handheld in a cradle or on a cable on a serial line; the line starts each HotSync at 9600
// baud and moves to the rate its opening agrees.
class CSerialHandheldSource : public CHandheldSource {
public:
    // Throws CDlpProtocolError naming the line when it cannot be opened.
    CSerialHandheldSource(std::string device, std::chrono::milliseconds timeout);
    ~CSerialHandheldSource() override;

    std::string Text() const override { return m_strDevice; }
    void Accept(std::chrono::milliseconds wait, const Use& use) override;

private:
    std::string m_strDevice;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<CSerialLineConnection> m_line; // open between HotSyncs
};

// The first known handheld to appear on USB (plugged in, or its HotSync started).
class CUsbHandheldSource : public CHandheldSource {
public:
    explicit CUsbHandheldSource(std::chrono::milliseconds timeout);
    ~CUsbHandheldSource() override;

    std::string Text() const override { return "USB"; }
    void Accept(std::chrono::milliseconds wait, const Use& use) override;

private:
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<CLibUsbBus> m_bus;
};
