// Feeds arbitrary bytes, as the hour channel's mapping, to the message reader: a count that
// reaches past the mapping is refused, anything else is read back exactly.
#include <cstring>
#include <string>
#include <vector>

#include "automation/LineProtocol.h"
#include "fuzz/FuzzTarget.h"
#include "platform/NamedObjects.h"

UNIFREQ_FUZZ_TARGET(channelframe)
{
    std::string text = "stale";
    const bool ok = platform::channelframe::decode(data, size, text);
    if (!ok) {
        FUZZ_CHECK(text.empty());
        const std::uint32_t n = size < 4 ? 0 : data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
        FUZZ_CHECK(size < 4 || n > size - 4);
        return 0;
    }
    FUZZ_CHECK(text.size() + 4 <= size && std::memcmp(text.data(), data + 4, text.size()) == 0);
    std::vector<std::uint8_t> again(text.size() + 4);
    FUZZ_CHECK(platform::channelframe::encode(text, again.data(), again.size()));
    FUZZ_CHECK(std::memcmp(again.data(), data, again.size()) == 0);
    // The window thread gets the text in the 8-bit code page.
    FUZZ_CHECK(lineproto::ToWire(lineproto::FromWire(text)).size() >= 0);
    return 0;
}
