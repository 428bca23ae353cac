/*
 * Rethrows a caught exception so that the catch clauses can pick its text by type.
 */
#include "exception.h"

namespace liftora {

QString describeException(std::exception_ptr error)
{
    try {
        // Rethrowing null is undefined behaviour, so null skips to the unknown-error text.
        if (error)
            std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.toDisplayString();
    } catch (const std::exception &e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {}
    return QStringLiteral("Exception: unknown error");
}

} // namespace liftora
