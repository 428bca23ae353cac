/*
 * Keeps the one busy state that backup and CSV work share and signals its changes. A flow claims
 * the card with beginWork, reports through setProgress or followProgress and releases it with
 * endWork; a second claim in between is refused. The backup reaches these through the hooks of
 * workView, while the CSV buttons only emit signals that the history CSV flow answers.
 */
#include "data_card_state.h"

#include "history_csv_flow.h"

#include "core/providers/app_scope.h"

namespace liftora {

DataCardState::DataCardState(QObject *parent) : ScreenState(parent)
{
    historycsv::connectToDataCard(this);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        // The counter holds thousandths, so 250 shows as 0.25. A relaxed load is enough for a
        // number that is only displayed.
        if (m_followed)
            setProgress(m_followed->load(std::memory_order_relaxed) / 1000.0);
    });
}

DataCardState::~DataCardState() = default;

transfer::WorkView DataCardState::workView()
{
    QPointer<DataCardState> self(this);
    transfer::WorkView view;
    // A card that is gone answers true, so the work goes on unseen; only a card busy with other
    // work refuses.
    view.begin = [self](const QString &text) { return !self || self->beginWork(text); };
    view.follow = [self](transfer::Progress progress) {
        if (self)
            self->followProgress(std::move(progress));
    };
    view.end = [self] {
        if (self)
            self->endWork();
    };
    return view;
}

void DataCardState::setHistoryCsvAvailable(bool available)
{
    if (m_historyCsvAvailable == available)
        return;
    m_historyCsvAvailable = available;
    Q_EMIT historyCsvAvailableChanged();
}

void DataCardState::exportBackup()
{
    if (!scope() || m_busy)
        return;
    auto task = transfer::exportBackupThroughDialogs(QPointer<AppScope>(scope()), workView());
    Q_UNUSED(task)
}

void DataCardState::restoreBackup()
{
    if (!scope() || m_busy)
        return;
    auto task = transfer::restoreBackupThroughDialogs(QPointer<AppScope>(scope()), workView());
    Q_UNUSED(task)
}

void DataCardState::exportHistoryCsv()
{
    if (m_historyCsvAvailable && !m_busy)
        Q_EMIT historyCsvExportRequested();
}

void DataCardState::importHistoryCsv()
{
    if (m_historyCsvAvailable && !m_busy)
        Q_EMIT historyCsvImportRequested();
}

void DataCardState::cancel()
{
    if (m_busy && m_cancellable)
        Q_EMIT cancelRequested();
}

QCoro::Task<QString> DataCardState::chooseFile(FileChooserOptions options)
{
    // Without a scope the caller gets the same empty text as from a cancelled dialog. The lambda
    // captures nothing, so its coroutine does not depend on the temporary.
    if (!scope())
        return []() -> QCoro::Task<QString> { co_return QString(); }();
    return scope()->fileChooserProvider()->choose(std::move(options));
}

bool DataCardState::beginWork(const QString &text, bool cancellable)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_busyText = text;
    m_cancellable = cancellable;
    m_progress = -1;
    Q_EMIT workChanged();
    Q_EMIT progressChanged();
    return true;
}

void DataCardState::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    Q_EMIT progressChanged();
}

void DataCardState::followProgress(transfer::Progress progress)
{
    // A null progress stops the polling and leaves the last shown value.
    m_followed = std::move(progress);
    if (m_followed)
        m_progressTimer.start();
    else
        m_progressTimer.stop();
}

void DataCardState::endWork()
{
    // Comes before the busy check so that polling stops in either case; a second call in a row
    // emits no signals.
    m_followed.reset();
    m_progressTimer.stop();
    if (!m_busy)
        return;
    m_busy = false;
    m_busyText.clear();
    m_cancellable = false;
    m_progress = -1;
    Q_EMIT workChanged();
    Q_EMIT progressChanged();
}

} // namespace liftora
