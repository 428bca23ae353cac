// The reading of a history CSV from another tracker (a file the user or the assistant picks):
// nothing may crash, every unreadable line is one that exists, every set kept is one the store
// takes, and every record read comes back the same after writing it again.

#include "core/common/exception.h"
#include "core/transfer/history_csv.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

using namespace liftora;
using namespace liftora::transfer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Lines as the reader counts them: LF, CRLF and a lone CR each end one.
    int lines = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    try {
        const ParsedHistory parsed = parseHistoryCsv(bytes);
        int sets = 0;
        for (const ImportedWorkout &workout : parsed.workouts) {
            FUZZ_CHECK(workout.startedAt.isValid());
            for (const ImportedSet &set : workout.sets) {
                FUZZ_CHECK(!set.exerciseName.isEmpty() && set.exerciseName.size() <= kMaxExerciseName);
                FUZZ_CHECK(set.line >= 2 && set.line <= lines);
                ++sets;
            }
        }
        FUZZ_CHECK(sets == parsed.setCount);
        for (const LineProblem &problem : parsed.problems)
            FUZZ_CHECK(problem.line >= 2 && problem.line <= lines && !problem.reason.isEmpty());
        // What was read as text is written and read again unchanged.
        const QList<csv::Record> records = csv::read(QString::fromUtf8(bytes));
        for (const csv::Record &record : records) {
            const QList<csv::Record> again = csv::read(csv::line(record.fields));
            FUZZ_CHECK(again.size() == 1 && again.first().fields == record.fields);
        }
    } catch (const Exception &) {
        // A file-wide fault, reported as such.
    }
    return 0;
}
