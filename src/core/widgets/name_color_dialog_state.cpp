/*
 * Carries the typed name and chosen colour of an add-or-edit dialog to the store. save() starts
 * submit(), which awaits the subclass's store() and answers the dialog host only after that.
 * m_saving admits one write at a time. The object can be destroyed during the wait, so its members
 * are touched again only after a QPointer check.
 */
#include "name_color_dialog_state.h"

#include "core/common/exception.h"
#include "core/l10n/language_controller.h"
#include "core/navigation/dialog_host.h"
#include "core/navigation/notice_host.h"
#include "core/providers/app_scope.h"

#include <QLoggingCategory>

namespace liftora {

namespace {
Q_LOGGING_CATEGORY(lcNameColorDialog, "liftora.dialogs")
}

// A new row starts cyan whatever storedColor holds; an edited one does so when its stored value
// maps to no known colour.
NameColorDialogState::NameColorDialogState(AppScope *scope, bool editing, QString name,
                                           std::optional<qint64> storedColor, const char *kind, QObject *parent)
    : QObject(parent), m_scope(scope), m_editing(editing), m_kind(kind), m_name(std::move(name)),
      m_color(editing ? tagColorFromValue(storedColor).value_or(TagColor::cyan) : TagColor::cyan)
{
    if (m_scope)
        connect(m_scope->languageController(), &LanguageController::languageChanged, this,
                &NameColorDialogState::titleChanged);
}

AppScope *NameColorDialogState::scope() const
{
    return m_scope;
}

void NameColorDialogState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void NameColorDialogState::setColorIndex(int index)
{
    // The index is cast straight to TagColor, so it must lie within kTagColors.
    if (index < 0 || index >= int(kTagColors.size()) || index == int(m_color))
        return;
    m_color = TagColor(index);
    Q_EMIT colorIndexChanged();
}

bool NameColorDialogState::isShown() const
{
    if (!m_scope || !m_scope->dialogHost()->isOpen())
        return false;
    // Another dialog may be on top by now; comparing the state object keeps submit() from
    // answering that one.
    const QVariantMap data = m_scope->dialogHost()->current().value(QStringLiteral("data")).toMap();
    return data.value(QStringLiteral("state")).value<QObject *>() == this;
}

void NameColorDialogState::save()
{
    auto task = submit();
    Q_UNUSED(task)
}

QCoro::Task<bool> NameColorDialogState::submit()
{
    // The name is taken as typed: only an empty field is refused, and silently.
    if (m_name.isEmpty() || m_saving || !m_scope)
        co_return false;
    QPointer self(this);
    const char *kind = m_kind; // the dialog may be gone when the store answers
    m_saving = true;
    bool stored = false;
    try {
        // store() takes the name and colour by value, so typing on during the write does not
        // change what is written.
        QCoro::Task<bool> storing = store(m_name, m_color);
        stored = co_await std::move(storing);
    } catch (...) {
        // Refused (a name above 50 characters): the dialog stays open and says nothing.
        qCInfo(lcNameColorDialog).noquote() << kind << "not saved:" << describeException(std::current_exception());
        // Cleared so that Save works again in the dialog that stays open.
        if (self)
            self->m_saving = false;
        co_return false;
    }
    // The caller still learns the outcome, though there is no dialog left to close.
    if (!self)
        co_return stored;
    m_saving = false;
    if (!stored) {
        // Saving cannot bring the row back; the dialog has nothing left to edit.
        if (isShown())
            m_scope->dialogHost()->answer(false);
        m_scope->noticeHost()->warning(deletedElsewhereNotice());
        co_return false;
    }
    if (isShown())
        m_scope->dialogHost()->answer(true);
    co_return true;
}

} // namespace liftora
