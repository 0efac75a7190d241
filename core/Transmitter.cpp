#include "core/Transmitter.h"

#include <optional>

namespace keying {

bool Transmitter::AnyConfiguredPathReleased(const TxSetup& s) const
{
    return (s.comChosen && !comPttOn_) || (s.tcpConfigured() && !serverPttOn_)
           || (s.lptConfigured() && !ports_.LptKeyingBit(0) && !ports_.LptKeyingBit(1));
}

template <typename Set>
void Transmitter::keyPath(const TxSetup& s, Sides sides, bool useLeft, bool useRight, Set set)
{
    const bool keyLeft = useLeft && !s.inhibitLeft;
    const bool keyRight = useRight && !s.inhibitRight;
    if (sides == Sides::Both) {
        if (keyLeft)
            set(true, true);
        if (keyRight)
            set(false, true);
        return;
    }
    // One side wanted: it is keyed first, then the other one released.
    const bool left = sides == Sides::Left;
    if (left ? keyLeft : keyRight)
        set(left, true);
    if (left ? useRight : useLeft)
        set(!left, false);
}

void Transmitter::countKeying()
{
    if (shown_ == TxImage::ImageTXOff)
        ++txKeyCount_;
}

void Transmitter::show(TxImage image)
{
    if (image == shown_)
        return;
    shown_ = image;
    ports_.ShowTxImage(image);
}

void Transmitter::showKeyed(Sides sides)
{
    countKeying();
    show(sides == Sides::Both ? TxImage::ImageTXOn : sides == Sides::Left ? TxImage::ImageTXOnLeft : TxImage::ImageTXOnRight);
}

void Transmitter::clickLptBit(int n)
{
    if (n == 0)
        ports_.SpeedButtonBit0Click();
    else
        ports_.SpeedButtonBit1Click();
}

void Transmitter::tellClientsReceive(const TxSetup& s)
{
    if (s.tcpLeft)
        ports_.SendLineToClients(QStringLiteral("RECEIVE_L"));
    if (s.tcpRight)
        ports_.SendLineToClients(QStringLiteral("RECEIVE_R"));
}

void Transmitter::lowerKeyingBits(const TxSetup& s)
{
    if (s.lptLeft && ports_.LptKeyingBit(0))
        clickLptBit(0);
    if (s.lptRight && ports_.LptKeyingBit(1))
        clickLptBit(1);
}

bool Transmitter::Key(const TxSetup& s)
{
    if (s.muted)
        return false;
    ++txKeyRequests_;
    // The sides this keying is for; none for a selector value no channel answers to.
    std::optional<Sides> sides;
    if (s.unifreq || s.channelSelector == 0 || s.channelSelector == 3)
        sides = Sides::Both;
    else if (s.channelSelector == 1)
        sides = Sides::Right;
    else if (s.channelSelector == 2)
        sides = Sides::Left;
    bool anyPath = false;

    if (s.comOpen) {
        std::optional<Sides> lines = sides;
        if (s.unifreq)
            lines = s.ptt == Ptt::DtrRts ? std::optional(Sides::Both)
                    : s.ptt == Ptt::Dtr  ? std::optional(Sides::Left)
                    : s.ptt == Ptt::Rts  ? std::optional(Sides::Right)
                                         : std::nullopt;
        if (lines) {
            keyPath(s, *lines, true, true, [this](bool left, bool on) { ports_.SetComLine(on, left ? TxPorts::LineDtr : TxPorts::LineRts); });
            showKeyed(*lines);
        }
        comPttOn_ = true;
        anyPath = true;
    }

    if (s.tcpConfigured()) {
        if (sides) {
            keyPath(s, *sides, s.tcpLeft, s.tcpRight, [this](bool left, bool on) {
                ports_.SendLineToClients(QString::fromLatin1(on ? "TRANSMIT_" : "RECEIVE_") + QChar::fromLatin1(left ? 'L' : 'R'));
            });
            showKeyed(*sides);
        }
        serverPttOn_ = true;
        anyPath = true;
    }

    if (s.lptConfigured()) {
        if (sides) {
            // Each bit toggles through its button, so a bit already at its level is left alone.
            keyPath(s, *sides, s.lptLeft, s.lptRight, [this](bool left, bool on) {
                const int n = left ? 0 : 1;
                if (ports_.LptKeyingBit(n) != on)
                    clickLptBit(n);
            });
            if (*sides == Sides::Both) {
                showKeyed(Sides::Both);
            } else {
                // One side: its image shows the level its bit really reached.
                const bool left = *sides == Sides::Left;
                countKeying();
                show(!ports_.LptKeyingBit(left ? 0 : 1) ? TxImage::ImageTXOff
                     : left                             ? TxImage::ImageTXOnLeft
                                                        : TxImage::ImageTXOnRight);
            }
        }
        serverPttOn_ = true;
        anyPath = true;
    }
    return anyPath;
}

bool Transmitter::ReleaseSerial(const TxSetup& s)
{
    if (!s.comOpen || !comPttOn_)
        return false;
    ReleaseComPort();
    return true;
}

bool Transmitter::ReleaseTcpIp(const TxSetup& s)
{
    if (!s.tcpConfigured() || !serverPttOn_)
        return false;
    tellClientsReceive(s);
    show(TxImage::ImageTXOff);
    serverPttOn_ = false;
    return true;
}

bool Transmitter::ReleaseParallel(const TxSetup& s)
{
    if (!s.lptConfigured())
        return false;
    // Released whether or not a bit was up.
    lowerKeyingBits(s);
    show(TxImage::ImageTXOff);
    serverPttOn_ = false;
    return true;
}

void Transmitter::ReleaseComPort()
{
    ports_.SetComLine(false, TxPorts::LineDtr);
    ports_.SetComLine(false, TxPorts::LineRts);
    // Whatever side was keyed, exactly the released image is left.
    show(TxImage::ImageTXOff);
    comPttOn_ = false;
}

void Transmitter::ReleaseAtShutdown(const TxSetup& s)
{
    if (serverPttOn_) {
        tellClientsReceive(s);
        serverPttOn_ = false;
    }
    lowerKeyingBits(s);
}

void Transmitter::DriveComLinesAsShown()
{
    switch (shown_) {
    case TxImage::ImageTXOn:
        ports_.SetComLine(true, TxPorts::LineDtr);
        ports_.SetComLine(true, TxPorts::LineRts);
        break;
    case TxImage::ImageTXOnRight:
        ports_.SetComLine(true, TxPorts::LineRts);
        ports_.SetComLine(false, TxPorts::LineDtr);
        break;
    case TxImage::ImageTXOnLeft:
        ports_.SetComLine(true, TxPorts::LineDtr);
        ports_.SetComLine(false, TxPorts::LineRts);
        break;
    case TxImage::ImageTXOff:
        ports_.SetComLine(false, TxPorts::LineDtr);
        ports_.SetComLine(false, TxPorts::LineRts);
        break;
    }
}

} // namespace keying
