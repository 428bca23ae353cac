/*
 * Maps route ids to QML views, titles and symbols. Two constant tables are built on first use and
 * live until the program ends, so references and pointers into them stay valid. Lookups by id go
 * through one linear search over both, and view() and title() each turn a miss into their own
 * fallback. Which table an entry lies in decides whether its title is translated.
 */
#include "routes.h"

#include "core/l10n/app_localizations.h"

#include <QCoreApplication>

namespace liftora::routes {

namespace {

QUrl qml(const char *path)
{
    // The path has no leading slash: "app/shell/AppShell.qml" becomes
    // "qrc:/qt/qml/Liftora/app/shell/AppShell.qml".
    return QUrl(QStringLiteral("qrc:/qt/qml/Liftora/") + QLatin1String(path));
}

// The route table: the one place that names a screen's view file. The titles' German and
// French forms live in the catalogues.
const QList<Route> &topLevelTable()
{
    // QT_TRANSLATE_NOOP only marks the text for extraction and leaves the English literal; title()
    // looks it up later under the "AppShell" context, so the two must match.
    static const QList<Route> table{
        {"workout", qml("features/workout/screens/WorkoutScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Workout"),
         "play_circle_outline", "play_circle_filled"},
        {"exercises", qml("features/exercises/screens/ExercisesScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Exercises"),
         "fitness_center", "fitness_center"},
        {"routines", qml("features/routines/screens/RoutinesScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Routines"),
         "repeat", "repeat_on"},
        {"plans", qml("features/plans/screens/PlansScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Workout Plans"),
         "calendar_today", "calendar_month"},
        {"profile", qml("features/profile/screens/ProfileScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Profile"),
         "person_outline", "person"},
        {"settings", qml("features/settings/screens/SettingsScreen.qml"), QT_TRANSLATE_NOOP("AppShell", "Settings"),
         "settings", "settings"},
    };
    return table;
}

const QList<Route> &otherTable()
{
    static const QList<Route> table{
        // The auth gate's homes.
        {"shell", qml("app/shell/AppShell.qml"), "Liftora", {}, {}},
        {"login", qml("features/auth/screens/LoginScreen.qml"), "Sign in", {}, {}},
        // Pages pushed above the shell.
        {"exercise_form", qml("features/exercises/screens/ExerciseFormScreen.qml"), "Exercise Form", {}, {}},
        {"exercise_library", qml("features/exercises/library/LibraryScreen.qml"), "Exercise library", {}, {}},
        {"exercise_progress", qml("features/workout/screens/ExerciseProgressScreen.qml"), "Exercise progress", {}, {}},
        {"workout_session", qml("features/workout/screens/WorkoutSessionScreen.qml"), "Running workout", {}, {}},
        {"workout_history", qml("features/workout/screens/WorkoutHistoryScreen.qml"), "Workout history", {}, {}},
        {"workout_detail", qml("features/workout/screens/WorkoutDetailScreen.qml"), "Workout details", {}, {}},
        {"routine_form", qml("features/routines/screens/RoutineEditorScreen.qml"), "Routine Editor", {}, {}},
        {"edit_profile", qml("features/profile/screens/EditProfileScreen.qml"), "Edit Profile", {}, {}},
        {"phases", qml("features/phases/screens/PhasesScreen.qml"), "Phases", {}, {}},
        {"tags", qml("features/tags/screens/TagsScreen.qml"), "Tags", {}, {}},
        {"about", qml("features/about/screens/AboutScreen.qml"), "About Liftora", {}, {}},
    };
    return table;
}

bool isTopLevel(const Route *route)
{
    // Tests the address, not the id: only pointers into the static table count, and a route copied
    // out by all() would give false.
    const QList<Route> &table = topLevelTable();
    return route >= table.constData() && route < table.constData() + table.size();
}

} // namespace

const QList<Route> &topLevel()
{
    return topLevelTable();
}

QList<Route> all()
{
    return topLevelTable() + otherTable();
}

QStringList topLevelIds()
{
    QStringList ids;
    for (const Route &r : topLevelTable())
        ids << r.id;
    return ids;
}

const Route *find(const QString &id)
{
    // Addresses are listed so that no table is copied and the result points into the static one.
    // The top-level table comes first and would win if both held the same id.
    for (const QList<Route> *table : {&topLevelTable(), &otherTable()})
        for (const Route &r : *table)
            if (r.id == id)
                return &r;
    return nullptr;
}

QUrl view(const QString &id)
{
    const Route *route = find(id);
    // Navigator::pushRoute() relies on the empty address to detect an unknown id.
    return route ? route->view : QUrl();
}

QString title(const QString &id, const AppLocalizations &l10n)
{
    const Route *route = find(id);
    if (!route)
        return id;
    // The English title is the lookup key. The temporary UTF-8 bytes last until the call returns.
    return isTopLevel(route) ? l10n.translate("AppShell", route->title.toUtf8().constData()) : route->title;
}

} // namespace liftora::routes
