/*
 * Holds the typed name and description beside the name the row started with, and wraps the page's
 * writes in coroutines. The setters emit only on a real change, and cleaning waits until
 * storedName() or storedDescription() is read, so the typed text stays untouched. leaveOnce() in
 * the header sets m_leaving and starts runLeave(), which clears it again.
 */
#include "form_draft.h"

#include "core/common/plain_text.h"
#include "core/l10n/shown_messages.h"

namespace liftora {

FormDraft::FormDraft(NameEdit nameEdit, QObject *parent) : QObject(parent), m_nameEdit(nameEdit) {}

void FormDraft::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
    if (m_nameEdit == NameEdit::ClearsError)
        setNameError({});
}

void FormDraft::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    Q_EMIT descriptionChanged();
}

QString FormDraft::storedName() const
{
    return withoutControlCharacters(m_name, TextLines::one);
}

std::optional<QString> FormDraft::storedDescription() const
{
    const QString description = withoutControlCharacters(m_description, TextLines::many);
    return description.isEmpty() ? std::nullopt : std::optional<QString>(description);
}

void FormDraft::setNameError(const QString &error)
{
    if (error == m_nameError)
        return;
    m_nameError = error;
    Q_EMIT nameErrorChanged();
}

// Bypasses the setters: every field is assigned before the first signal, so a slot asking
// isAsCreated() sees the whole new row, and both signals go out even for equal texts.
void FormDraft::load(const QString &name, const QString &description)
{
    m_name = name;
    m_startName = name;
    m_description = description;
    Q_EMIT nameChanged();
    Q_EMIT descriptionChanged();
}

void FormDraft::startNew(const QString &name)
{
    m_startName = name;
    setName(name);
}

void FormDraft::refuseName(const QString &writtenName, const QString &reason, const QString &requiredText)
{
    setNameError(writtenName.isEmpty() ? requiredText : shownMessage(reason));
}

QCoro::Task<bool> FormDraft::succeeded(QCoro::Task<void> save)
{
    try {
        co_await std::move(save);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> FormDraft::runLeave(QPointer<FormDraft> self, QCoro::Task<void> leave)
{
    try {
        co_await std::move(leave);
    } catch (...) {
        // The leave reports its own failures; the guard is released all the same.
    }
    // The leave may have closed the page and destroyed the draft, which leaves the pointer null.
    if (self)
        self->m_leaving = false;
}

} // namespace liftora
