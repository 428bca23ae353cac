#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace liftora {

// The typed name and description of a page that edits one stored row and writes them only when
// the user leaves (the back button) or the assistant saves: the fields with their change signals,
// the message under the name field, whether they are still as the row was created, and the leave
// that saves and then closes. Headless: the page's state owns one and forwards its signals, so
// the exercise form and the routine editor keep their own properties, writes and texts.
class FormDraft : public QObject {
    Q_OBJECT

public:
    // Whether editing the name takes away the message of the last refused save.
    enum class NameEdit { KeepsError, ClearsError };

    explicit FormDraft(NameEdit nameEdit, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString description() const { return m_description; }
    void setDescription(const QString &description);
    // The name as written: without the control characters a paste may have brought in.
    QString storedName() const;
    // Nothing stands for an empty description (the store keeps null, not an empty text); its
    // line breaks stay, other control characters go.
    std::optional<QString> storedDescription() const;
    QString nameError() const { return m_nameError; }
    void setNameError(const QString &error);

    // The row as read from the store: both fields, told as changed, and the name it started with.
    void load(const QString &name, const QString &description);
    // A row just created under `name` (the page's default): the name it started with, and the field.
    void startNew(const QString &name);
    // The name is the one the row started with and no description was given.
    bool isAsCreated() const { return m_name == m_startName && m_description.isEmpty(); }

    // Shows why the store refused `writtenName`: the page's "Name is required" for an empty
    // name, else the store's reason for the name column in the window's language (none: no
    // message).
    void refuseName(const QString &writtenName, const QString &reason, const QString &requiredText);

    // A leave settled the row (saved, removed, or found deleted): closing must not do it again.
    bool isSettled() const { return m_settled; }
    void settle() { m_settled = true; }

    // Runs `leave` (a callable giving a QCoro::Task<void>) unless a leave is still running, so a
    // second back press while the first one saves does nothing.
    template <typename Leave>
    void leaveOnce(Leave leave);
    bool isLeaving() const { return m_leaving; }

    // Awaits a save: false when it threw (the page then stays open with its edits).
    static QCoro::Task<bool> succeeded(QCoro::Task<void> save);

Q_SIGNALS:
    void nameChanged();
    void descriptionChanged();
    void nameErrorChanged();

private:
    static QCoro::Task<void> runLeave(QPointer<FormDraft> self, QCoro::Task<void> leave);

    const NameEdit m_nameEdit;
    QString m_name;
    QString m_description;
    QString m_startName;
    QString m_nameError;
    bool m_settled = false;
    bool m_leaving = false;
};

template <typename Leave>
void FormDraft::leaveOnce(Leave leave)
{
    if (m_leaving)
        return;
    m_leaving = true;
    // Taken before the leave starts: it may close the page, and this draft with it.
    QPointer<FormDraft> self(this);
    auto task = runLeave(self, leave());
    Q_UNUSED(task)
}

} // namespace liftora
