// The assistant bridge's reading of an HTTP request head (before any token or upgrade check).

#include "core/mcp/mcp_request_head.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace liftora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestHead parsed = parseHead(head);
    if (parsed.valid) {
        FUZZ_CHECK(!parsed.path.contains('?'));
        for (const auto &[name, value] : parsed.headers) {
            FUZZ_CHECK(!name.isEmpty());
            FUZZ_CHECK(name == name.toLower());
        }
        const bool upgrade = isWebSocketUpgrade(parsed);
        FUZZ_CHECK(!upgrade || (parsed.method == "GET" && parsed.version == "HTTP/1.1"));
        const QByteArray token = parsed.header("x-liftora-mcp-token").value_or(QByteArray());
        const QByteArray expected(64, 'a');
        FUZZ_CHECK(constantTimeEquals(token, expected) == (token == expected));
    }
    // The comparison on its own: equal exactly when the bytes are.
    const QByteArray left = head.left(head.size() / 2);
    const QByteArray right = head.mid(head.size() / 2);
    FUZZ_CHECK(constantTimeEquals(left, right) == (left == right));
    return 0;
}
