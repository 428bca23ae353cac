import QtQuick
import Liftora.core
import Liftora.catalogue
import Liftora.features.alpha
import Liftora.features.beta
Item { }
