// The version check's HTTP reader, fed an answer in pieces: the body never passes its bound, Done
// and Failed are final, and the verdict is the one the same bytes get when read whole.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "automation/HttpReply.h"
#include "fuzz/FuzzTarget.h"

namespace {

using State = http::ReplyReader::State;

bool final(State s) { return s == State::Done || s == State::Failed; }

// Head, Body, then Done or Failed: never back.
int rank(State s) { return s == State::Head ? 0 : s == State::Body ? 1 : 2; }

struct Verdict {
    State state;
    int status;
    std::string failure, body, location;
    bool operator==(const Verdict&) const = default;
};

Verdict verdictOf(const http::ReplyReader& r)
{
    return {r.state(), r.status(), r.failure(), r.body(), r.header("Location")};
}

// The checks that hold after each step, given what the reader said before it.
void checkStep(const http::ReplyReader& r, State returned, const Verdict& before, std::size_t maxBody)
{
    FUZZ_CHECK(returned == r.state());
    FUZZ_CHECK(r.body().size() <= maxBody);
    FUZZ_CHECK(r.state() != State::Failed || r.body().empty());
    FUZZ_CHECK(rank(r.state()) >= rank(before.state));
    if (final(before.state))
        FUZZ_CHECK(verdictOf(r) == before);
}

} // namespace

UNIFREQ_FUZZ_TARGET(http_reply)
{
    // Two bytes each for the head's and the body's bound, one for the close and the number of
    // piece sizes, then the piece sizes, then the answer.
    if (size < 5)
        return 0;
    const std::size_t maxHead = (data[0] | data[1] << 8) % 4096;
    const std::size_t maxBody = (data[2] | data[3] << 8) % 4096;
    const bool close = data[4] & 1;
    const std::size_t sizes = 1 + (data[4] >> 1 & 7);
    if (size < 5 + sizes)
        return 0;
    std::vector<std::size_t> pieces;
    for (std::size_t i = 0; i < sizes; ++i) {
        // Small pieces byte by byte, large ones past the reader's line bounds.
        const std::uint8_t b = data[5 + i];
        pieces.push_back(b < 128 ? 1 + b : 128 + (b - 128) * 16);
    }
    const std::string_view answer(reinterpret_cast<const char*>(data + 5 + sizes), size - 5 - sizes);

    http::ReplyReader whole(maxHead, maxBody);
    Verdict before = verdictOf(whole);
    checkStep(whole, whole.feed(answer), before, maxBody);
    if (close) {
        before = verdictOf(whole);
        checkStep(whole, whole.closed(), before, maxBody);
    }

    http::ReplyReader split(maxHead, maxBody);
    for (std::size_t at = 0, i = 0; at < answer.size(); ++i) {
        const std::size_t n = std::min(pieces[i % pieces.size()], answer.size() - at);
        before = verdictOf(split);
        checkStep(split, split.feed(answer.substr(at, n)), before, maxBody);
        at += n;
    }
    if (close) {
        before = verdictOf(split);
        checkStep(split, split.closed(), before, maxBody);
    }
    FUZZ_CHECK(verdictOf(split) == verdictOf(whole));
    return 0;
}
