/*
 * Plays a short sound at the end of a rest by starting an external program. restSoundCommand()
 * chooses the program through the two lookups passed to it, and playRestSound() supplies the real
 * ones and launches the result.
 */
#include "rest_sound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace liftora::workout {

namespace {
const QString kThemeFile = QStringLiteral("/usr/share/sounds/freedesktop/stereo/complete.oga");
}

std::optional<SoundCommand> restSoundCommand(const std::function<QString(const QString &)> &findProgram,
                                             const std::function<bool(const QString &)> &exists)
{
    const QString canberra = findProgram(QStringLiteral("canberra-gtk-play"));
    if (!canberra.isEmpty())
        return SoundCommand{canberra, {QStringLiteral("--id=complete")}};
    // The remaining players are given this file as their argument, so without it neither is worth
    // looking for.
    if (!exists(kThemeFile))
        return std::nullopt;
    for (const char *player : {"paplay", "pw-play"}) {
        const QString path = findProgram(QString::fromLatin1(player));
        if (!path.isEmpty())
            return SoundCommand{path, {kThemeFile}};
    }
    return std::nullopt;
}

void playRestSound()
{
    // A lookup that found nothing is kept too: a player installed later is noticed only after a
    // restart.
    static const std::optional<SoundCommand> command =
        restSoundCommand([](const QString &name) { return QStandardPaths::findExecutable(name); },
                         [](const QString &path) { return QFileInfo(path).isFile(); });
    if (command)
        QProcess::startDetached(command->program, command->arguments);
}

} // namespace liftora::workout
