import QtQuick
Item { }
