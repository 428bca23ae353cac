#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace liftora::workout {

// A program and its arguments that play a short sound.
struct SoundCommand {
    QString program;
    QStringList arguments;
    bool operator==(const SoundCommand &) const = default;
};

// The sound at the end of a rest, through the desktop's own tools (no sound library is linked):
// canberra-gtk-play with the sound theme's "complete" event, which follows the user's setting for
// event sounds; else paplay or pw-play with the freedesktop theme's file. None when the system
// has neither. `findProgram` answers a program's path or nothing, `exists` whether a file is there.
std::optional<SoundCommand> restSoundCommand(const std::function<QString(const QString &)> &findProgram,
                                             const std::function<bool(const QString &)> &exists);

// Plays it without waiting, if the system can; looked up once per process.
void playRestSound();

} // namespace liftora::workout
