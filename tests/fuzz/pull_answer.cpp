// The pull answer: the syntax check that runs before anything is written, and the streaming
// reader that turns rows into store records.

#include "core/common/json_depth.h"
#include "core/sync/sync_wire.h"
#include "fuzz_support.h"
#include "json_event_log.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace liftora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool isJson = syncwire::isJson(body);
    // The check agrees with a full parser on every text within the nesting limit, and accepts
    // nothing beyond it. nlohmann's parser takes a NUL byte outside strings for the end of the
    // text ("1\0junk" passes); JSON allows none, so the check refuses every text with one.
    const bool deep = jsonNestsDeeperThan(std::string_view(body.constData(), std::size_t(body.size())));
    if (deep || body.contains('\0'))
        FUZZ_CHECK(!isJson);
    else
        FUZZ_CHECK(isJson == nlohmann::json::accept(body.constBegin(), body.constEnd()));
    // The reader's scanner tells the parser's SAX events, up to where either refuses the text;
    // beyond the nesting limit it refuses where the parser opens one more level.
    const std::string_view text(body.constData(), std::size_t(body.size()));
    const std::string scanned = test::scannerEvents(text);
    const std::string parsed = test::parserEvents(text);
    if (scanned != parsed) {
        constexpr std::string_view refused = "refused\n";
        FUZZ_CHECK(deep && scanned.ends_with(refused));
        const std::size_t told = scanned.size() - refused.size();
        FUZZ_CHECK(parsed.starts_with(std::string_view(scanned).substr(0, told)));
        FUZZ_CHECK(parsed.size() > told && (parsed[told] == '{' || parsed[told] == '['));
    }

    qsizetype rows = 0;
    qsizetype pieces = 0;
    const syncwire::PullReadResult read = syncwire::readPullAnswer(body, 3, [&](db::PulledRows &&piece) {
        FUZZ_CHECK(piece.size() > 0);
        rows += piece.size();
        ++pieces;
        return pieces < 50; // stopping midway must be clean too
    });
    if (read.error)
        FUZZ_CHECK(read.error->startsWith(QStringLiteral("Invalid sync answer: ")));
    // Rows go out only once the answer's position is known.
    if (rows > 0)
        FUZZ_CHECK(read.serverTimestamp.has_value());
    // Broken text and a missing position are errors, never a quiet success. A NUL byte ends
    // the reader's text early, so only the check refuses what follows it; the sync writes
    // nothing before the check has passed.
    if (!isJson && !read.stopped && !body.contains('\0'))
        FUZZ_CHECK(read.error.has_value());
    if (!read.error && !read.stopped)
        FUZZ_CHECK(read.serverTimestamp.has_value());
    return 0;
}
