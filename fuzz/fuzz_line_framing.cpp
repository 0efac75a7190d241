// The line server's framing and its 8-bit texts: the same bytes give the same lines whether
// they come whole or in pieces, no line passes the limit, and a wire text reads back as it came.
#include <string>
#include <vector>

#include "automation/LineProtocol.h"
#include "fuzz/FuzzTarget.h"

UNIFREQ_FUZZ_TARGET(line_framing)
{
    if (size == 0)
        return 0;
    // The first byte picks the size of the pieces; the rest is the stream.
    const std::size_t piece = 1 + data[0] % 64;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const std::size_t n = size - 1;

    lineproto::LineFramer whole;
    std::vector<std::string> wholeLines;
    const bool wholeOk = whole.feed(stream, n, wholeLines);

    lineproto::LineFramer chunked;
    std::vector<std::string> chunkedLines;
    bool chunkedOk = true;
    for (std::size_t at = 0; at < n && chunkedOk; at += piece)
        chunkedOk = chunked.feed(stream + at, std::min(piece, n - at), chunkedLines);

    FUZZ_CHECK(wholeOk == chunkedOk);
    FUZZ_CHECK(whole.overflowed() == chunked.overflowed());
    FUZZ_CHECK(wholeLines == chunkedLines);
    FUZZ_CHECK(whole.pending() == chunked.pending());
    FUZZ_CHECK(whole.pending() <= lineproto::kMaxLineBytes + 1);
    for (const auto& l : wholeLines) {
        FUZZ_CHECK(l.size() <= lineproto::kMaxLineBytes);
        FUZZ_CHECK(l.find('\n') == std::string::npos);
        // What the window shows of a line goes back to the wire as the same bytes.
        FUZZ_CHECK(lineproto::ToWire(lineproto::FromWire(l)).toStdString() == l);
        const auto t = lineproto::ClassifyLine(l);
        FUZZ_CHECK(!t.frequency || l.size() == 10);
        FUZZ_CHECK(!t.smeter || l.size() == 3);
        if (t.squelch)
            lineproto::ApplySquelchLine(l, 0);
    }
    return 0;
}
