#pragma once

#include "core/constants/tag_color.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace liftora {

class AppScope;

// The add-or-edit dialog of a named, coloured row (a phase or a tag): the typed name and the
// chosen colour. It lives while the dialog is open; saving closes the dialog only when the
// store took the row. A screen derives one per kind of row for its title and its write.
class NameColorDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the phases and tags screens")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY colorIndexChanged)
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    QString name() const { return m_name; }
    void setName(const QString &name);
    int colorIndex() const { return int(m_color); }
    void setColorIndex(int index);
    TagColor color() const { return m_color; }
    bool isEditing() const { return m_editing; }
    // "Edit" or the screen's "Add …", in the window's language.
    virtual QString title() const = 0;

    // The Save button: nothing for an empty name; the dialog stays open when the store refuses.
    Q_INVOKABLE void save();
    // The same, awaitable: true when the row was stored (and the dialog closed). When the edited
    // row was deleted meanwhile, nothing is written, the dialog closes with a notice, and the
    // answer is false.
    QCoro::Task<bool> submit();

    // Whether this dialog is the one the window shows on top.
    bool isShown() const;

Q_SIGNALS:
    void nameChanged();
    void colorIndexChanged();
    void titleChanged();

protected:
    // `name` and `color` of the row edited, or empty and cyan for a new one; `kind` names the
    // row in the log ("phase", "tag").
    NameColorDialogState(AppScope *scope, bool editing, QString name, std::optional<qint64> storedColor,
                         const char *kind, QObject *parent);
    // Writes the row with this name and colour; throws when the store refuses it. False when the
    // edited row was deleted meanwhile (elsewhere, or by a pull): it stays deleted.
    virtual QCoro::Task<bool> store(QString name, TagColor color) = 0;
    // The notice shown when the edited row turned out to be deleted, in the window's language.
    virtual QString deletedElsewhereNotice() const = 0;

    AppScope *scope() const;

private:
    QPointer<AppScope> m_scope;
    const bool m_editing;
    const char *const m_kind;
    QString m_name;
    TagColor m_color = TagColor::cyan;
    bool m_saving = false;
};

} // namespace liftora
