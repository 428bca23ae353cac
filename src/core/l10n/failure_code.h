#pragma once

#include <QString>

#include <optional>

namespace liftora {

// The failures the app names itself, by code. A state holds a failure's fixed wording
// (`failureText`, the German text tests, logs and the assistant read); a view shows it in the
// window's language through shownMessage, which recognises the wording by its code.
enum class FailureCode {
    noConnection,
    signInFailed,
    registrationFailed,
    unexpected,
    sessionExpired,
    confirmEmail,
    googleSignInFailed,
    browserNotOpened,
    callbackTimedOut,
    callbackStateMismatch,
    callbackWithoutCode,
    oauthError,
    notAuthenticated,
    incompleteTokenAnswer,
};

// The fixed wording a state holds for `code`.
QString failureText(FailureCode code);
// The wording followed by ": " and a detail (a server's or the system's text).
QString failureText(FailureCode code, const QString &detail);
// The code whose fixed wording is `text`, if any.
std::optional<FailureCode> failureCodeOf(const QString &text);

} // namespace liftora
