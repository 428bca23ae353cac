import QtQuick
Frame { }
