/*
 * Keeps the open dialogs as a stack, each entry pairing a request with the pending answer its
 * caller awaits. `show` pushes an entry and hands out the awaiter; `confirm` and `ask` wrap that
 * awaiter to turn the QVariant into a yes/no or three-way result. Answering and dismissing both go
 * through `close`, which pops the top entry and resolves it.
 */
#include "dialog_host.h"

namespace liftora {

namespace {
const QString kAlternative = QStringLiteral("alternative");

QCoro::Task<bool> awaitConfirmed(Pending<QVariant>::Awaiter answer)
{
    // The explicit comparison is needed because toBool() gives true for a non-empty text other
    // than "0" or "false", so "alternative" would otherwise read as yes.
    const QVariant value = co_await answer;
    // The third button of a question is never a yes.
    co_return value.isValid() && value != QVariant(kAlternative) && value.toBool();
}

QCoro::Task<DialogHost::Answer> awaitAnswer(Pending<QVariant>::Awaiter answer)
{
    const QVariant value = co_await answer;
    if (value == QVariant(kAlternative))
        co_return DialogHost::Answer::alternative;
    co_return value.isValid() && value.toBool() ? DialogHost::Answer::yes : DialogHost::Answer::no;
}
} // namespace

DialogHost::~DialogHost()
{
    // Whatever is still open ends as dismissed; nobody listens for the list any more.
    while (!m_open.isEmpty())
        m_open.takeLast().answer.resolve(QVariant());
}

Pending<QVariant>::Awaiter DialogHost::show(DialogRequest request)
{
    Open open{m_nextId++, std::move(request), {}};
    // Taken before the entry moves into the list and kept locally, because a slot on
    // currentChanged may already close this dialog and remove its entry.
    auto awaiter = open.answer.awaiter();
    m_open.append(std::move(open));
    Q_EMIT currentChanged();
    return awaiter;
}

QCoro::Task<bool> DialogHost::confirm(DialogRequest request)
{
    // Overwrites whatever kind the caller set.
    request.kind = QStringLiteral("confirm");
    return awaitConfirmed(show(std::move(request)));
}

QCoro::Task<DialogHost::Answer> DialogHost::ask(DialogRequest request)
{
    request.kind = QStringLiteral("confirm");
    return awaitAnswer(show(std::move(request)));
}

QVariantMap DialogHost::current() const
{
    if (m_open.isEmpty())
        return {};
    const Open &top = m_open.last();
    const DialogRequest &r = top.request;
    return {{"id", top.id},
            {"kind", r.kind},
            {"title", r.title},
            {"message", r.message},
            {"confirmLabel", r.confirmLabel},
            {"cancelLabel", r.cancelLabel},
            {"destructive", r.destructive},
            {"sheet", r.sheet},
            {"data", r.data}};
}

void DialogHost::answer(const QVariant &value)
{
    close(value);
}

void DialogHost::dismiss()
{
    close(QVariant());
}

void DialogHost::dismissAll()
{
    // Emptiness is checked again each round, so a dialog shown from a currentChanged slot
    // meanwhile is closed too.
    while (!m_open.isEmpty())
        close(QVariant());
}

void DialogHost::close(QVariant value)
{
    // An answer arriving when nothing is open is ignored.
    if (m_open.isEmpty())
        return;
    // Taken off first: the awaiting coroutine may open the next dialog when it resumes.
    Pending<QVariant> answer = m_open.takeLast().answer;
    // Sent before resolving, so the view has already been told of the dialog below, or of none,
    // when the answer is delivered.
    Q_EMIT currentChanged();
    answer.resolve(std::move(value));
}

} // namespace liftora
