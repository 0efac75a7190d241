#pragma once
// One libFuzzer target per reader of outside input. A target is written once with
// UNIFREQ_FUZZ_TARGET(name) and FUZZ_CHECK; built with the fuzzing option it is a libFuzzer
// program (fuzz_<name>), built into the tests its seed corpus tests/data/<name>_corpus/ is
// replayed through the same body, each failed check a test failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

using Body = int (*)(const std::uint8_t* data, std::size_t size);

#ifdef UNIFREQ_FUZZ_REPLAY
// Raised by a failed check while a corpus is replayed.
struct CheckFailed {
    std::string what;
};
bool registerTarget(const char* name, Body body);
[[noreturn]] inline void fail(const char* cond, const char* file, int line)
{
    throw CheckFailed{std::string(file) + ":" + std::to_string(line) + ": " + cond};
}
#else
[[noreturn]] inline void fail(const char* cond, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, cond);
    std::abort();
}
#endif

} // namespace fuzz

#define FUZZ_CHECK(cond)                                  \
    do {                                                  \
        if (!(cond))                                      \
            ::fuzz::fail(#cond, __FILE__, __LINE__);      \
    } while (0)

#ifdef UNIFREQ_FUZZ_REPLAY
#define UNIFREQ_FUZZ_TARGET(name)                                                                  \
    static int fuzzBody_##name(const std::uint8_t* data, std::size_t size);                       \
    [[maybe_unused]] static const bool fuzzRegistered_##name = ::fuzz::registerTarget(#name, &fuzzBody_##name); \
    static int fuzzBody_##name(const std::uint8_t* data, std::size_t size)
#else
#define UNIFREQ_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
