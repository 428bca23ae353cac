#pragma once

#include <QString>

namespace liftora {

// The authentication and profile flows put fixed German failure texts into their states (tests,
// logs and the assistant read them as they are). Where a person reads such a text it is shown in
// the window's language: a known text, or a known text before ": " and a detail, is translated;
// anything else (a server's own message) is shown unchanged.
QString shownMessage(const QString &message);

} // namespace liftora
