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
