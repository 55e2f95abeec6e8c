// SPDX-License-Identifier: MIT
// Lists the passes of a folder or bundle and shows the chosen one's card, in QML alone:
//   qml main.qml -- FOLDER [--list]
// with the qml tool of Qt 6 or Qt 5. FOLDER is a folder of .pkpass files or a .pkpasses bundle:
// an absolute path or a URL; a relative one is taken from the folder of this file, as every
// relative source in QML is. Without FOLDER it lists the folder it is in.
// With --list it prints a line per pass and the shown card's status, then quits: 0 when every
// pass loaded and the card is ready, 1 otherwise.
import QtQuick 2.15
import QtQuick.Window 2.15
import Tessera 1.0

Window {
    id: window
    width: 720
    height: 480
    visible: true
    title: "Passes"
    color: "#f4f5f7"

    // The arguments after "--": the folder, and --list.
    readonly property var scriptArguments: {
        var all = Qt.application.arguments
        var start = all.indexOf("--")
        return start < 0 ? [] : all.slice(start + 1)
    }
    readonly property bool listOnly: window.scriptArguments.indexOf("--list") >= 0
    readonly property string folderArgument: {
        var given = window.scriptArguments
        for (var i = 0; i < given.length; ++i) {
            if (given[i] !== "--list")
                return given[i]
        }
        return ""
    }

    PassFolderModel {
        id: passes
        // An absolute path from the command line as a file URL; "." is the folder of this file.
        folder: window.folderArgument.charAt(0) === "/" ? "file://" + encodeURI(window.folderArgument)
                                                        : window.folderArgument || "."
    }

    PassLoader {
        id: loader
        source: list.currentIndex >= 0 && list.currentIndex < passes.count
                ? passes.get(list.currentIndex).source : ""
    }

    ListView {
        id: list
        width: 260
        height: parent.height
        clip: true
        model: passes
        currentIndex: passes.count > 0 ? 0 : -1
        delegate: Rectangle {
            id: row
            required property int index
            required property string name
            required property bool loaded
            required property string error
            required property string organizationName
            required property string description
            width: ListView.view.width
            height: 48
            color: ListView.isCurrentItem ? "#dde3ec" : "transparent"
            Column {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: row.loaded ? row.organizationName : row.name
                    font.bold: true
                }
                Text {
                    text: row.loaded ? row.description : row.error
                    color: row.loaded ? "#333333" : "#b00020"
                    elide: Text.ElideRight
                    width: row.width - 20
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.ListView.view.currentIndex = row.index
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: passes.count === 0
        text: passes.status === PassFolderModel.Error ? passes.errorString : "No passes here"
    }

    PassCard {
        x: list.width + 20
        y: 20
        width: window.width - x - 20
        height: window.height - 40
        pass: loader.pass
        MouseArea {
            anchors.fill: parent
            onClicked: parent.turn()
        }
    }

    Component.onCompleted: {
        if (!window.listOnly)
            return
        var failed = passes.status !== PassFolderModel.Ready
        if (failed)
            console.log("folder: " + passes.errorString)
        for (var i = 0; i < passes.count; ++i) {
            var row = passes.get(i)
            if (row.loaded) {
                console.log("pass: " + row.name + ": " + row.organizationName + " – " + row.description)
            } else {
                console.log("unreadable: " + row.name + ": " + row.error)
                failed = true
            }
        }
        console.log("card: " + (loader.status === PassLoader.Ready ? "ready " + loader.pass.organizationName
                                                                   : "not ready " + loader.errorString))
        Qt.exit(failed || loader.status !== PassLoader.Ready ? 1 : 0)
    }
}
