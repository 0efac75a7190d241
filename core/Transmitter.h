#pragma once
// The one owner of the transmitters' keying state: what the serial path and the TCP/IP or
// parallel paths have keyed, which transmitter image is shown, the keyings counted. It keys and
// releases through the ports the window lends it and never waits: the RX delays between the
// release's steps are the caller's, which asks `TxKeyRequests` whether a keying came meanwhile.
#include <QString>
#include <cstdint>

namespace keying {

// Which of the four transmitter images is shown; exactly one always is.
enum class TxImage { ImageTXOff, ImageTXOn, ImageTXOnLeft, ImageTXOnRight };

// The single-frequency PTT choice (a radio group, so at most one; none before any is ticked).
enum class Ptt { None, DtrRts, Dtr, Rts };

// The keying configuration as the controls hold it at the moment of a keying or release step.
struct TxSetup {
    bool muted = false;
    bool unifreq = false;            // single frequency: the PTT choice; else duplex, by the selector
    int channelSelector = 0;         // duplex: 1 right, 2 left, 0 or 3 both
    bool inhibitLeft = false, inhibitRight = false;
    Ptt ptt = Ptt::DtrRts;
    bool comOpen = false;            // a serial port is open
    bool comChosen = false;          // a port (not "No COM") is selected in the list
    bool tcpLeft = false, tcpRight = false;
    bool lptLeft = false, lptRight = false;

    bool tcpConfigured() const { return tcpLeft || tcpRight; }
    bool lptConfigured() const { return lptLeft || lptRight; }
};

// What the keying drives, as the window reaches it.
class TxPorts {
public:
    enum ComLine { LineDtr, LineRts };
    virtual ~TxPorts() = default;
    // Drives a serial line to its keyed (on) or released level; nothing without an open port.
    virtual void SetComLine(bool on, ComLine line) = 0;
    // One line to every TCP/IP client; nothing without clients.
    virtual void SendLineToClients(const QString& line) = 0;
    // The parallel-port keying bits D0 (left) and D1 (right): their level as last written, and
    // a click on their buttons, which toggles them (nothing changes without a port).
    virtual bool LptKeyingBit(int n) const = 0;
    virtual void SpeedButtonBit0Click() = 0;
    virtual void SpeedButtonBit1Click() = 0;
    // The window shows `image` from now on.
    virtual void ShowTxImage(TxImage image) = 0;
};

class Transmitter {
public:
    explicit Transmitter(TxPorts& ports) : ports_(ports) {}

    bool ComPttOn() const { return comPttOn_; }
    bool ServerPttOn() const { return serverPttOn_; }
    int TxKeyCount() const { return txKeyCount_; }
    // Keyings asked for since start, muted ones not counted.
    int TxKeyRequests() const { return txKeyRequests_; }
    TxImage Shown() const { return shown_; }
    bool Shows(TxImage image) const { return shown_ == image; }
    // A keyed image is shown: the transmitter is on the air as the window tells it.
    bool OnAir() const { return shown_ != TxImage::ImageTXOff; }

    // The serial path or one of the two others is keyed.
    bool AnyPathKeyed() const { return comPttOn_ || serverPttOn_; }
    // A port is chosen or a TCP/IP or parallel-port box is ticked.
    static bool AnyPathConfigured(const TxSetup& s) { return s.comChosen || s.tcpConfigured() || s.lptConfigured(); }
    // At least one configured path is not keyed yet (the parallel path counts as keyed by its bits).
    bool AnyConfiguredPathReleased(const TxSetup& s) const;

    // Keys every configured path (ButtonTXON). True when at least one path is configured, which
    // is when the TX SAFE limit and the counter's label follow.
    bool Key(const TxSetup& s);

    // The release's steps, in this order (ButtonTXOFF); each is true when it released its path,
    // which the RX delay then follows.
    bool ReleaseSerial(const TxSetup& s);
    bool ReleaseTcpIp(const TxSetup& s);
    bool ReleaseParallel(const TxSetup& s);

    // The serial port closes or changes: both lines fall and the serial path is released at once.
    void ReleaseComPort();
    // The program ends: the TCP/IP clients are told and the keying bits lowered, with no wait and
    // no image change (the serial port was closed before).
    void ReleaseAtShutdown(const TxSetup& s);

    // The active-low boxes changed: the lines are driven again for the side shown.
    void DriveComLinesAsShown();

    // The count starts again from 0 at the program's start.
    void ResetKeyCount() { txKeyCount_ = 0; }

private:
    enum class Sides { Both, Left, Right };
    // Keys one path's wanted sides unless inhibited; with one side wanted the other is released.
    template <typename Set>
    void keyPath(const TxSetup& s, Sides sides, bool useLeft, bool useRight, Set set);
    // A keying counts when it moves the window away from the released image.
    void countKeying();
    void show(TxImage image);
    void showKeyed(Sides sides);
    void clickLptBit(int n);
    // What the releases share: the ticked sides' clients told to receive, the ticked sides' bits
    // lowered.
    void tellClientsReceive(const TxSetup& s);
    void lowerKeyingBits(const TxSetup& s);

    TxPorts& ports_;
    bool comPttOn_ = false;
    bool serverPttOn_ = false;
    int txKeyCount_ = 0;
    int txKeyRequests_ = 0;
    TxImage shown_ = TxImage::ImageTXOff;
};

} // namespace keying
