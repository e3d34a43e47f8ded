// SPDX-License-Identifier: GPL-3.0-or-later
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quillery.Chrome

// The application's stack of pages: its first page, and on top of it the
// pages the Navigator is asked for (a thread, search, settings), each made
// from its route and popped again by its back button. A covered page is
// hidden, from the eye and from the accessibility tree alike.
StackView {
    id: stack

    // Route name → { url, properties }: the page's file, loaded the first
    // time the page opens (not with the stack), and the properties it is
    // made with, the request's arguments added. A page with an
    // `answered(var)` signal answers its opener through it.
    property var routes: ({})

    function open(request: PageRequest): void {
        const route = stack.routes[request.route]
        const component = route ? Qt.createComponent(route.url) : null
        if (component && component.status === Component.Error)
            console.error(component.errorString())
        const page = component && component.status === Component.Ready
            ? stack.push(component, Object.assign({}, route.properties, request.args)) : null
        if (page) {
            request.follow(page)
            // A page that hands its opener a choice (search) does so through its request.
            if (page.answered !== undefined)
                page.answered.connect(request.answer)
        } else
            request.finish()
    }

    Connections {
        target: Services.navigator
        function onOpenRequested(request: PageRequest): void { stack.open(request) }
    }

    pushEnter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Chrome.durationNormal; easing.type: Easing.InOutQuad }
    }
    pushExit: Transition {}
    popEnter: Transition {}
    popExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Chrome.durationNormal; easing.type: Easing.InOutQuad }
    }
}
