/*
 * Keeps accounts, tokens, mails and synchronised rows in one SQLite database. The constructor
 * settles the file's permissions, opens it and brings the schema to the current version before
 * other methods can run. Those bind values by 1-based index, read columns by 0-based index and
 * group dependent steps in a Transaction, which rolls back unless commit() is reached.
 * Synchronisation rests on a clock kept in the meta table: pushRows gives each changed row a new,
 * higher stamp, and pullRows hands out a position that serves as `since` for the next pull.
 */
#include "store.h"

#include "crypto.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QFile>
#include <QUuid>

#include <limits>
#include <stdexcept>

namespace liftora::devserver {

namespace {

constexpr int kSchemaVersion = 2;

// The user_id columns declare no foreign keys, so deleteUser has to clear the dependent tables
// itself. AUTOINCREMENT keeps the id of a mail from being given out again. The index
// sync_rows_changes follows the query in pullRows: user and kind are fixed, then changed_at and id
// give both the range and the order, so SQLite need not sort.
const char *const kSchema = R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  email_verified INTEGER NOT NULL DEFAULT 0,
  display_name TEXT,
  avatar_url TEXT,
  birth_date TEXT,
  body_weight_kg REAL,
  weight_unit TEXT,
  distance_unit TEXT,
  locale TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE refresh_tokens (
  digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  client_id TEXT NOT NULL,
  family TEXT NOT NULL,
  scope TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX refresh_tokens_family ON refresh_tokens (family);
CREATE INDEX refresh_tokens_user ON refresh_tokens (user_id);
CREATE TABLE mail_tokens (
  digest TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  purpose TEXT NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE TABLE mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  text TEXT NOT NULL,
  link TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE sync_rows (
  user_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  id TEXT NOT NULL,
  data TEXT NOT NULL,
  changed_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, kind, id)
);
CREATE INDEX sync_rows_changes ON sync_rows (user_id, kind, changed_at, id);
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);
)sql";

// NULL has to be tested first: getString() would turn it into an empty text, and "not set" could
// no longer be told from "set to nothing".
std::optional<QString> optText(const SQLite::Column &column)
{
    if (column.isNull())
        return std::nullopt;
    return QString::fromStdString(column.getString());
}

// Without the test a missing weight would read as 0.0.
std::optional<double> optReal(const SQLite::Column &column)
{
    if (column.isNull())
        return std::nullopt;
    return column.getDouble();
}

// The temporary string ends with this statement, so it needs bind(), which copies it; bindNoCopy()
// would leave SQLite with a dangling pointer.
void bindText(SQLite::Statement &statement, int index, const QString &value)
{
    statement.bind(index, value.toStdString());
}

// bind() with an index alone sets NULL, which optText later reads back as an empty optional.
void bindOptText(SQLite::Statement &statement, int index, const std::optional<QString> &value)
{
    if (value)
        bindText(statement, index, *value);
    else
        statement.bind(index);
}

// readUser addresses these columns by position, 0 for id to 12 for updated_at. A column added or
// moved here must be matched there.
const char *const kUserColumns = "id, email, password_hash, email_verified, display_name, avatar_url, birth_date, "
                                 "body_weight_kg, weight_unit, distance_unit, locale, created_at, updated_at";

// Call it only after executeStep() has returned true, when the statement stands on a row selected
// with kUserColumns.
User readUser(SQLite::Statement &q)
{
    User user;
    user.id = QString::fromStdString(q.getColumn(0).getString());
    user.email = QString::fromStdString(q.getColumn(1).getString());
    user.passwordHash = QString::fromStdString(q.getColumn(2).getString());
    user.emailVerified = q.getColumn(3).getInt() != 0;
    user.displayName = optText(q.getColumn(4));
    user.avatarUrl = optText(q.getColumn(5));
    user.birthDate = optText(q.getColumn(6));
    user.bodyWeightKg = optReal(q.getColumn(7));
    user.weightUnit = optText(q.getColumn(8));
    user.distanceUnit = optText(q.getColumn(9));
    user.locale = optText(q.getColumn(10));
    user.createdAt = q.getColumn(11).getInt64();
    user.updatedAt = q.getColumn(12).getInt64();
    return user;
}

// Expects the column order that mails() and mail() both spell out in their SELECT: id, recipient,
// subject, text, link, created_at.
Mail readMail(SQLite::Statement &q)
{
    Mail mail;
    mail.id = q.getColumn(0).getInt64();
    mail.recipient = QString::fromStdString(q.getColumn(1).getString());
    mail.subject = QString::fromStdString(q.getColumn(2).getString());
    mail.text = QString::fromStdString(q.getColumn(3).getString());
    mail.link = QString::fromStdString(q.getColumn(4).getString());
    mail.createdAt = q.getColumn(5).getInt64();
    return mail;
}

// Writes compact JSON with non-ASCII characters kept as UTF-8. The replace handler puts U+FFFD in
// place of invalid bytes, where the default handler would throw and end the whole push. pushRows
// compares this text with the stored one, so a change of format here makes rows look changed.
std::string dumpRow(const Json &data)
{
    return data.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

// Throws std::runtime_error when the file cannot be created or narrowed or has an unknown schema
// version; SQLiteCpp's own exceptions pass through. The folder must exist already, since opening
// the file does not create it.
Store::Store(const QString &file)
{
    // Created owner-only before SQLite opens it; SQLite gives its WAL files the same mode.
    QFile dbFile(file);
    if (!dbFile.exists()) {
        if (!dbFile.open(QIODevice::WriteOnly)
            || !dbFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error(
                QStringLiteral("cannot create the database %1: %2").arg(file, dbFile.errorString()).toStdString());
        // The file is still empty. SQLite accepts a file of zero bytes as a new database, which
        // then reports version 0 below.
        dbFile.close();
    } else if (dbFile.permissions()
               & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                  | QFileDevice::WriteOther)) {
        qWarning("devserver: the database %s was readable by others; narrowing it to the owner", qPrintable(file));
        if (!dbFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw std::runtime_error(QStringLiteral("cannot narrow the permissions of %1").arg(file).toStdString());
    }
    _db = std::make_unique<SQLite::Database>(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    _db->exec("PRAGMA journal_mode=WAL");
    _db->exec("PRAGMA foreign_keys=OFF");
    // Large accounts are pushed and pulled in one piece: keep their pages in memory rather than
    // reading them back page by page.
    _db->exec("PRAGMA cache_size=-131072");
    // SQLite reports 0 when user_version was never set, so 0 stands for a database without tables.
    // Version 1 is migrated, the current version needs nothing, and other numbers are refused,
    // including those of a newer program.
    const int version = _db->execAndGet("PRAGMA user_version").getInt();
    if (version == 0) {
        // The tables and the version number are committed together. If the start is interrupted,
        // the file stays at version 0 without tables, and the next start can run the schema from
        // the beginning.
        SQLite::Transaction transaction(*_db);
        _db->exec(kSchema);
        _db->exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
        transaction.commit();
    } else if (version == 1) {
        // A pull reads one kind at a time in order of change: the index leads it there.
        SQLite::Transaction transaction(*_db);
        // Only the index is rebuilt; the rows stay. This branch then writes kSchemaVersion
        // directly, so if that number is raised, the later steps have to be added here as well.
        _db->exec("DROP INDEX sync_rows_changes; "
                  "CREATE INDEX sync_rows_changes ON sync_rows (user_id, kind, changed_at, id)");
        _db->exec("PRAGMA user_version=" + std::to_string(kSchemaVersion));
        transaction.commit();
    } else if (version != kSchemaVersion) {
        throw std::runtime_error(QStringLiteral("the database %1 has schema version %2, this "
                                                "program uses %3; start with --reset")
                                     .arg(file)
                                     .arg(version)
                                     .arg(kSchemaVersion)
                                     .toStdString());
    }
}

Store::~Store() = default;

QString Store::normaliseEmail(const QString &email)
{
    return email.trimmed().toLower();
}

std::optional<User> Store::userById(const QString &id)
{
    SQLite::Statement q(*_db, std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
    bindText(q, 1, id);
    if (!q.executeStep())
        return std::nullopt;
    return readUser(q);
}

std::optional<User> Store::userByEmail(const QString &email)
{
    SQLite::Statement q(*_db, std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?");
    bindText(q, 1, normaliseEmail(email));
    if (!q.executeStep())
        return std::nullopt;
    return readUser(q);
}

// An address that is already taken violates the UNIQUE column, and exec() throws. The returned
// User is put together from the values written, not read back; the profile columns are left NULL.
User Store::createUser(const QString &email, const QString &passwordHash, bool emailVerified)
{
    User user;
    user.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    user.email = normaliseEmail(email);
    user.passwordHash = passwordHash;
    user.emailVerified = emailVerified;
    user.createdAt = user.updatedAt = nowMs();
    SQLite::Statement q(*_db, "INSERT INTO users (id, email, password_hash, email_verified, "
                              "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)");
    bindText(q, 1, user.id);
    bindText(q, 2, user.email);
    bindText(q, 3, user.passwordHash);
    q.bind(4, emailVerified ? 1 : 0);
    q.bind(5, static_cast<int64_t>(user.createdAt));
    q.bind(6, static_cast<int64_t>(user.updatedAt));
    q.exec();
    return user;
}

// An unknown id matches no row and passes without an error; the same holds for setPasswordHash.
void Store::setEmailVerified(const QString &userId)
{
    SQLite::Statement q(*_db, "UPDATE users SET email_verified = 1, updated_at = ? WHERE id = ?");
    q.bind(1, static_cast<int64_t>(nowMs()));
    bindText(q, 2, userId);
    q.exec();
}

// Takes the finished hash, not the password. Refresh tokens are left alone, so a caller that wants
// sessions to end calls revokeUserTokens as well, as the reset does.
void Store::setPasswordHash(const QString &userId, const QString &passwordHash)
{
    SQLite::Statement q(*_db, "UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?");
    bindText(q, 1, passwordHash);
    q.bind(2, static_cast<int64_t>(nowMs()));
    bindText(q, 3, userId);
    q.exec();
}

// Reads the user, overlays the fields that are set in `change` and writes the result back, in one
// transaction so that no other write falls between. Fields not set keep their stored value. An
// unknown id gives nothing, and the open transaction is rolled back.
std::optional<User> Store::updateProfile(const QString &userId, const ProfileChange &change)
{
    SQLite::Transaction transaction(*_db);
    auto user = userById(userId);
    if (!user)
        return std::nullopt;
    if (change.displayName)
        user->displayName = *change.displayName;
    if (change.birthDate)
        user->birthDate = *change.birthDate;
    if (change.bodyWeightKg)
        user->bodyWeightKg = *change.bodyWeightKg;
    if (change.locale)
        user->locale = *change.locale;
    user->updatedAt = nowMs();
    // All four profile columns are written each time. With only a locale in `change`, the other
    // three get the values read just above, and updated_at moves even when `change` is empty.
    SQLite::Statement q(*_db, "UPDATE users SET display_name = ?, birth_date = ?, "
                              "body_weight_kg = ?, locale = ?, updated_at = ? WHERE id = ?");
    bindOptText(q, 1, user->displayName);
    bindOptText(q, 2, user->birthDate);
    if (user->bodyWeightKg)
        q.bind(3, *user->bodyWeightKg);
    else
        q.bind(3);
    bindOptText(q, 4, user->locale);
    q.bind(5, static_cast<int64_t>(user->updatedAt));
    bindText(q, 6, userId);
    q.exec();
    transaction.commit();
    return user;
}

// Removes the account and what hangs on it in one transaction, so an interruption cannot leave
// rows without their user. Mails stay, as they carry a recipient but no user id.
bool Store::deleteUser(const QString &userId)
{
    SQLite::Transaction transaction(*_db);
    // A placeholder can stand for a value but not for a table name, so the name is joined into the
    // SQL; it comes from this fixed list.
    for (const char *table : {"sync_rows", "refresh_tokens", "mail_tokens"}) {
        SQLite::Statement q(*_db, std::string("DELETE FROM ") + table + " WHERE user_id = ?");
        bindText(q, 1, userId);
        q.exec();
    }
    SQLite::Statement q(*_db, "DELETE FROM users WHERE id = ?");
    bindText(q, 1, userId);
    // exec() returns the number of rows changed: 1 for an existing id, 0 for an unknown one.
    const bool deleted = q.exec() > 0;
    transaction.commit();
    return deleted;
}

// `token.used` is not written; a new row starts with the column's default of 0.
void Store::addRefreshToken(const QString &digest, const RefreshToken &token)
{
    SQLite::Statement q(*_db, "INSERT INTO refresh_tokens (digest, user_id, client_id, family, "
                              "scope, expires_at) VALUES (?, ?, ?, ?, ?, ?)");
    bindText(q, 1, digest);
    bindText(q, 2, token.userId);
    bindText(q, 3, token.clientId);
    bindText(q, 4, token.family);
    bindText(q, 5, token.scope);
    q.bind(6, static_cast<int64_t>(token.expiresAt));
    q.exec();
}

// Returns used and expired tokens too, so the caller has to check `used` and `expiresAt` itself. A
// used token remains findable until its family or its user's tokens are revoked.
std::optional<RefreshToken> Store::refreshToken(const QString &digest)
{
    SQLite::Statement q(*_db, "SELECT user_id, client_id, family, scope, expires_at, used "
                              "FROM refresh_tokens WHERE digest = ?");
    bindText(q, 1, digest);
    if (!q.executeStep())
        return std::nullopt;
    RefreshToken token;
    token.userId = QString::fromStdString(q.getColumn(0).getString());
    token.clientId = QString::fromStdString(q.getColumn(1).getString());
    token.family = QString::fromStdString(q.getColumn(2).getString());
    token.scope = QString::fromStdString(q.getColumn(3).getString());
    token.expiresAt = q.getColumn(4).getInt64();
    token.used = q.getColumn(5).getInt() != 0;
    return token;
}

// Test and update are one statement, so of two calls with the same digest just the first gets
// true. False means already used or unknown.
bool Store::markRefreshTokenUsed(const QString &digest)
{
    SQLite::Statement q(*_db, "UPDATE refresh_tokens SET used = 1 WHERE digest = ? AND used = 0");
    bindText(q, 1, digest);
    return q.exec() > 0;
}

// Deletes the rows instead of marking them, so refreshToken() afterwards finds nothing for any
// token of the family.
void Store::revokeFamily(const QString &family)
{
    SQLite::Statement q(*_db, "DELETE FROM refresh_tokens WHERE family = ?");
    bindText(q, 1, family);
    q.exec();
}

void Store::revokeUserTokens(const QString &userId)
{
    SQLite::Statement q(*_db, "DELETE FROM refresh_tokens WHERE user_id = ?");
    bindText(q, 1, userId);
    q.exec();
}

void Store::addMailToken(const QString &digest, const QString &userId, const QString &purpose, qint64 expiresAt)
{
    SQLite::Statement q(*_db, "INSERT INTO mail_tokens (digest, user_id, purpose, expires_at) "
                              "VALUES (?, ?, ?, ?)");
    bindText(q, 1, digest);
    bindText(q, 2, userId);
    bindText(q, 3, purpose);
    q.bind(4, static_cast<int64_t>(expiresAt));
    q.exec();
}

// Digest and purpose must both match, so a verification link cannot open the reset form. The end
// time is exclusive: a token that expires at 5000 is no longer found when the clock reads 5000.
std::optional<QString> Store::peekMailToken(const QString &digest, const QString &purpose)
{
    SQLite::Statement q(*_db, "SELECT user_id FROM mail_tokens WHERE digest = ? AND purpose = ? "
                              "AND expires_at > ?");
    bindText(q, 1, digest);
    bindText(q, 2, purpose);
    q.bind(3, static_cast<int64_t>(nowMs()));
    if (!q.executeStep())
        return std::nullopt;
    return QString::fromStdString(q.getColumn(0).getString());
}

// Makes a token work once: the lookup and the deletion share a transaction. The lookup has to come
// first, since the row is what names the user. The deletion goes by digest alone, so an expired
// token is cleared away too while the caller gets nothing.
std::optional<QString> Store::takeMailToken(const QString &digest, const QString &purpose)
{
    SQLite::Transaction transaction(*_db);
    auto userId = peekMailToken(digest, purpose);
    SQLite::Statement q(*_db, "DELETE FROM mail_tokens WHERE digest = ?");
    bindText(q, 1, digest);
    q.exec();
    transaction.commit();
    return userId;
}

// `mail.id` is ignored; the database assigns the id, which is returned. A `createdAt` of 0 means
// now.
qint64 Store::addMail(const Mail &mail)
{
    SQLite::Statement q(*_db, "INSERT INTO mails (recipient, subject, text, link, created_at) "
                              "VALUES (?, ?, ?, ?, ?)");
    bindText(q, 1, mail.recipient);
    bindText(q, 2, mail.subject);
    bindText(q, 3, mail.text);
    bindText(q, 4, mail.link);
    q.bind(5, static_cast<int64_t>(mail.createdAt ? mail.createdAt : nowMs()));
    q.exec();
    return _db->getLastInsertRowid();
}

QList<Mail> Store::mails()
{
    QList<Mail> out;
    SQLite::Statement q(*_db, "SELECT id, recipient, subject, text, link, created_at FROM mails "
                              "ORDER BY id");
    while (q.executeStep())
        out.append(readMail(q));
    return out;
}

std::optional<Mail> Store::mail(qint64 id)
{
    SQLite::Statement q(*_db, "SELECT id, recipient, subject, text, link, created_at FROM mails "
                              "WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep())
        return std::nullopt;
    return readMail(q);
}

// Gives the next stamp and stores it, so the clock never runs backwards even if the system time
// does. With 1000 stored and a wall time of 990, a change gets 1001 and a position 1000; with a
// wall time of 2000 both get 2000. Callers hold a transaction, so that the stamp and the rows it
// belongs to are committed together.
qint64 Store::advanceClock(ClockStep step)
{
    SQLite::Statement read(*_db, "SELECT value FROM meta WHERE key = 'clock'");
    // Before the first stamp there is no row, and the clock counts from 0.
    const qint64 last = read.executeStep() ? read.getColumn(0).getInt64() : 0;
    // A held clock, when set, takes the place of the wall time; the rule against going back still
    // applies to it.
    const qint64 wall = _heldClock.value_or(nowMs());
    const qint64 stamp = std::max(wall, step == ClockStep::change ? last + 1 : last);
    SQLite::Statement write(*_db, "INSERT INTO meta (key, value) VALUES ('clock', ?) "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    write.bind(1, static_cast<int64_t>(stamp));
    write.exec();
    return stamp;
}

// Writes all the rows or, if one of them throws, none. Each row counts as either written or
// unchanged. A row that appears twice with the same values is written once, because the second
// lookup already sees the first write.
Store::PushResult Store::pushRows(const QString &userId, const std::vector<SyncRow> &rows)
{
    PushResult result;
    SQLite::Transaction transaction(*_db);
    SQLite::Statement current(*_db, "SELECT data FROM sync_rows WHERE user_id = ? AND kind = ? "
                                    "AND id = ?");
    SQLite::Statement upsert(*_db, "INSERT INTO sync_rows (user_id, kind, id, data, changed_at) VALUES (?, ?, ?, ?, ?) "
                                   "ON CONFLICT (user_id, kind, id) DO UPDATE SET data = excluded.data, "
                                   "changed_at = excluded.changed_at");
    for (const SyncRow &row : rows) {
        const std::string data = dumpRow(row.data);
        // The statements are prepared once and reused. SQLite refuses new bindings on a statement
        // that has been stepped and not reset, so reset() comes before the binds.
        current.reset();
        bindText(current, 1, userId);
        bindText(current, 2, row.kind);
        bindText(current, 3, row.id);
        // The same values again are no change: other devices need not pull them anew.
        if (current.executeStep() && current.getColumn(0).getString() == data) {
            ++result.unchanged;
            continue;
        }
        // Taken per row, not per push: with 4000 stored and a wall time of 5000, three changed
        // rows get 5000, 5001 and 5002. Unchanged rows skip this and keep their old stamp.
        const qint64 stamp = advanceClock(ClockStep::change);
        upsert.reset();
        bindText(upsert, 1, userId);
        bindText(upsert, 2, row.kind);
        bindText(upsert, 3, row.id);
        upsert.bind(4, data);
        upsert.bind(5, static_cast<int64_t>(stamp));
        upsert.exec();
        ++result.written;
    }
    transaction.commit();
    return result;
}

// Streams the rows changed after `since`: first the position, then for each kind its name followed
// by its rows, oldest change first. A kind without changes is still announced, and kinds missing
// from `kindOrder` are not sent. Position and rows come from one transaction and so describe the
// same state.
void Store::pullRows(const QString &userId, std::optional<qint64> since, const QStringList &kindOrder, PullSink &sink)
{
    SQLite::Transaction transaction(*_db);
    // The position is at least every stamp given so far, and no later change can get it.
    sink.position(advanceClock(ClockStep::position));
    SQLite::Statement q(*_db, "SELECT data FROM sync_rows WHERE user_id = ? AND kind = ? "
                              "AND changed_at > ? ORDER BY changed_at, id");
    for (const QString &kind : kindOrder) {
        q.reset();
        bindText(q, 1, userId);
        bindText(q, 2, kind);
        // The bound is exclusive, which fits the position: after a pull that gave 2000, the next
        // change gets at least 2001 and is found with `since` 2000. Without `since` the smallest
        // number lets all stamps through.
        q.bind(3, static_cast<int64_t>(since.value_or(std::numeric_limits<qint64>::min())));
        sink.kind(kind);
        while (q.executeStep()) {
            // The stored JSON text is handed on without parsing or copying. The pointer is good
            // only until the next step or reset of the statement, so the sink has to finish with
            // the bytes or copy them within the call.
            const SQLite::Column data = q.getColumn(0);
            sink.row(static_cast<const char *>(data.getBlob()), data.getBytes());
        }
    }
    // A pull has to commit too, because it has moved the clock. If the step were rolled back, a
    // later change could receive the very stamp already given out as the position, and the next
    // pull would miss it.
    transaction.commit();
}

} // namespace liftora::devserver
