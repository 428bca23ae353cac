import QtQuick
import Liftora.catalogue
Item { }
