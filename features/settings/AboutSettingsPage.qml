// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Quillery.Chrome
import Quillery.Data
import Quillery.Imports
import Quillery.Settings
import Quillery.Updates

// Information about the application, and later its backups and updates, in
// cards. The settings page shows it with exactly one of the two flags set.
ScrollView {
    id: about

    property bool dataManagementOnly: false
    property bool aboutOnly: false
    property AppDatabase database
    property UpdateController updates
    readonly property AboutSettingsState aboutState: AboutSettingsState { services: Services }
    readonly property DataManagementState dataState: DataManagementState {
        database: about.database
        services: Services
    }

    contentWidth: availableWidth
    clip: true

    Column {
        width: about.availableWidth
        padding: 24
        spacing: 16

        Rectangle {
            id: dataCard
            visible: about.dataManagementOnly
            width: parent.width - 48
            height: dataColumn.implicitHeight + 40
            radius: Chrome.radiusCard
            color: Chrome.surface
            border.color: Chrome.surfaceBorder

            Column {
                id: dataColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 12
                SectionHeader {
                    title: qsTr("Data Management")
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: qsTr("Export your data as a .quillery file for backup, or import a backup to restore your notes.")
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontBody
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Row {
                    spacing: 12
                    BorderedButton {
                        objectName: "exportButton"
                        label: qsTr("Export Data")
                        iconName: "file-up"
                        isLoading: about.dataState.isExporting
                        progressText: about.dataState.exportProgressText
                        onPressedAction: about.dataState.exportData()
                    }
                    BorderedButton {
                        objectName: "importButton"
                        label: qsTr("Import Data")
                        iconName: "file-down"
                        isLoading: about.dataState.isImporting
                        progressText: about.dataState.importProgressText
                        onPressedAction: about.dataState.importData()
                    }
                    BorderedButton {
                        objectName: "cancelImportButton"
                        visible: about.dataState.isImporting
                        label: qsTr("Cancel Import")
                        iconName: "x"
                        onPressedAction: about.dataState.cancelImport()
                    }
                }
                OtherAppsSection {
                    width: parent.width
                    database: about.database
                }
            }
        }

        Rectangle {
            id: appCard
            visible: about.aboutOnly
            width: parent.width - 48
            height: appColumn.implicitHeight + 40
            radius: Chrome.radiusCard
            color: Chrome.surface
            border.color: Chrome.surfaceBorder

            Column {
                id: appColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
                spacing: 16
                Row {
                    spacing: 16
                    GradientFill {
                        width: 64
                        height: 64
                        radius: Chrome.radiusBubble
                        startColor: Chrome.accent
                        endColor: Chrome.accentEnd
                        Accessible.role: Accessible.Graphic
                        Accessible.name: qsTr("Quillery icon")
                        Icon {
                            iconName: "messages-square"
                            size: 34
                            anchors.centerIn: parent
                            color: Chrome.textOnAccent
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            objectName: "appName"
                            font.family: Chrome.fontFamily
                            text: about.aboutState.appName
                            color: Chrome.text
                            font.pixelSize: Chrome.fontHeadline
                            font.bold: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            objectName: "appVersion"
                            font.family: Chrome.fontFamily
                            text: about.aboutState.versionText
                            color: Chrome.secondaryText
                            font.pixelSize: Chrome.fontBody
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Chrome.hairline
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: qsTr("A simple, elegant note-taking app with conversation-style threading.")
                    color: Chrome.text
                    font.pixelSize: Chrome.fontBody
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        UpdatesCard {
            visible: about.aboutOnly
            width: parent.width - 48
            controller: about.updates
        }
    }
}
