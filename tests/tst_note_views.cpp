// SPDX-License-Identifier: GPL-3.0-or-later
// The state behind the notes views: the list model's positions and labels,
// the bubble's reply count, the composer's draft rules and the toasts.
#include "chrome/app_services.h"
#include "data/local/app_database.h"
#include "features/notes/model/note_text.h"
#include "features/notes/views/attachment_image_state.h"
#include "features/notes/views/draft_receiver.h"
#include "features/notes/views/note_input_controller.h"
#include "features/notes/views/note_input_state.h"
#include "features/notes/views/note_list_model.h"
#include "features/notes/views/note_part.h"
#include "platform/audio_recorder_factory.h"
#include "platform/file_selector.h"
#include "platform/platform_services.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_directories.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_support.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QImageReader>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>

using namespace quillery;
using namespace quillery::test;

namespace {

// Answers the open dialog as a person would, with the test's choice.
class ChoosingFileSelector final : public FileSelector {
public:
    // Keeps the extensions it was offered, so a test can check the filter, and answers with
    // whatever "choice" holds at that moment.
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList extensions) override
    {
        offered = extensions;
        // A copy: QCoro moves from whatever co_return names.
        co_return std::optional<QString>(choice);
    }
    // Behaves like a save dialog that was cancelled.
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override { co_return std::nullopt; }
    // Left empty, it plays the person who cancels the dialog.
    std::optional<QString> choice;
    QStringList offered;
};

class RecordingReceiver final : public DraftReceiver {
public:
    QCoro::Task<bool> storeDraft(NoteDraft draft) override
    {
        drafts.append(draft);
        co_return accepting;
    }
    QList<NoteDraft> drafts;
    bool accepting = true;
};

// Within `tolerance` in each channel: scaled and blended pictures are not exact.
bool nearColour(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance
        && qAbs(a.blue() - b.blue()) < tolerance;
}

// The window's colour at a point of `item`, as drawn now.
QColor colourIn(QQuickWindow *window, QQuickItem *item, QPointF at)
{
    return window->grabWindow().pixelColor(item->mapToScene(at).toPoint());
}

// Notes the size an image is asked to decode at, each time it is given a file.
class LoadWatcher final : public QObject {
    Q_OBJECT
public:
    explicit LoadWatcher(QObject *image)
        : m_image(image)
    {
        connect(image, SIGNAL(sourceChanged(QUrl)), this, SLOT(sourceChanged()));
    }
    QStringList unsized;
    int loads = 0;

private Q_SLOTS:
    void sourceChanged()
    {
        const QString source = m_image->property("source").toUrl().toString();
        if (source.isEmpty())
            return;
        ++loads;
        const QSize size = m_image->property("sourceSize").toSize();
        if (size.isEmpty())
            unsized.append(source);
    }

private:
    QObject *m_image;
};

} // namespace

class TestNoteViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void composerDraftRules()
    {
        RecordingReceiver receiver;
        NoteInputState input;
        input.setReceiver(&receiver);
        QSignalSpy cleared(&input, &NoteInputState::textCleared);

        input.handleTextChanged(QStringLiteral("   \n "));
        QVERIFY(!input.canSend());
        QVERIFY(!input.submit());
        QVERIFY(receiver.drafts.isEmpty());

        input.handleTextChanged(QStringLiteral("  see www.example.com. "));
        QVERIFY(input.canSend());
        QCOMPARE(input.linkPreviewUrl(), QStringLiteral("https://www.example.com"));
        QVERIFY(input.submit());
        QCOMPARE(receiver.drafts.size(), 1);
        QCOMPARE(receiver.drafts.first().text, QStringLiteral("see www.example.com."));
        QCOMPARE(input.text(), QString());
        QCOMPARE(input.linkPreviewUrl(), QString());
        QCOMPARE(cleared.size(), 1);

        // A photo alone can be sent; while recording nothing can.
        QTemporaryDir dir;
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(dir.path());
        platform.recorders = std::make_shared<FakeAudioRecorderFactory>();
        AppServices services(platform);
        input.setServices(&services);
        input.setAttachment(NoteAttachment{NoteAttachmentType::Image, QStringLiteral("/p.jpg"), {}});
        QVERIFY(input.canSend());
        input.toggleRecording();
        QVERIFY(waitUntil([&] { return input.isRecording(); }));
        QVERIFY(!input.canSend());
        QVERIFY(!input.submit());
        input.cancelRecording();
        QVERIFY(waitUntil([&] { return !input.isRecording(); }));
        QVERIFY(input.submit());
        QCOMPARE(receiver.drafts.last().text, QString());
        QCOMPARE(receiver.drafts.last().attachment->path, QStringLiteral("/p.jpg"));
        QVERIFY(!input.hasAttachment());

        // Refused before submit() returns (a page whose store cannot be
        // used): the draft is back in the field all the same.
        receiver.accepting = false;
        input.handleTextChanged(QStringLiteral("refused at once"));
        QVERIFY(input.submit());
        QCOMPARE(input.text(), QStringLiteral("refused at once"));
        QCOMPARE(input.outbox()->rowCount(), 0);
    }

    void pickingAPhoto()
    {
        QTemporaryDir dir;
        PlatformServices platform;
        platform.directories = std::make_shared<FakeDirectories>(dir.path());
        auto selector = std::make_shared<ChoosingFileSelector>();
        platform.files = selector;
        AppServices services(platform);
        const QString source = QDir(dir.path()).filePath(QStringLiteral("Beach.JPG"));
        QImage(30, 20, QImage::Format_RGB32).save(source, "JPG");
        ToastModel *toasts = services.toasts();
        const int toastsBefore = toasts->rowCount();

        NoteInputState input;
        input.setServices(&services);
        selector->choice = source;
        input.pickImage();
        QVERIFY(waitUntil([&] { return input.hasAttachment(); }));
        QCOMPARE(selector->offered, (QStringList{"bmp", "gif", "jpeg", "jpg", "png"}));
        const QString first = input.attachmentPath();
        QVERIFY(first.endsWith(QStringLiteral(".JPG")) && first != source && QFile::exists(first));
        QCOMPARE(input.attachmentType(), int(NoteAttachmentType::Image));

        // Another photo replaces the draft's; the first copy stays on disk.
        input.pickImage();
        QVERIFY(waitUntil([&] { return input.attachmentPath() != first; }));
        QVERIFY(QFile::exists(first));

        // Cancelling changes nothing and says nothing.
        const QString second = input.attachmentPath();
        selector->choice.reset();
        input.pickImage();
        QTest::qWait(50);
        QCOMPARE(input.attachmentPath(), second);
        QCOMPARE(toasts->rowCount(), toastsBefore);

        // A file that cannot be copied keeps the earlier attachment and says so.
        selector->choice = QDir(dir.path()).filePath(QStringLiteral("vanished.png"));
        input.pickImage();
        QVERIFY(waitUntil([&] { return toasts->rowCount() > toastsBefore; }));
        QCOMPARE(toasts->data(toasts->index(toasts->rowCount() - 1), ToastModel::MessageRole).toString(),
            QStringLiteral("Unable to pick image."));
        QCOMPARE(input.attachmentPath(), second);
    }

    // A request made while no composer is attached is dropped, not kept: after attaching, one
    // request gives a count of one, not two.
    void composerFocusGoesOnlyToTheAttachedComposer()
    {
        NoteInputController controller;
        QSignalSpy requested(&controller, &NoteInputController::focusRequested);
        controller.focusComposer();
        QCOMPARE(requested.size(), 0);
        QObject composer;
        controller.attach(&composer);
        controller.focusComposer();
        QCOMPARE(requested.size(), 1);
        controller.detach(&composer);
        controller.focusComposer();
        QCOMPARE(requested.size(), 1);
    }

    void toastsLiveThreeSecondsEach()
    {
        qint64 now = 50'000;
        ToastModel model(nullptr, [&now] { return now; });
        ToastModel *toasts = &model;
        QAbstractItemModelTester tester(toasts, QAbstractItemModelTester::FailureReportingMode::QtTest);
        toasts->show(QStringLiteral("first"));
        now += 1000;
        toasts->show(QStringLiteral("second"), ToastModel::Kind::Failure);
        QCOMPARE(toasts->rowCount(), 2);
        now += 1999;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 2);
        now += 1;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 1);
        QCOMPARE(toasts->data(toasts->index(0), ToastModel::MessageRole).toString(), QStringLiteral("second"));
        QCOMPARE(
            toasts->data(toasts->index(0), ToastModel::KindRole).value<ToastModel::Kind>(), ToastModel::Kind::Failure);
        now += 999;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 1);
        now += 1;
        toasts->removeExpired();
        QCOMPARE(toasts->rowCount(), 0);

        // On the real clock the model takes its toasts away by itself.
        ToastModel timed;
        timed.show(QStringLiteral("by itself"));
        QVERIFY(waitUntil([&] { return timed.rowCount() == 0; }, ToastModel::lifetimeMs + 2000));
    }

    void imageSizing_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<qreal>("windowWidth");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("wide photo fits the width") << 400.0 << 320.0 << 2.0 << 800.0 << QSizeF(400, 200);
        QTest::newRow("tall photo meets the limit") << 400.0 << 320.0 << 0.5 << 800.0 << QSizeF(160, 320);
        QTest::newRow("no limit") << 300.0 << 0.0 << 0.5 << 800.0 << QSizeF(300, 600);
        QTest::newRow("unknown width, limited height") << 0.0 << 320.0 << 1.0 << 800.0 << QSizeF(320, 320);
        QTest::newRow("unknown width: the window's less margins") << 0.0 << 0.0 << 2.0 << 500.0 << QSizeF(468, 234);
        QTest::newRow("unknown width and window") << 0.0 << 0.0 << 2.0 << 0.0 << QSizeF(360, 180);
    }

    void imageSizing()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, maxHeight);
        QFETCH(qreal, ratio);
        QFETCH(qreal, windowWidth);
        QFETCH(QSizeF, size);
        QCOMPARE(AttachmentImageState::fittedSize(width, maxHeight, ratio, windowWidth), size);
    }

    void imageLoadStatuses()
    {
        QTemporaryDir dir;
        const QString picture = QDir(dir.path()).filePath(QStringLiteral("p.png"));
        QImage(40, 20, QImage::Format_RGB32).save(picture);
        const QString notPicture = QDir(dir.path()).filePath(QStringLiteral("n.png"));
        QFile file(notPicture);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
        file.close();

        QCOMPARE(AttachmentImageState::probe(picture).status, AttachmentImageState::Ready);
        QCOMPARE(AttachmentImageState::probe(picture).aspectRatio, 2.0);
        QCOMPARE(AttachmentImageState::probe(QDir(dir.path()).filePath(QStringLiteral("gone.png"))).status,
            AttachmentImageState::Missing);
        QCOMPARE(AttachmentImageState::probe(QStringLiteral("  ")).status, AttachmentImageState::Missing);
        QCOMPARE(AttachmentImageState::probe(notPicture).status, AttachmentImageState::Error);
        QCOMPARE(AttachmentImageState::placeholderHeight(320, 600), 320.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(100, 600), 160.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(0, 600), 210.0);
        QCOMPARE(AttachmentImageState::placeholderHeight(0, 0), 220.0);
    }

    // A phone stores a portrait photo sideways, with the turn it needs in its
    // EXIF orientation: the bubble and the preview draw it upright.
    void sidewaysPhotosAreDrawnUpright_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("turned right (6)") << 6;
        QTest::newRow("turned left (8)") << 8;
    }

    // Builds a JPEG with an orientation tag by hand, checks it with QImageReader, then compares
    // the colours on screen in the bubble and in the preview.
    void sidewaysPhotosAreDrawnUpright()
    {
        QFETCH(int, orientation);
        QTemporaryDir dir;
        // Stored 400 x 200: red on the left, blue on the right. Turned right
        // (6), the red half is on top; turned left (8), at the bottom.
        QImage stored(400, 200, QImage::Format_RGB32);
        stored.fill(Qt::blue);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                stored.setPixelColor(x, y, Qt::red);
        QByteArray jpeg;
        {
            // The inner block closes the buffer before the bytes it writes to are changed below.
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(stored.save(&buffer, "JPG", 95));
        }
        // An APP1 segment with one tag, Orientation, right after the start of the image.
        QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
        tiff += char(orientation);
        // The length is passed because the literal consists of zero bytes, and without it the text
        // would end at the first one. The same goes for the other literals here with zero bytes
        // inside.
        tiff += QByteArray("\0\0\0\0\0\0", 6);
        const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
        QByteArray app1("\xFF\xE1", 2);
        // The segment length is stored high byte first and counts its own two bytes but not the
        // marker. The TIFF part is 18 + 1 + 6 = 25 bytes and the prefix 6, so 31 + 2 = 33 is
        // written as 0 and 33.
        app1 += char((exif.size() + 2) >> 8);
        app1 += char((exif.size() + 2) & 0xFF);
        // A JPEG starts with a two-byte marker, and the segment goes directly behind it.
        jpeg.insert(2, app1 + exif);
        const QString path = QDir(dir.path()).filePath(QStringLiteral("portrait.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(jpeg);
        file.close();
        QImageReader check(path);
        // QImageReader ignores the orientation unless asked, and would then report 400 x 200.
        check.setAutoTransform(true);
        QCOMPARE(check.read().size(), QSize(200, 400)); // the fixture is what a phone writes

        QmlScreen screen;
        // The root item passes the path in and exposes the photo and its preview, so the test can
        // reach both through properties.
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Item {
    property alias path: photo.path
    readonly property Item photo: photo
    readonly property var preview: photo.preview
    AttachmentImage { id: photo; width: 300; maxHeight: 320; borderRadius: 0 }
}
)";
        QVERIFY2(screen.show(
                     QUrl(QStringLiteral("qrc:/portrait.qml")), {{QStringLiteral("path"), path}}, QSize(800, 600), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QVERIFY(waitUntil([&] { return photo->property("isShown").toBool() && photo->property("settled").toBool(); }));
        const QRectF shown = photo->property("pictureRect").toRectF();
        QVERIFY(shown.height() > shown.width()); // a portrait frame
        const QColor top = orientation == 6 ? QColor(Qt::red) : QColor(Qt::blue);
        const QColor bottom = orientation == 6 ? QColor(Qt::blue) : QColor(Qt::red);
        auto near = [](QColor a, QColor b) { return nearColour(a, b, 60); };
        auto colourAt = [&](QQuickItem *item, QPointF at) { return colourIn(screen.window(), item, at); };
        QVERIFY(waitUntil(
            [&] { return near(colourAt(photo, QPointF(shown.center().x(), shown.top() + shown.height() / 4)), top); }));
        QVERIFY(near(colourAt(photo, QPointF(shown.center().x(), shown.bottom() - shown.height() / 4)), bottom));

        // The full preview too.
        // Made when the photo is first opened.
        QVERIFY(!screen.root()->property("preview").value<QObject *>());
        clickItem(itemsNamed(photo, QStringLiteral("Photo")).first());
        QObject *preview = nullptr;
        QVERIFY(waitUntil([&] {
            preview = screen.root()->property("preview").value<QObject *>();
            return preview && preview->property("opened").toBool();
        }));
        QQuickItem *overlay = screen.window()->contentItem();
        QVERIFY(waitUntil([&] {
            return near(colourAt(overlay, QPointF(400, 300 - 150)), top)
                && near(colourAt(overlay, QPointF(400, 300 + 150)), bottom);
        }));
    }

    // A photo is decoded at the size it is drawn, and never given its file
    // before that size: an image with a file and no size starts reading the
    // whole picture (48 MB for a phone's photo) on its loading thread, and
    // a scroll past a camera roll tripled the program's memory. Also when the
    // bubble is reused for another photo of another shape, and when it is resized.
    void aPhotoIsOnlyReadAtTheSizeItIsDrawn()
    {
        QTemporaryDir dir;
        const QList<QSize> shapes{{3000, 2000}, {1200, 2400}};
        QStringList paths;
        for (int i = 0; i < shapes.size(); ++i) {
            QImage picture(shapes[i], QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(60 * i, 200, 200));
            paths.append(QDir(dir.path()).filePath(QStringLiteral("camera%1.jpg").arg(i)));
            QVERIFY(picture.save(paths.last()));
        }
        QmlScreen screen;
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Item {
    property alias path: photo.path
    property alias photoWidth: photo.width
    readonly property Item photo: photo
    AttachmentImage { id: photo; width: 300; maxHeight: 320; borderRadius: 0 }
}
)";
        QVERIFY2(screen.show(QUrl(QStringLiteral("qrc:/camera.qml")), {{QStringLiteral("path"), paths[0]}},
                     QSize(800, 600), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QQuickItem *image = nullptr;
        for (QQuickItem *item : photo->findChildren<QQuickItem *>())
            if (QByteArray(item->metaObject()->className()).startsWith("QQuickImage"))
                image = item;
        QVERIFY(image);
        // The first file was given while the page was being made: watched from
        // here on, it is loaded again from nothing below.
        LoadWatcher watcher(image);
        const auto drawnWithin = [&](QSizeF drawn) {
            const qreal ratio = screen.window()->effectiveDevicePixelRatio();
            const QSizeF decoded(image->property("implicitWidth").toReal(), image->property("implicitHeight").toReal());
            return decoded.width() <= std::ceil(drawn.width() * ratio) + 1
                && decoded.height() <= std::ceil(drawn.height() * ratio) + 1 && !decoded.isEmpty();
        };
        const auto shownAndSettled
            = [&] { return photo->property("isShown").toBool() && photo->property("settled").toBool(); };
        QVERIFY(waitUntil(shownAndSettled));
        QVERIFY(drawnWithin(photo->property("pictureRect").toRectF().size()));
        screen.root()->setProperty("path", QString());
        screen.root()->setProperty("path", paths[0]);
        QVERIFY(waitUntil(shownAndSettled));
        screen.root()->setProperty("path", paths[1]);
        QVERIFY(
            waitUntil([&] { return shownAndSettled() && photo->property("pictureRect").toRectF().height() > 300; }));
        QVERIFY(drawnWithin(photo->property("pictureRect").toRectF().size()));
        screen.root()->setProperty("photoWidth", 120);
        QVERIFY(
            waitUntil([&] { return shownAndSettled() && photo->property("pictureRect").toRectF().width() <= 120; }));
        QVERIFY(waitUntil([&] { return drawnWithin(photo->property("pictureRect").toRectF().size()); }));
        QVERIFY(watcher.loads >= 2);
        QVERIFY2(watcher.unsized.isEmpty(), qPrintable(watcher.unsized.join(QStringLiteral(", "))));
    }

    // The corners are covered in the colour the photo lies on, and nothing
    // beside the photo is; drawn by the renderer the tests run under (the
    // software one, which draws no shader effects).
    void aPhotosCornersAreRoundedOnWhatItLiesOn()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("red.png"));
        QImage red(400, 300, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(path));

        QmlScreen screen;
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Rectangle {
    property alias path: photo.path
    readonly property Item photo: photo
    color: "#00ff00"
    AttachmentImage { id: photo; x: 20; y: 20; width: 300; maxHeight: 320; borderRadius: 16; cornerColor: "#123456" }
}
)";
        QVERIFY2(screen.show(
                     QUrl(QStringLiteral("qrc:/rounded.qml")), {{QStringLiteral("path"), path}}, QSize(400, 400), qml),
            qPrintable(screen.error()));
        auto *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QVERIFY(waitUntil([&] { return photo->property("isShown").toBool() && photo->property("settled").toBool(); }));
        const QRectF shown = photo->property("pictureRect").toRectF();
        auto near = [](QColor a, QColor b) { return nearColour(a, b, 40); };
        auto colourAt = [&](QPointF at) { return colourIn(screen.window(), photo, at); };
        QVERIFY(waitUntil([&] { return near(colourAt(shown.center()), Qt::red); }));
        // The middle of each edge is the photo's, a corner the cover's.
        QVERIFY(near(colourAt(QPointF(shown.center().x(), shown.top() + 1)), Qt::red));
        QVERIFY(near(colourAt(QPointF(shown.left() + 1, shown.center().y())), Qt::red));
        for (const QPointF corner : {shown.topLeft() + QPointF(1, 1), shown.topRight() + QPointF(-2, 1),
                 shown.bottomLeft() + QPointF(1, -2), shown.bottomRight() + QPointF(-2, -2)})
            QVERIFY2(near(colourAt(corner), QColor(0x12, 0x34, 0x56)), qPrintable(colourAt(corner).name()));
        // Beside the photo, what it lies on shows.
        QVERIFY(near(colourAt(QPointF(shown.left() - 4, shown.center().y())), QColor(0, 255, 0)));
        QVERIFY(near(colourAt(QPointF(shown.center().x(), shown.bottom() + 4)), QColor(0, 255, 0)));
    }

    // Takes one preview through opening, zooming, panning and closing with real input events sent
    // to the window.
    void aPhotoShowsAndItsPreviewPansAndClosesOnlyOnTheBackdrop()
    {
        QTemporaryDir dir;
        // Characters a URL would take apart.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("trip #1 at 50% zoom.png"));
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        AttachmentImageState state;
        state.setPath(path);
        // Turning the URL back into a local path must give exactly the path that was set.
        QCOMPARE(state.source().toLocalFile(), path);

        QmlScreen screen;
        const QByteArray qml = R"(
import QtQuick
import Quillery.Notes.Views
Item {
    property alias path: photo.path
    readonly property Item photo: photo
    readonly property var preview: photo.preview
    AttachmentImage { id: photo; width: 300; maxHeight: 320 }
}
)";
        QVERIFY2(
            screen.show(QUrl(QStringLiteral("qrc:/photo.qml")), {{QStringLiteral("path"), path}}, QSize(800, 600), qml),
            qPrintable(screen.error()));
        QQuickItem *photo = qobject_cast<QQuickItem *>(screen.root()->property("photo").value<QObject *>());
        QVERIFY(waitUntil([&] { return photo->property("isShown").toBool(); }));
        QCOMPARE(photo->height(), 150.0); // 300 wide at 2:1

        clickItem(itemsNamed(photo, QStringLiteral("Photo")).first());
        QObject *preview = nullptr;
        QVERIFY(waitUntil([&] {
            preview = screen.root()->property("preview").value<QObject *>();
            return preview && preview->property("opened").toBool();
        }));
        QVERIFY(preview->property("zoom").isValid());

        // Control with the wheel zooms in, as a person would do it.
        auto wheel = [&](Qt::KeyboardModifiers modifiers) {
            const QPointF at(400, 300);
            QWheelEvent event(at, screen.window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(screen.window(), &event);
        };
        wheel(Qt::ControlModifier);
        QVERIFY(waitUntil([&] { return preview->property("zoom").toReal() > 1.05; }));

        // Zoomed, a drag pans the picture and leaves the preview open.
        preview->setProperty("zoom", 3.0);
        // The picture must be wider than the 800 pixels of the window, or there would be nothing
        // to pan.
        QVERIFY(waitUntil([&] { return preview->property("pannedWidth").toReal() > 800; })); // the picture has loaded
        const qreal before = preview->property("contentX").toReal();
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, QPoint(400, 300));
        // Small steps with pauses resemble a hand and let the drag be recognised. The pointer
        // travels 200 pixels to the left, but 50 are enough below, since part of the way is used
        // up before panning begins.
        for (int x = 390; x >= 200; x -= 10)
            QTest::mouseMove(screen.window(), QPoint(x, 300), 5);
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, QPoint(200, 300), 5);
        QVERIFY(waitUntil([&] { return preview->property("contentX").toReal() > before + 50; }));
        // The release at the end of the drag must not be taken for a tap that closes the preview.
        QVERIFY(preview->property("opened").toBool());

        // A click on the picture keeps it; one beside it (the backdrop) closes it.
        preview->setProperty("zoom", 1.0);
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(preview->property("opened").toBool()); // a tap closes at once, or not at all
        QTest::mouseClick(
            screen.window(), Qt::LeftButton, {}, QPoint(400, 20)); // above a 2:1 picture fitted to 800x600
        QVERIFY(waitUntil([&] { return !preview->property("opened").toBool(); }));
    }
};

// The QML tests open windows, so this program needs a GUI application, unlike the text tests.
QTEST_MAIN(TestNoteViews)
#include "tst_note_views.moc"
