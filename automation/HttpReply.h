#pragma once
// Reads one HTTP/1.x answer as it arrives, within bounds: the status line and the header
// lines together, and the body. Anything beyond them, or malformed, is a failure at once.
#include <cstddef>
#include <string>
#include <string_view>

namespace http {

class ReplyReader {
public:
    enum class State { Head, Body, Done, Failed };

    ReplyReader(std::size_t maxHead, std::size_t maxBody) : maxHead_(maxHead), maxBody_(maxBody) {}

    State feed(std::string_view bytes);
    // The server closed the connection: a body that runs to the close is whole now.
    State closed();

    State state() const { return state_; }
    int status() const { return status_; }
    // The first header of that name (any case), its value trimmed; empty when none.
    std::string header(std::string_view name) const;
    const std::string& body() const { return body_; }
    // Why it failed.
    const char* failure() const { return failure_; }

private:
    enum class Framing { Length, Chunked, ToClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    State fail(const char* why);
    bool parseHead(std::string_view head);
    void readBody();
    void readChunks();
    // Whether the first line of pending_ has come whole (end: its LF) within room bytes, its LF
    // counted; fails with why as soon as it cannot fit, whatever comes next.
    bool lineWithin(std::size_t room, const char* why, std::size_t& end);

    std::size_t maxHead_, maxBody_;
    State state_ = State::Head;
    std::string pending_;  // bytes not taken yet
    std::size_t headBytes_ = 0;
    std::string headers_;  // the header lines of the final head, each ended by LF
    int status_ = 0;
    Framing framing_ = Framing::ToClose;
    std::size_t remaining_ = 0;
    ChunkStep chunkStep_ = ChunkStep::Size;
    std::string body_;
    const char* failure_ = "";
};

} // namespace http
