import QtQuick
import Liftora
Frame { }
