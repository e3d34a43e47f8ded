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

    // Route name → the Component that makes its page; the request's
    // arguments become the page's properties. A page with an `answered(var)`
    // signal answers its opener through it.
    property var routes: ({})

    function open(request: PageRequest): void {
        const component = stack.routes[request.route]
        const page = component ? stack.push(component, request.args) : null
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
