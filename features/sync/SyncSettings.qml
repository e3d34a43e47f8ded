// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Sync

// Settings → Sync: the server, database and account, the buttons that sync
// now or stop syncing, the automatic sync switch and the status line.
ScrollView {
    id: section

    required property SyncController controller
    // What the last press of "Save and Sync" was told, when it was refused.
    property string formProblem

    contentWidth: availableWidth
    clip: true

    function save(): void {
        section.formProblem = section.controller.connectTo(address.text, database.text, user.text, password.text)
        if (section.formProblem === "")
            password.text = ""
    }

    Column {
        id: column
        width: section.availableWidth - 48
        x: 24
        bottomPadding: 24
        spacing: 12
        topPadding: 12

        SectionHeader {
            title: qsTr("Sync")
        }
        Text {
            width: parent.width
            font.family: Chrome.fontFamily
            font.pixelSize: Chrome.fontSmall
            color: Chrome.secondaryText
            wrapMode: Text.Wrap
            text: qsTr("Keep the same notes on several computers through a CouchDB server: notes, stacks, replies, photos and voice notes go to the database named here.")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "syncStatus"
            width: parent.width
            font.family: Chrome.fontFamily
            font.pixelSize: Chrome.fontSmall
            color: section.controller.failed ? Chrome.destructive : Chrome.secondaryText
            wrapMode: Text.Wrap
            text: section.controller.statusText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Rectangle {
            width: parent.width
            height: form.implicitHeight + 28
            radius: Chrome.radiusControl
            color: Chrome.surface
            border.color: Chrome.surfaceBorder

            Column {
                id: form
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14 }
                spacing: 10

                component Field: Column {
                    id: labelled
                    required property string label
                    property bool secret: false
                    property alias text: input.text
                    property alias hint: input.hint
                    property alias input: input
                    width: parent.width
                    spacing: 4
                    Text {
                        font.family: Chrome.fontFamily
                        font.pixelSize: Chrome.fontSmall
                        font.weight: Font.Medium
                        color: Chrome.text
                        text: labelled.label
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    DialogTextInput {
                        id: input
                        width: parent.width
                        field.focus: false
                        accessibleName: labelled.label
                        field.echoMode: labelled.secret ? TextInput.Password : TextInput.Normal
                        onAccepted: section.save()
                    }
                }

                Field {
                    id: address
                    objectName: "syncAddress"
                    label: qsTr("Server address")
                    hint: "https://couch.example.org"
                    text: section.controller.serverAddress
                    input.field.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                }
                Field {
                    id: database
                    objectName: "syncDatabase"
                    label: qsTr("Database")
                    hint: "quillery"
                    text: section.controller.databaseName
                    input.field.inputMethodHints: Qt.ImhNoAutoUppercase
                }
                Field {
                    id: user
                    objectName: "syncUser"
                    label: qsTr("User name")
                    text: section.controller.userName
                    input.field.inputMethodHints: Qt.ImhNoAutoUppercase
                }
                Field {
                    id: password
                    objectName: "syncPassword"
                    label: qsTr("Password")
                    // Also what a screen reader announces for it: Qt Quick names a
                    // password field by its placeholder alone.
                    hint: section.controller.configured && section.controller.hasPassword && section.controller.userName !== ""
                          ? qsTr("Password, kept in the desktop's password store") : qsTr("Password")
                    secret: true
                    input.field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                }
                Text {
                    objectName: "syncFormProblem"
                    width: parent.width
                    visible: section.formProblem !== ""
                    font.family: Chrome.fontFamily
                    font.pixelSize: Chrome.fontSmall
                    color: Chrome.destructive
                    wrapMode: Text.Wrap
                    text: section.formProblem
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    BorderedButton {
                        objectName: "syncSaveButton"
                        label: qsTr("Save and Sync")
                        iconName: "cloud"
                        onPressedAction: section.save()
                    }
                    BorderedButton {
                        objectName: "syncNowButton"
                        label: qsTr("Sync Now")
                        iconName: "refresh-cw"
                        enabled: section.controller.configured
                        isLoading: section.controller.busy
                        onPressedAction: section.controller.syncNow()
                    }
                    BorderedButton {
                        objectName: "syncStopButton"
                        visible: section.controller.configured
                        label: qsTr("Stop Syncing")
                        iconName: "cloud-off"
                        onPressedAction: {
                            section.controller.stopSyncing()
                            address.text = ""
                            database.text = ""
                            user.text = ""
                            password.text = ""
                            section.formProblem = ""
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: automaticRow.implicitHeight + 28
            radius: Chrome.radiusControl
            color: Chrome.surface
            border.color: Chrome.surfaceBorder
            Row {
                id: automaticRow
                anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                spacing: 12
                Column {
                    width: automaticRow.width - automaticSwitch.width - automaticRow.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        font.family: Chrome.fontFamily
                        width: parent.width
                        text: qsTr("Sync automatically")
                        color: Chrome.text
                        font.pixelSize: Chrome.fontMedium
                        font.weight: Font.Medium
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        font.family: Chrome.fontFamily
                        width: parent.width
                        text: qsTr("Changes go out as they are made, and changes from other computers come in while Quillery is open.")
                        color: Chrome.secondaryText
                        font.pixelSize: Chrome.fontSmall
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Switch {
                    id: automaticSwitch
                    objectName: "syncAutomaticSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: section.controller.automatic
                    Accessible.name: qsTr("Sync automatically")
                    onToggled: {
                        section.controller.automatic = checked
                        checked = Qt.binding(() => section.controller.automatic)
                    }
                }
            }
        }

    }
}
