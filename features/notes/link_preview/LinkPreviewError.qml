// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.impl
import Quillery.Chrome

// A link whose page could not be read, or says nothing about itself.
Rectangle {
    id: failure

    property bool compact: false
    property bool isDark: Chrome.isDark
    property string url
    // The link's host without "www."; shown only in the full form.
    property string domain

    implicitHeight: compact ? 96 : 160
    radius: Chrome.radiusControl
    color: Chrome.placeholderFill
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Preview unavailable")
    Accessible.description: domainText.visible ? failure.domain : ""

    Column {
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 6

        Icon {
            iconName: "link-2-off"
            size: 22
            anchors.horizontalCenter: parent.horizontalCenter
            color: Chrome.secondaryText
        }
        Text {
            font.family: Chrome.fontFamily
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Preview unavailable")
            color: Chrome.secondaryText
            font.pixelSize: Chrome.fontSmall
            font.weight: Font.Medium
            Accessible.ignored: true
        }
        Text {
            id: domainText
            font.family: Chrome.fontFamily
            visible: !failure.compact && failure.domain.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: failure.domain
            color: Chrome.accent
            font.pixelSize: Chrome.fontSmall
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
    }
}
