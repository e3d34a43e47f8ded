// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/attachment_image_state.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace quillery {

// Finds out on a worker thread whether a path holds a showable picture and in what proportions,
// and works out box sizes from that. Setting a new path raises the generation and starts a probe
// unless the path is blank; the answer is taken over only if the generation still matches, so a
// slow probe of an earlier path is dropped. The two sizing functions keep no state.
void AttachmentImageState::setPath(const QString &path)
{
    // The same path keeps its earlier result.
    if (m_started && m_path == path)
        return;
    // Kept apart from the path, so that a first empty path, equal to the initial one, still
    // settles as Missing.
    m_started = true;
    m_path = path;
    Q_EMIT pathChanged();
    ++m_generation;
    // Bubbles without a photo pass no path: settle at once, no thread needed.
    const Status next = path.trimmed().isEmpty() ? Missing : Loading;
    if (m_status != next) {
        m_status = next;
        m_aspectRatio = 0;
        Q_EMIT statusChanged();
    }
    if (next == Loading)
        load(path, m_generation);
}

AttachmentImageState::Probe AttachmentImageState::probe(const QString &path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return {Missing, 0};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return {Error, 0};
    // A photo turned by its EXIF orientation shows with its sides swapped.
    const bool sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
    // The reader reports the size as stored: 4000 x 3000 with a quarter turn becomes 3000 x 4000,
    // a ratio of 0.75.
    if (sideways)
        size.transpose();
    const qreal ratio = qreal(size.width()) / qreal(size.height());
    if (!std::isfinite(ratio) || ratio <= 0)
        return {Error, 0};
    return {Ready, ratio, sideways};
}

QCoro::Task<> AttachmentImageState::load(QString path, quint64 generation)
{
    QPointer<AttachmentImageState> self(this);
    auto probing = QtConcurrent::run(&AttachmentImageState::probe, path);
    const Probe result = co_await probing;
    if (!self || generation != m_generation)
        co_return;
    m_aspectRatio = result.aspectRatio;
    m_sideways = result.sideways;
    m_status = result.status;
    Q_EMIT statusChanged();
}

QSizeF AttachmentImageState::fittedSize(qreal availableWidth, qreal maxHeight, qreal aspectRatio, qreal windowWidth)
{
    // Written as a negation so that NaN is caught too.
    if (!(aspectRatio > 0) || !std::isfinite(aspectRatio))
        return {};
    const qreal fallback = windowWidth > 32 && std::isfinite(windowWidth) ? windowWidth - 32 : 360;
    const qreal width = availableWidth > 0 && std::isfinite(availableWidth) ? availableWidth : fallback;
    const bool limited = maxHeight > 0 && std::isfinite(maxHeight);
    // At width 300 and limit 200, a ratio of 0.75 would need a height of 400, so the limit
    // decides: 150 x 200.
    QSizeF size;
    if (limited && maxHeight < width / aspectRatio)
        size = QSizeF(maxHeight * aspectRatio, maxHeight);
    else
        size = QSizeF(width, width / aspectRatio);
    // Rounding in the product above can exceed the width by a hair.
    if (size.width() > width)
        size *= width / size.width();
    return size;
}

// A limit of 100 gives 160 and one of 500 gives 320; without a limit, a window 800 high gives 280.
qreal AttachmentImageState::placeholderHeight(qreal maxHeight, qreal windowHeight)
{
    if (maxHeight > 0 && std::isfinite(maxHeight))
        return std::clamp<qreal>(maxHeight, 160, 320);
    if (windowHeight > 0 && std::isfinite(windowHeight))
        return std::min<qreal>(windowHeight * 0.35, 320);
    return 220;
}

} // namespace quillery
