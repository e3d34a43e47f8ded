// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome
import Quillery.Notes.LinkPreview
import Quillery.Settings

// Whether notes show a card for their first link: the one setting that makes
// the app reach out to other web sites.
Column {
    id: privacy

    required property SettingsPageState pageState

    spacing: 12
    topPadding: 12

    SectionHeader {
        title: qsTr("Privacy")
    }

    Rectangle {
        width: parent.width
        height: row.implicitHeight + 28
        radius: Chrome.radiusControl
        color: Chrome.surface
        border.color: Chrome.surfaceBorder

        Row {
            id: row
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
            spacing: 12
            Column {
                width: row.width - toggle.width - row.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: qsTr("Show link previews")
                    color: Chrome.text
                    font.pixelSize: Chrome.fontMedium
                    font.weight: Font.Medium
                }
                Text {
                    font.family: Chrome.fontFamily
                    width: parent.width
                    text: qsTr("Link previews fetch the linked page from the web.")
                    color: Chrome.secondaryText
                    font.pixelSize: Chrome.fontSmall
                    wrapMode: Text.Wrap
                }
            }
            Switch {
                id: toggle
                objectName: "linkPreviewsSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: LinkPreviews.enabled
                Accessible.name: qsTr("Show link previews")
                onToggled: {
                    privacy.pageState.setLinkPreviewsEnabled(checked)
                    // Back to what is stored, also when storing failed.
                    checked = Qt.binding(() => LinkPreviews.enabled)
                }
            }
        }
    }
}
