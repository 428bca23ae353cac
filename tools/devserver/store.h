#pragma once

#include "http_message.h"

#include <SQLiteCpp/Database.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace liftora::devserver {

struct User {
    QString id;
    QString email;
    QString passwordHash;
    bool emailVerified = false;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    std::optional<QString> birthDate; // "yyyy-MM-dd"
    std::optional<double> bodyWeightKg;
    std::optional<QString> weightUnit;
    std::optional<QString> distanceUnit;
    std::optional<QString> locale;
    qint64 createdAt = 0; // ms since the epoch
    qint64 updatedAt = 0;
};

// The four fields the profile editor sends; a field left unset here is left unchanged.
struct ProfileChange {
    std::optional<std::optional<QString>> displayName;
    std::optional<std::optional<QString>> birthDate;
    std::optional<std::optional<double>> bodyWeightKg;
    std::optional<std::optional<QString>> locale;
};

struct RefreshToken {
    QString userId;
    QString clientId;
    QString family; // every token that came from one sign-in
    QString scope;
    qint64 expiresAt = 0;
    bool used = false;
};

struct Mail {
    qint64 id = 0;
    QString recipient;
    QString subject;
    QString text;
    QString link;
    qint64 createdAt = 0;
};

// One synchronised row as stored: the wire object of its kind.
struct SyncRow {
    QString kind; // the push body's key, e.g. "exercisePhaseSets"
    QString id;
    Json data;
};

// Everything the stand-in keeps, in one SQLite file. All calls run on the one thread; each
// public operation is one transaction.
class Store {
public:
    // Opens or creates the database (owner-only file). Throws with a message on failure,
    // also for a file written by another schema version.
    explicit Store(const QString &file);
    ~Store();

    // Users. E-mail addresses are compared in the normalised form of normaliseEmail().
    static QString normaliseEmail(const QString &email);
    std::optional<User> userById(const QString &id);
    std::optional<User> userByEmail(const QString &email);
    User createUser(const QString &email, const QString &passwordHash, bool emailVerified);
    void setEmailVerified(const QString &userId);
    void setPasswordHash(const QString &userId, const QString &passwordHash);
    std::optional<User> updateProfile(const QString &userId, const ProfileChange &change);
    // The user with every row, token and profile field; mails already sent stay in the outbox.
    bool deleteUser(const QString &userId);

    // Refresh tokens, kept as digests.
    void addRefreshToken(const QString &digest, const RefreshToken &token);
    std::optional<RefreshToken> refreshToken(const QString &digest);
    // Marks the token used; false when it was used already (someone raced us to it).
    bool markRefreshTokenUsed(const QString &digest);
    void revokeFamily(const QString &family);
    void revokeUserTokens(const QString &userId);

    // One-time mail tokens ("verify", "reset"), kept as digests.
    void addMailToken(const QString &digest, const QString &userId, const QString &purpose, qint64 expiresAt);
    // The user of an unexpired token of that purpose, consuming it.
    std::optional<QString> takeMailToken(const QString &digest, const QString &purpose);
    // The user of an unexpired token of that purpose, leaving it in place.
    std::optional<QString> peekMailToken(const QString &digest, const QString &purpose);

    // The outbox.
    qint64 addMail(const Mail &mail);
    QList<Mail> mails();
    std::optional<Mail> mail(qint64 id);

    // Synchronised rows. Every change gets a stamp above every earlier stamp and every
    // position handed out by a pull, so a row written after a pull is always newer than that
    // pull's position.
    struct PushResult {
        int written = 0;
        int unchanged = 0;
    };
    PushResult pushRows(const QString &userId, const std::vector<SyncRow> &rows);
    // Receives a pull as it is read: the position first, then per kind (in the order asked for)
    // its rows by change, each as the JSON text it was stored as. Rows are handed on as text, not
    // read and written again: a large account's pull would otherwise spend most of its time there.
    class PullSink {
    public:
        virtual ~PullSink() = default;
        virtual void position(qint64 at) = 0;
        virtual void kind(const QString &kind) = 0;
        virtual void row(const char *json, int size) = 0;
    };
    void pullRows(const QString &userId, std::optional<qint64> since, const QStringList &kindOrder, PullSink &sink);

    // Test control: the wall clock that sync stamps follow, held at `at` (nothing: the real
    // one), so tests can write within one millisecond or turn the clock back.
    void holdSyncClock(std::optional<qint64> at) { _heldClock = at; }

private:
    // A change's stamp is above the last stamp or position; a pull's position is at least the
    // last one. Both follow the wall clock when it is ahead.
    enum class ClockStep { change, position };
    qint64 advanceClock(ClockStep step);
    std::unique_ptr<SQLite::Database> _db;
    std::optional<qint64> _heldClock;
};

} // namespace liftora::devserver
