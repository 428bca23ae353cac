/*
 * Maps the sync manager's current status to strings for QML: a state name, a status line, an icon
 * name, an error text and a button label. No text is kept here: the getters ask the manager again
 * through status() on every read. One signal, changed(), therefore serves all properties, and
 * start() wires it to a new status as well as to a new language. The static overloads take
 * everything they need as arguments, so they work without a screen or a manager.
 */
#include "sync_card_state.h"

#include "core/l10n/language_controller.h"
#include "core/l10n/shown_messages.h"
#include "core/providers/app_scope.h"
#include "core/sync/sync_manager.h"

#include <QCoreApplication>

namespace liftora {

namespace {
const char *const kContext = "SyncCard";

// QT_TRANSLATE_NOOP only marks a text for extraction and yields it unchanged; the lookup happens
// here, so kContext must equal the context in those marks.
QString text(const AppLocalizations &texts, const char *source)
{
    return texts.translate(kContext, source);
}

} // namespace

SyncCardState::SyncCardState(QObject *parent) : ScreenState(parent) {}

// Until this has run, m_manager is null and status() answers with a default SyncStatus. The
// closing changed() makes bindings that were read earlier pick up the real status.
void SyncCardState::start()
{
    m_manager = scope()->syncManagerProvider();
    connect(m_manager, &SyncManager::statusChanged, this, &SyncCardState::changed);
    connect(scope()->languageController(), &LanguageController::languageChanged, this, &SyncCardState::changed);
    Q_EMIT changed();
}

SyncStatus SyncCardState::status() const
{
    return m_manager ? m_manager->status() : SyncStatus{};
}

// Without a scope the English catalogue is used, so the text getters can be read before the screen
// is attached.
AppLocalizations SyncCardState::texts() const
{
    return scope() ? scope()->languageController()->localizations()
                   : AppLocalizations::forLanguageCode(QStringLiteral("en"));
}

QString SyncCardState::formatTime(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString SyncCardState::statusLine(const SyncStatus &status, const AppLocalizations &texts)
{
    switch (status.state) {
    case SyncState::idle:
        // The time is optional: a last sync at 14:05:09 gives "Last sync: 14:05:09", none gives
        // the other text.
        if (status.lastSyncAt)
            return text(texts, QT_TRANSLATE_NOOP("SyncCard", "Last sync: %1")).arg(formatTime(*status.lastSyncAt));
        return text(texts, QT_TRANSLATE_NOOP("SyncCard", "Not synced yet"));
    case SyncState::syncing:
        return text(texts, QT_TRANSLATE_NOOP("SyncCard", "Syncing…"));
    case SyncState::success:
        return text(texts, QT_TRANSLATE_NOOP("SyncCard", "Successful — %1"))
            .arg(status.lastSyncAt ? formatTime(*status.lastSyncAt) : QString());
    case SyncState::error:
        return text(texts, QT_TRANSLATE_NOOP("SyncCard", "Sync failed"));
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new state is not handled.
    return {};
}

QString SyncCardState::buttonLabel(const SyncStatus &status, const AppLocalizations &texts)
{
    return status.state == SyncState::syncing ? text(texts, QT_TRANSLATE_NOOP("SyncCard", "Syncing…"))
                                              : text(texts, QT_TRANSLATE_NOOP("SyncCard", "Sync now"));
}

QString SyncCardState::symbol(SyncState state)
{
    switch (state) {
    case SyncState::idle:
        return QStringLiteral("schedule");
    case SyncState::syncing:
        return QStringLiteral("sync");
    case SyncState::success:
        return QStringLiteral("check_circle");
    case SyncState::error:
        return QStringLiteral("error");
    }
    return {};
}

QString SyncCardState::stateName() const
{
    switch (status().state) {
    case SyncState::idle:
        return QStringLiteral("idle");
    case SyncState::syncing:
        return QStringLiteral("syncing");
    case SyncState::success:
        return QStringLiteral("success");
    case SyncState::error:
        return QStringLiteral("error");
    }
    return {};
}

QString SyncCardState::statusLine() const
{
    return statusLine(status(), texts());
}

QString SyncCardState::errorText() const
{
    const SyncStatus s = status();
    if (s.state != SyncState::error)
        return {};
    // What happened and what to do; the failure's own text is in the log (and the status).
    return shownFailure(s.errorMessage.value_or(QString()),
                        QT_TRANSLATE_NOOP("ShownMessages", "Something went wrong. Try again later."));
}

QString SyncCardState::buttonLabel() const
{
    return buttonLabel(status(), texts());
}

// A press during a running sync is dropped, not queued.
void SyncCardState::syncNow()
{
    if (m_manager && !syncing())
        m_manager->sync();
}

} // namespace liftora
