// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/modal_layer.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// What a modal layer (a dialog, a sheet, a photo's preview) covers: the
// pages behind it stay drawn, dimmed, but leave the accessibility tree while
// any modal layer of the window is up, so a screen reader meets the layer
// alone, as a sighted user does.
class APP_EXPORT CoveredContent : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool covered READ isCovered NOTIFY coveredChanged)

public:
    explicit CoveredContent(QQuickItem *parent = nullptr);
    ~CoveredContent() override;

    bool isCovered() const { return m_covered; }

    // Called by the modal layers: the number of them up in `window` changed.
    static void layersChanged(QQuickWindow *window);

Q_SIGNALS:
    void coveredChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void update(bool covered);

    bool m_covered = false;
};

} // namespace quillery
