// SPDX-License-Identifier: MIT
import QtQuick 2.15

// The heading of a part of the sidebar's list.
Text {
    leftPadding: 12
    topPadding: 8
    bottomPadding: 4
    font.pixelSize: 11
    font.bold: true
    font.capitalization: Font.AllUppercase
    color: "#5a6370"
}
