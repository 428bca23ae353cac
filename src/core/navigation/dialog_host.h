#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// moc cannot parse the coroutine headers behind this one.
#ifndef Q_MOC_RUN
#include "../common/pending.h"
#endif

namespace liftora {

// A modal dialog or bottom sheet the window shows on behalf of C++ code.
struct DialogRequest {
    QString kind = QStringLiteral("confirm"); // "confirm", or the name of a screen's own dialog view
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    bool destructive = false;
    bool sheet = false; // a bottom sheet rather than a centred dialog
    QVariantMap data; // whatever the dialog's view needs
};

// Modal dialogs and sheets, awaited from coroutines: `co_await host.confirm(...)`. The QML side
// draws the top request and answers it; dismissing (Escape, a tap outside) counts as no. Tests
// answer directly.
class DialogHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)

public:
    using QObject::QObject;
    ~DialogHost() override;

    // The answer the dialog's view gave, or an invalid QVariant when it was dismissed.
    Pending<QVariant>::Awaiter show(DialogRequest request);
    // True only when the confirm button was chosen.
    QCoro::Task<bool> confirm(DialogRequest request);
    // A question with a third way (`data` "alternativeLabel", optionally "alternativeIcon").
    enum class Answer { no, yes, alternative };
    QCoro::Task<Answer> ask(DialogRequest request);

    bool isOpen() const { return !m_open.isEmpty(); }
    // {id, kind, title, message, confirmLabel, cancelLabel, destructive, sheet, data} of the top one.
    QVariantMap current() const;

    // Answers the top dialog with `value`.
    Q_INVOKABLE void answer(const QVariant &value);
    // Closes the top dialog as dismissed.
    Q_INVOKABLE void dismiss();
    // Closes every open dialog as dismissed (navigation away from everything stacked).
    void dismissAll();

Q_SIGNALS:
    void currentChanged();

private:
    struct Open {
        int id;
        DialogRequest request;
        Pending<QVariant> answer;
    };
    void close(QVariant value);

    QList<Open> m_open;
    int m_nextId = 1;
};

} // namespace liftora
