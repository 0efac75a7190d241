#include "automation/HttpReply.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace http {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The longest chunk-size line, and line end after a chunk's data, before its LF.
constexpr std::size_t kMaxChunkLine = 1024;

// The end of the first line in s (the index of its LF), or npos.
std::size_t lineEnd(std::string_view s) { return s.find('\n'); }

} // namespace

ReplyReader::State ReplyReader::fail(const char* why)
{
    state_ = State::Failed;
    failure_ = why;
    pending_.clear();
    pending_.shrink_to_fit();
    body_.clear();
    body_.shrink_to_fit();
    headers_.clear();
    return state_;
}

ReplyReader::State ReplyReader::feed(std::string_view bytes)
{
    if (state_ == State::Done || state_ == State::Failed)
        return state_;
    pending_.append(bytes);
    while (state_ == State::Head) {
        // A head ends at an empty line (CR LF or LF alone).
        std::size_t end = std::string::npos, skip = 0;
        for (std::size_t at = 0; (at = pending_.find('\n', at)) != std::string::npos; ++at) {
            if (at + 1 < pending_.size() && pending_[at + 1] == '\n') {
                end = at + 1;
                skip = 1;
                break;
            }
            if (at + 2 < pending_.size() && pending_[at + 1] == '\r' && pending_[at + 2] == '\n') {
                end = at + 1;
                skip = 2;
                break;
            }
        }
        if (end == std::string::npos) {
            if (headBytes_ + pending_.size() > maxHead_)
                return fail("header too long");
            return state_;
        }
        headBytes_ += end + skip;
        if (headBytes_ > maxHead_)
            return fail("header too long");
        const std::string head = pending_.substr(0, end);
        pending_.erase(0, end + skip);
        if (!parseHead(head))
            return fail("malformed header");
        // An interim answer (100 Continue) is followed by the real one.
        if (status_ >= 100 && status_ < 200)
            continue;
        state_ = State::Body;
    }
    readBody();
    return state_;
}

bool ReplyReader::parseHead(std::string_view head)
{
    const std::size_t first = lineEnd(head);
    const std::string_view statusLine = trim(head.substr(0, first));
    // "HTTP/1.1 200 OK"
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ')
        return false;
    int code = 0;
    const auto digits = statusLine.substr(9, 3);
    if (std::from_chars(digits.data(), digits.data() + digits.size(), code).ptr != digits.data() + 3 || code < 100)
        return false;
    status_ = code;
    headers_.clear();
    std::string_view rest = first == std::string_view::npos ? std::string_view() : head.substr(first + 1);
    while (!rest.empty()) {
        const std::size_t e = lineEnd(rest);
        const std::string_view line = trim(rest.substr(0, e));
        rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 1);
        if (line.empty())
            continue;
        if (line.find(':') == std::string_view::npos)
            return false;
        headers_.append(line);
        headers_ += '\n';
    }
    framing_ = Framing::ToClose;
    if (status_ == 204 || status_ == 304) {
        framing_ = Framing::Length;
        remaining_ = 0;
    } else if (const std::string te = header("Transfer-Encoding"); !te.empty()) {
        if (!sameWord(trim(te), "chunked"))
            return false;
        framing_ = Framing::Chunked;
        chunkStep_ = ChunkStep::Size;
    } else if (const std::string length = header("Content-Length"); !length.empty()) {
        std::size_t n = 0;
        const auto r = std::from_chars(length.data(), length.data() + length.size(), n);
        if (r.ec != std::errc() || r.ptr != length.data() + length.size())
            return false;
        framing_ = Framing::Length;
        remaining_ = n;
    }
    return true;
}

std::string ReplyReader::header(std::string_view name) const
{
    std::string_view rest = headers_;
    while (!rest.empty()) {
        const std::size_t e = rest.find('\n');
        const std::string_view line = rest.substr(0, e);
        rest = rest.substr(e + 1);
        const std::size_t colon = line.find(':');
        if (sameWord(trim(line.substr(0, colon)), name))
            return std::string(trim(line.substr(colon + 1)));
    }
    return {};
}

void ReplyReader::readBody()
{
    if (state_ != State::Body)
        return;
    switch (framing_) {
    case Framing::Length: {
        if (remaining_ > maxBody_) {
            fail("body too long");
            return;
        }
        const std::size_t n = std::min(remaining_, pending_.size());
        body_.append(pending_, 0, n);
        pending_.erase(0, n);
        remaining_ -= n;
        if (remaining_ == 0) {
            pending_.clear();
            state_ = State::Done;
        }
        return;
    }
    case Framing::ToClose:
        body_ += pending_;
        pending_.clear();
        if (body_.size() > maxBody_)
            fail("body too long");
        return;
    case Framing::Chunked:
        readChunks();
        return;
    }
}

void ReplyReader::readChunks()
{
    while (state_ == State::Body) {
        switch (chunkStep_) {
        case ChunkStep::Size: {
            std::size_t e = 0;
            if (!lineWithin(kMaxChunkLine + 1, "malformed chunk", e))
                return;
            // The size in hexadecimal, perhaps followed by extensions. A size past 64 bits is
            // malformed, never the last chunk.
            const std::string_view line = trim(std::string_view(pending_).substr(0, e));
            std::size_t n = 0;
            const auto r = std::from_chars(line.data(), line.data() + line.size(), n, 16);
            if (r.ec != std::errc() || (r.ptr != line.data() + line.size() && *r.ptr != ';' && *r.ptr != ' ')) {
                fail("malformed chunk");
                return;
            }
            pending_.erase(0, e + 1);
            if (n > maxBody_ - body_.size()) {
                fail("body too long");
                return;
            }
            remaining_ = n;
            chunkStep_ = n == 0 ? ChunkStep::Trailer : ChunkStep::Data;
            break;
        }
        case ChunkStep::Data: {
            const std::size_t n = std::min(remaining_, pending_.size());
            body_.append(pending_, 0, n);
            pending_.erase(0, n);
            remaining_ -= n;
            if (remaining_ != 0)
                return;
            chunkStep_ = ChunkStep::DataEnd;
            break;
        }
        case ChunkStep::DataEnd: {
            // The line end after a chunk's data is chunk framing: it has the chunk line's bound.
            std::size_t e = 0;
            if (!lineWithin(kMaxChunkLine + 1, "malformed chunk", e))
                return;
            if (!trim(std::string_view(pending_).substr(0, e)).empty()) {
                fail("malformed chunk");
                return;
            }
            pending_.erase(0, e + 1);
            chunkStep_ = ChunkStep::Size;
            break;
        }
        case ChunkStep::Trailer: {
            // Trailer lines, the empty last one too, count with the head.
            std::size_t e = 0;
            if (!lineWithin(maxHead_ - headBytes_, "header too long", e))
                return;
            const bool empty = trim(std::string_view(pending_).substr(0, e)).empty();
            headBytes_ += e + 1;
            pending_.erase(0, e + 1);
            if (empty) {
                pending_.clear();
                state_ = State::Done;
            }
            break;
        }
        }
    }
}

bool ReplyReader::lineWithin(std::size_t room, const char* why, std::size_t& end)
{
    end = pending_.find('\n');
    // Without its LF yet, a line that fills the room already will not fit.
    if (end == std::string::npos ? pending_.size() >= room : end + 1 > room)
        fail(why);
    return state_ != State::Failed && end != std::string::npos;
}

ReplyReader::State ReplyReader::closed()
{
    if (state_ == State::Body && framing_ == Framing::ToClose)
        state_ = State::Done;
    else if (state_ != State::Done && state_ != State::Failed)
        fail("connection closed early");
    return state_;
}

} // namespace http
