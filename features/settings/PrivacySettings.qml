// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import Quillery.Chrome
import Quillery.Notes.LinkPreview
import Quillery.Notes.Views
import Quillery.Settings

// How notes are drawn, and whether they show a card for their first link:
// the one setting that makes the app reach out to other web sites.
Column {
    id: privacy

    required property SettingsPageState pageState

    spacing: 12
    topPadding: 12

    SectionHeader {
        title: qsTr("Notes")
    }
    SettingSwitchRow {
        width: parent.width
        switchName: "formattingSwitch"
        title: qsTr("Show formatting")
        explanation: qsTr("Draw bold, lists, checklists, code and links as such; off, notes show their text as typed.")
        stored: Formatting.enabled
        onToggled: (checked) => privacy.pageState.setFormattingShown(checked)
    }

    // A quick note from anywhere: the command, for a key of the desktop's own.
    Rectangle {
        width: parent.width
        height: captureRow.implicitHeight + 28
        radius: Chrome.radiusControl
        color: Chrome.surface
        border.color: Chrome.surfaceBorder
        Row {
            id: captureRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
            spacing: 12
            Column {
                width: captureRow.width - copyCommand.width - captureRow.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: qsTr("Quick note from anywhere")
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    font.weight: Font.Medium
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    //: %1 is the command; the shortcut and the settings' names are GNOME's and KDE's own.
                    text: qsTr("Where the desktop offers global shortcuts, Quillery asks it for Ctrl+Alt+N, which its keyboard settings can change. Elsewhere, bind the command %1 to a key: in GNOME under Settings → Keyboard → Custom Shortcuts, in KDE under System Settings → Shortcuts → Add New → Command.").arg("quillery --capture")
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontSmall
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            BorderedButton {
                id: copyCommand
                anchors.verticalCenter: parent.verticalCenter
                label: qsTr("Copy Command")
                iconName: "file-text"
                onPressedAction: privacy.pageState.copyCaptureCommand()
            }
        }
    }

    SectionHeader {
        title: qsTr("In the background")
    }
    SettingSwitchRow {
        width: parent.width
        switchName: "keepRunningSwitch"
        title: qsTr("Keep Quillery running when its window is closed")
        explanation: qsTr("Quick notes then open at once, and Quillery comes back with its window where you left it.")
        stored: privacy.pageState.keepsRunning
        onToggled: (checked) => privacy.pageState.setKeepsRunning(checked)
    }
    SettingSwitchRow {
        width: parent.width
        switchName: "startAtLoginSwitch"
        title: qsTr("Start at login")
        explanation: qsTr("Quillery starts without its window when you log in.")
        stored: privacy.pageState.startsAtLogin
        onToggled: (checked) => privacy.pageState.setStartsAtLogin(checked)
    }

    SectionHeader {
        title: qsTr("Privacy")
    }
    SettingSwitchRow {
        width: parent.width
        switchName: "linkPreviewsSwitch"
        title: qsTr("Show link previews")
        explanation: qsTr("Link previews fetch the linked page from the web.")
        stored: LinkPreviews.enabled
        onToggled: (checked) => privacy.pageState.setLinkPreviewsEnabled(checked)
    }
}
