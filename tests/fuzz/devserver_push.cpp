// The stand-in's reading of a push body: JSON first (with the nesting limit), then the rows of
// the six kinds with the checks a pulling device relies on.

#include "devserver/http_message.h"
#include "devserver/sync_wire.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace liftora::devserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    bool ok = false;
    const Json parsed = parseJsonBody(body, &ok);
    if (!ok)
        return 0;
    std::vector<SyncRow> rows;
    QString error;
    if (readPushBody(parsed, &rows, &error)) {
        FUZZ_CHECK(error.isEmpty());
        for (const SyncRow &row : rows) {
            FUZZ_CHECK(syncKinds().contains(row.kind));
            FUZZ_CHECK(!row.id.isEmpty());
            FUZZ_CHECK(row.data.is_object());
            // Stored as its text and handed to every pulling device as is.
            const std::string stored = row.data.dump(-1, ' ', false, Json::error_handler_t::replace);
            FUZZ_CHECK(Json::accept(stored));
        }
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
