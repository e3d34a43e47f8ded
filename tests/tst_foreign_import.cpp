// SPDX-License-Identifier: GPL-3.0-or-later
// Imports from other apps: small exports written here the way each app
// writes them, imported into a fresh store and compared field by field; a
// second import that adds nothing; hostile exports; and the Markdown export
// read back whole.
#include "data/local/app_database.h"
#include "data/local/partial_note.h"
#include "data/local/partial_stack.h"
#include "data/local/sqlite_connection.h"
#include "data/local/sqlite_statement.h"
#include "features/backup/backup_error.h"
#include "features/imports/enex_reader.h"
#include "features/imports/foreign_export.h"
#include "features/imports/foreign_importer.h"
#include "features/imports/markdown_exporter.h"
#include "features/imports/source_tree.h"
#include "features/imports/other_apps_state.h"
#include "platform/file_selector.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace quillery;
using namespace quillery::test;

namespace {

struct StoredNote {
    QString content;
    qint64 createdAt = 0;
    QString stack;
    QString replyTo; // the answered note's text
    QString attachmentType;
    QByteArray attachment;
    std::optional<qint64> durationMs;
    bool operator==(const StoredNote &) const = default;
};

QDebug operator<<(QDebug debug, const StoredNote &note)
{
    return debug << note.content << note.createdAt << note.stack << note.replyTo << note.attachmentType
                 << note.attachment.size() << note.durationMs.value_or(-1);
}

QByteArray jpegBytes(QColor colour)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A ZIP of the given entries, written with libzip.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(archive);
    for (const auto &[name, bytes] : entries) {
        auto *copy = static_cast<char *>(malloc(size_t(bytes.size())));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        QVERIFY(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0);
    }
    QCOMPARE(zip_close(archive), 0);
}

const QByteArray kOpus = QByteArray("OggS\0\x02", 6) + QByteArray(200, 'o');
const QByteArray kRed = jpegBytes(Qt::red);
const QByteArray kBlue = jpegBytes(Qt::blue);
const QByteArray kGreen = jpegBytes(Qt::green);

// The file dialog's answers, as the user gives them.
class ChosenFiles final : public FileSelector {
public:
    // Copies: GCC moves from a member named in co_return.
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override
    {
        co_return std::optional<QString>(open);
    }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString suggestedName, QStringList) override
    {
        suggested = suggestedName;
        co_return std::optional<QString>(save);
    }
    std::optional<QString> open;
    std::optional<QString> save;
    QString suggested;
};

#ifdef QUILLERY_TEST_JOPLIN
// The Joplin terminal client from npm, in a profile of its own: an exporter
// and importer people really use, run as they would run it.
class JoplinClient {
public:
    explicit JoplinClient(QString profile)
        : m_profile(std::move(profile))
    {
    }

    // Whether the command ran and succeeded; what it printed is in output().
    bool run(const QStringList &arguments)
    {
        QProcess joplin;
        joplin.setProcessChannelMode(QProcess::MergedChannels);
        joplin.start(
            QStringLiteral(QUILLERY_TEST_JOPLIN), QStringList{QStringLiteral("--profile"), m_profile} + arguments);
        const bool finished = joplin.waitForFinished(120000);
        m_output = arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + QString::fromUtf8(joplin.readAll());
        return finished && joplin.exitStatus() == QProcess::NormalExit && joplin.exitCode() == 0;
    }
    const QString &output() const { return m_output; }

private:
    QString m_profile;
    QString m_output;
};

// The items of a Joplin RAW export of the given type (1 notes, 2 notebooks,
// 4 resources), each as its title, its body and its values.
struct JoplinItem {
    QString title;
    QString body;
    QHash<QString, QString> values;
};

QList<JoplinItem> joplinItems(const QString &rawFolder, int type)
{
    QList<JoplinItem> items;
    for (const QFileInfo &file : QDir(rawFolder).entryInfoList({QStringLiteral("*.md")}, QDir::Files)) {
        QFile input(file.filePath());
        if (!input.open(QIODevice::ReadOnly))
            continue;
        QStringList lines = QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'));
        JoplinItem item;
        // The values are the last block of "key: value" lines, after a blank line.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        while (!lines.isEmpty() && !lines.last().isEmpty()) {
            const QString line = lines.takeLast();
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0)
                item.values.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
        if (item.values.value(QStringLiteral("type_")).toInt() != type)
            continue;
        if (!lines.isEmpty())
            item.title = lines.takeFirst();
        item.body = lines.join(QLatin1Char('\n')).trimmed();
        items.append(item);
    }
    return items;
}
#endif

} // namespace

class TestForeignImport : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    QTemporaryDir m_dir;
#ifdef QUILLERY_TEST_JOPLIN
    // The folder of the Joplin client's exports, made by the first test that needs them.
    QString m_joplinExports;

    void makeJoplinExports()
    {
        const QString folder = at(QStringLiteral("joplin"));
        JoplinClient joplin(folder + QStringLiteral("/profile"));
        const QByteArray photo = kRed;
        const QByteArray hash = QCryptographicHash::hash(photo, QCryptographicHash::Md5).toHex();
        const auto note = [](const QByteArray &title, const QByteArray &body, const QByteArray &created,
                              const QByteArray &extra = {}) {
            return "<note><title>" + title
                + "</title><content><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                  "<!DOCTYPE en-note SYSTEM \"http:/"
                  "/xml.evernote.com/pub/enml2.dtd\"><en-note>"
                + body + "</en-note>]]></content><created>" + created + "</created><updated>" + created + "</updated>"
                + extra + "</note>\n";
        };
        const QByteArray enex = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<en-export export-date=\"20240310T120000Z\" application=\"Evernote\">\n"
            + note("Shopping",
                "<div>Buy <b>milk</b></div><div><en-todo checked=\"true\"/>eggs</div><div><en-todo/>bread</div>"
                "<div><a href=\"https:/"
                "/example.org/shop\">the shop</a></div>",
                "20240301T093000Z", "<tag>home</tag>")
            + note("Trip", "<div>Lisbon in May</div>", "20240305T180000Z")
            + note("Photo", "<div>A red square</div><en-media type=\"image/jpeg\" hash=\"" + hash + "\"/>",
                "20240306T080000Z",
                "<resource><data encoding=\"base64\">" + photo.toBase64()
                    + "</data><mime>image/jpeg</mime><resource-attributes><file-name>red.jpg</file-name>"
                      "</resource-attributes></resource>")
            + "</en-export>\n";
        writeFile(folder + QStringLiteral("/Travel.enex"), enex);
        const QList<QStringList> steps{
            {QStringLiteral("mkbook"), QStringLiteral("Travel")},
            {QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("enex"),
                folder + QStringLiteral("/Travel.enex"), QStringLiteral("Travel")},
            {QStringLiteral("mkbook"), QStringLiteral("Lisbon"), QStringLiteral("-p"), QStringLiteral("Travel")},
            {QStringLiteral("use"), QStringLiteral("Lisbon")},
            {QStringLiteral("mknote"), QStringLiteral("Tram 28")},
            {QStringLiteral("set"), QStringLiteral("Tram 28"), QStringLiteral("body"),
                QStringLiteral("Ride it early.")},
            {QStringLiteral("set"), QStringLiteral("Tram 28"), QStringLiteral("user_created_time"),
                QStringLiteral("1710000000000")},
            {QStringLiteral("mktodo"), QStringLiteral("Call mum")},
            {QStringLiteral("set"), QStringLiteral("Call mum"), QStringLiteral("user_created_time"),
                QStringLiteral("1710100000000")},
            {QStringLiteral("done"), QStringLiteral("Call mum")},
            {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("jex"),
                folder + QStringLiteral("/notes.jex")},
            {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("raw"),
                folder + QStringLiteral("/raw")},
            {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("md"),
                folder + QStringLiteral("/md")},
            {QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("md_frontmatter"),
                folder + QStringLiteral("/md_frontmatter")},
        };
        for (const QStringList &step : steps)
            QVERIFY2(joplin.run(step), qPrintable(joplin.output()));
        m_joplinExports = folder;
    }
#endif

    QString at(const QString &name) const
    {
        return m_dir.filePath(name);
    }

    ForeignImportResult importFrom(const QString &path, const QString &expectedDescription = QString())
    {
        ForeignImporter importer(&m_app->store(), m_app->attachments().rootFolder());
        ForeignExport source = await(ForeignImporter::inspect(path));
        if (!expectedDescription.isEmpty() && source.description() != expectedDescription)
            qWarning() << "described as" << source.description();
        return await(importer.run(path, std::move(source)));
    }

    QList<StoredNote> stored()
    {
        return await(m_app->store().read<QList<StoredNote>>([](sqlite::Connection &db) {
            QList<StoredNote> notes;
            auto statement = db.prepare(
                "SELECT n.\"content\", n.\"created_at\", coalesce(s.\"name\", ''), coalesce(p.\"content\", ''), "
                "coalesce(n.\"attachment_type\", ''), coalesce(n.\"attachment_path\", ''), "
                "n.\"attachment_duration_ms\" FROM \"notes\" n LEFT JOIN \"stacks\" s ON s.\"id\" = n.\"stack_id\" "
                "LEFT JOIN \"notes\" p ON p.\"id\" = n.\"reply_to_id\" ORDER BY n.\"created_at\", n.\"id\";");
            while (statement.step()) {
                StoredNote note;
                note.content = statement.text(0);
                note.createdAt = statement.int64(1);
                note.stack = statement.text(2);
                note.replyTo = statement.text(3);
                note.attachmentType = statement.text(4);
                if (!statement.text(5).isEmpty()) {
                    QFile file(statement.text(5));
                    if (file.open(QIODevice::ReadOnly))
                        note.attachment = file.readAll();
                    else
                        note.attachment = "(missing)";
                }
                if (!statement.isNull(6))
                    note.durationMs = statement.int64(6);
                notes.append(note);
            }
            return notes;
        }));
    }

    qsizetype stackCount()
    {
        return await(m_app->store().read<qsizetype>([](sqlite::Connection &db) {
            auto statement = db.prepare("SELECT count(*) FROM \"stacks\";");
            statement.step();
            return qsizetype(statement.int64(0));
        }));
    }

    QString telegramExport()
    {
        const QString folder = at(QStringLiteral("telegram"));
        writeFile(folder + QStringLiteral("/photos/photo_1@01-01-2024_10-00-00.jpg"), kRed);
        writeFile(folder + QStringLiteral("/voice_messages/audio_1@01-01-2024_10-05-00.ogg"), kOpus);
        writeFile(folder + QStringLiteral("/video_files/clip.mp4"), "not kept");
        writeFile(folder + QStringLiteral("/files/IMG_0001.JPG"), kBlue);
        writeFile(folder + QStringLiteral("/files/scan.jpg"), "a text file under a picture's name");
        // Slashes escaped as JSON allows: the meta-object compiler reads "//" in a raw string as a comment.
        writeFile(folder + QStringLiteral("/result.json"),
            R"({
 "name": "Saved Messages", "type": "saved_messages", "id": 777,
 "messages": [
  {"id": 1, "type": "service", "date": "2024-01-01T09:00:00", "date_unixtime": "1704099600",
   "actor": "Me", "action": "create_group", "text": ""},
  {"id": 2, "type": "message", "date": "2024-01-01T10:00:00", "date_unixtime": "1704103200",
   "from": "Me", "text": ["Plan: ", {"type": "bold", "text": "paint"}, " see ",
   {"type": "link", "text": "https:\/\/example.com/fence"}, " and ",
   {"type": "text_link", "text": "this", "href": "https:\/\/example.com/x"}]},
  {"id": 3, "type": "message", "date_unixtime": "1704103260", "text": "White or green?",
   "reply_to_message_id": 2},
  {"id": 4, "type": "message", "date_unixtime": "1704103320", "text": "Green.", "reply_to_message_id": 3},
  {"id": 5, "type": "message", "date_unixtime": "1704103380", "photo": "photos/photo_1@01-01-2024_10-00-00.jpg",
   "width": 32, "height": 24, "text": ""},
  {"id": 6, "type": "message", "date_unixtime": "1704103500", "file": "voice_messages/audio_1@01-01-2024_10-05-00.ogg",
   "media_type": "voice_message", "mime_type": "audio/ogg", "duration_seconds": 3, "text": ""},
  {"id": 7, "type": "message", "date_unixtime": "1704103600", "file": "video_files/clip.mp4",
   "media_type": "video_file", "mime_type": "video/mp4", "text": ""},
  {"id": 8, "type": "message", "date_unixtime": "1704103700",
   "photo": )"
            "\"(File not included. Change data exporting settings to "
            "download.)\""
            R"(, "text": "a caption"},)"
            "\n  {\"id\": 9, \"type\": \"message\", \"date_unixtime\": \"1704103800\", \"file\": "
            "\"files/IMG_0001.JPG\","
            "\n   \"mime_type\": \"image/jpeg\", \"text\": \"\"},"
            "\n  {\"id\": 10, \"type\": \"message\", \"date_unixtime\": \"1704103900\", \"file\": \"files/scan.jpg\","
            "\n   \"mime_type\": \"image/jpeg\", \"text\": \"\"},"
            "\n  {\"id\": 11, \"type\": \"message\", \"date_unixtime\": \"1704104000\", \"forwarded_from\": \"Travel "
            "News\","
            "\n   \"text\": \"Trains are free on Sunday\"},"
            "\n  {\"id\": 12, \"type\": \"message\", \"date_unixtime\": \"1704104100\", \"text\": \"About a note in "
            "another chat\","
            "\n   \"reply_to_peer_id\": \"user4242\", \"reply_to_message_id\": 2},"
            "\n  {\"id\": 13, \"type\": \"message\", \"date_unixtime\": \"1704104200\", \"text\": \"Same chat\","
            "\n   \"reply_to_peer_id\": \"user777\", \"reply_to_message_id\": 2},"
            "\n  {\"id\": 14, \"type\": \"message\", \"date_unixtime\": \"1704104300\","
            "\n   \"photo\": \"(File exceeds maximum size. Change data exporting settings to download.)\", \"text\": "
            "\"\"},"
            "\n  {\"id\": 15, \"type\": \"message\", \"date_unixtime\": \"1704104400\", \"media_type\": "
            "\"voice_message\","
            "\n   \"file\": \"(File unavailable, please try again later)\", \"text\": \"\"}"
            "\n ]}");
        return folder + QStringLiteral("/result.json");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quillery"));
    }
    void init()
    {
        m_app = std::make_unique<AppFixture>();
    }
    void cleanup()
    {
        m_app.reset();
    }

    void telegramSavedMessages()
    {
        const QString result = telegramExport();
        const ForeignExport source = await(ForeignImporter::inspect(result));
        QCOMPARE(source.description(), QStringLiteral("Telegram export: 15 messages, 2 photos, 1 voice message"));
        const ForeignImportResult imported = importFrom(result);
        QCOMPARE(imported.notes, 10);
        QCOMPARE(imported.skipped, 6);
        // Each placeholder of a file left out counted by its own kind, none as a missing file.
        QCOMPARE(imported.summary(),
            QStringLiteral("Imported 10 notes; skipped 6 items Quillery does not keep: 1 file, 1 photo not included "
                           "in the export, 1 photo not included in the export (too large), 1 service message, "
                           "1 video, 1 voice message not available in the export."));
        const QString root
            = QStringLiteral("Plan: **paint** see https://example.com/fence and [this](https://example.com/x)");
        const QList<StoredNote> expected{
            {root, 1704103200, {}, {}, {}, {}, {}},
            {QStringLiteral("White or green?"), 1704103260, {}, root, {}, {}, {}},
            // A reply to a reply answers the thread's note.
            {QStringLiteral("Green."), 1704103320, {}, root, {}, {}, {}},
            {QString(), 1704103380, {}, {}, QStringLiteral("image"), kRed, {}},
            {QString(), 1704103500, {}, {}, QStringLiteral("audio"), kOpus, 3000},
            {QStringLiteral("a caption"), 1704103700, {}, {}, {}, {}, {}},
            // A photo sent as a file; the text file named like one is not a photo.
            {QString(), 1704103800, {}, {}, QStringLiteral("image"), kBlue, {}},
            {QStringLiteral("Forwarded from Travel News\nTrains are free on Sunday"), 1704104000, {}, {}, {}, {}, {}},
            // A reply to a message of another chat answers no note here.
            {QStringLiteral("About a note in another chat"), 1704104100, {}, {}, {}, {}, {}},
            {QStringLiteral("Same chat"), 1704104200, {}, root, {}, {}, {}},
        };
        QCOMPARE(stored(), expected);

        // The same export again adds nothing.
        const ForeignImportResult again = importFrom(result);
        QCOMPARE(again.notes, 0);
        QCOMPARE(again.duplicates, 10);
        QCOMPARE(stored(), expected);
    }

    // A full export of two chats, tens of megabytes: it is read as a stream,
    // the other chat's messages passed over, the saved messages taken even
    // when their chat names its type after them, in memory far below the
    // file's size.
    void aLargeTelegramExportIsReadAsAStream()
    {
        const QString folder = at(QStringLiteral("telegram-large"));
        QDir().mkpath(folder);
        QFile out(folder + QStringLiteral("/result.json"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // What a message carries that Quillery does not keep, as a real export's entities do.
        const QByteArray bloat = ", \"text_entities\": ["
            + QByteArray(R"({"type": "plain", "text": "padding"},)").repeated(40)
            + R"({"type": "plain", "text": "end"}])";
        const auto chat = [&](const char *head, const char *tail, const char *prefix, int count) {
            out.write(head);
            for (int i = 1; i <= count; ++i) {
                QByteArray message = QByteArray(i > 1 ? "," : "") + "{\"id\": " + QByteArray::number(i)
                    + ", \"type\": \"message\", \"date_unixtime\": \"" + QByteArray::number(1704103200 + i)
                    + "\", \"text\": \"" + prefix + QByteArray::number(i) + "\"";
                if (i % 10 == 0)
                    message += ", \"reply_to_message_id\": " + QByteArray::number(i - 1);
                out.write(message + bloat + "}\n");
            }
            out.write(tail);
        };
        out.write(R"({"about": "export", "chats": {"about": "chats", "list": [)");
        chat(R"({"name": "Friend", "type": "personal_chat", "id": 1, "messages": [)", "]},", "theirs ", 20000);
        chat(R"({"name": "Saved Messages", "id": 2, "messages": [)", R"(], "type": "saved_messages"})", "mine ", 20000);
        out.write("]}}");
        out.close();
        QVERIFY(out.size() > 40 * 1000 * 1000);

        const MemoryPeak peak;
        const ForeignImportResult imported = importFrom(out.fileName());
        if (peak.measurable())
            QVERIFY2(
                peak.growthKb() < 40 * 1024, qPrintable(QStringLiteral("%1 KB above the start").arg(peak.growthKb())));
        QCOMPARE(imported.notes, 20000);
        const QList<StoredNote> notes = stored();
        QCOMPARE(notes.first().content, QStringLiteral("mine 1"));
        QCOMPARE(notes.last().content, QStringLiteral("mine 20000"));
        QCOMPARE(notes.at(9).replyTo, QStringLiteral("mine 9"));
        QVERIFY(std::none_of(notes.begin(), notes.end(),
            [](const StoredNote &n) { return n.content.startsWith(QStringLiteral("theirs")); }));
    }

    void telegramFullExportTakesTheSavedMessages()
    {
        writeFile(at(QStringLiteral("full/result.json")), R"({"about": "Here is the data you requested.",
 "chats": {"about": "", "list": [
  {"name": "Sam", "type": "personal_chat", "id": 1, "messages": [{"id": 1, "type": "message",
   "date_unixtime": "1700000000", "text": "not mine"}]},
  {"type": "saved_messages", "id": 2, "messages": [{"id": 9, "type": "message",
   "date_unixtime": "1700000100", "text": "mine"}]}]}})");
        QCOMPARE(importFrom(at(QStringLiteral("full"))).notes, 1);
        QCOMPARE(stored().constFirst().content, QStringLiteral("mine"));
    }

    void memosArchive()
    {
        const QString path = at(QStringLiteral("memos.zip"));
        writeZip(path,
            {{QStringLiteral("manifest.json"), R"({"format": "memos-export", "version": 1})"},
                {QStringLiteral("memos/a1.json"),
                    R"({"name": "memos/a1", "createTime": "2024-03-01T08:00:00Z", "tags": ["garden", "home"],
                      "state": "NORMAL"})"},
                {QStringLiteral("memos/a1.md"), "Plant the **basil**"},
                {QStringLiteral("memos/b2.json"),
                    R"({"createTime": "2024-03-01T09:30:00+01:00", "parent": "memos/a1", "attachments": [
                      {"filename": "leaf.jpg", "type": "image/jpeg"},
                      {"filename": "note.ogg", "type": "audio/ogg"},
                      {"filename": "sky.jpg", "type": "image/jpeg"},
                      {"filename": "", "type": "", "externalLink": "https:\/\/example.com/basil-care"}]})"},
                {QStringLiteral("memos/b2.md"), "Sprouted"},
                {QStringLiteral("memos/c3.json"), R"({"createTime": "2024-03-02T08:00:00Z", "state": "ARCHIVED",
                      "tags": ["old"]})"},
                {QStringLiteral("memos/c3.md"), "Old idea"}, {QStringLiteral("attachments/leaf.jpg"), kGreen},
                {QStringLiteral("attachments/note.ogg"), kOpus}, {QStringLiteral("attachments/sky.jpg"), kBlue}});
        QCOMPARE(await(ForeignImporter::inspect(path)).description(),
            QStringLiteral("Memos export: 3 memos, 2 photos, 1 voice note"));
        const ForeignImportResult imported = importFrom(path);
        // As many as the confirmation said: the replies that only carry files are not counted.
        QCOMPARE(imported.notes, 3);
        QCOMPARE(imported.stacks, 2);
        const QString root = QStringLiteral("Plant the **basil**");
        const QList<StoredNote> expected{
            {root, 1709280000, QStringLiteral("garden"), {}, {}, {}, {}},
            // The reply's first file is its own, each further one a reply of its own on the thread.
            // A link kept as an attachment is a line of the text.
            {QStringLiteral("Sprouted\nhttps://example.com/basil-care"), 1709281800, {}, root, QStringLiteral("image"),
                kGreen, {}},
            {QString(), 1709281800, {}, root, QStringLiteral("audio"), kOpus, {}},
            {QString(), 1709281800, {}, root, QStringLiteral("image"), kBlue, {}},
            {QStringLiteral("Old idea"), 1709366400, QStringLiteral("Archived"), {}, {}, {}, {}},
        };
        QCOMPARE(stored(), expected);
        QCOMPARE(importFrom(path).notes, 0);
        QCOMPARE(stackCount(), 2);
    }

    // ENML as the text Quillery keeps, case by case.
    void enmlBecomesText_data()
    {
        QTest::addColumn<QByteArray>("enml");
        QTest::addColumn<QString>("text");
        QTest::newRow("paragraphs and breaks")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE en-note SYSTEM \"x\"><en-note><div>One <b>bold</b>"
                          "   word</div><div>Two<br/>lines</div><div><br/></div><p>Three</p></en-note>")
            << QStringLiteral("One **bold** word\nTwo\nlines\n\nThree");
        QTest::newRow("lists") << QByteArray("<en-note><ul><li>milk</li><li>bread<ol><li>rye</li><li>spelt</li></ol>"
                                             "</li></ul></en-note>")
                               << QStringLiteral("- milk\n- bread\n  1. rye\n  2. spelt");
        QTest::newRow("to-dos") << QByteArray("<en-note><div><en-todo checked=\"true\"/>passport</div>"
                                              "<div><en-todo checked=\"false\"/>charger</div></en-note>")
                                << QStringLiteral("- [x] passport\n- [ ] charger");
        QTest::newRow("links") << QByteArray(
            "<en-note><div>See <a href=\"https://example.com/t\">the timetable</a> "
            "and <a href=\"https://example.com/u\">https://example.com/u</a></div></en-note>")
                               << QStringLiteral(
                                      "See [the timetable](https://example.com/t) and https://example.com/u");
        QTest::newRow("a table") << QByteArray("<en-note><table><tr><td>Day</td><td>Plan</td></tr><tr><td>Mon</td>"
                                               "<td>Tram <i>28</i></td></tr></table></en-note>")
                                 << QStringLiteral("Day | Plan\nMon | Tram 28");
        QTest::newRow("entities") << QByteArray("<en-note><div>caf&eacute;&nbsp;&amp; cr&egrave;me</div></en-note>")
                                  << QStringLiteral("caf\u00e9 & cr\u00e8me");
        QTest::newRow("encrypted") << QByteArray(
            "<en-note><div>PIN: <en-crypt cipher=\"AES\">c2VjcmV0</en-crypt></div></en-note>")
                                   << QStringLiteral("PIN: [Encrypted text]");
    }

    void enmlBecomesText()
    {
        QFETCH(QByteArray, enml);
        QFETCH(QString, text);
        QCOMPARE(enmlToText(enml), text);
    }

    // Evernote's export: each .enex file a notebook (a stack by its name, or
    // the first tag when the file is named for the app), the title the first
    // line, the first picture or sound on the note and the rest on replies,
    // each checked against the hash its note names it by.
    void evernoteExport()
    {
        const QByteArray mp3 = QByteArray("ID3\x03\0\0\0\0\0\0", 10) + QByteArray(300, 'm');
        const QByteArray damaged = "not the bytes the note names";
        const auto md5
            = [](const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(); };
        // Base64 in lines of 76, as Evernote writes it.
        const auto base64 = [](const QByteArray &bytes) {
            const QByteArray all = bytes.toBase64();
            QByteArray lines;
            for (qsizetype i = 0; i < all.size(); i += 76)
                lines += all.mid(i, 76) + "\n";
            return lines;
        };
        const auto resource = [&](const QByteArray &bytes, const char *mime) {
            return "<resource><data encoding=\"base64\">\n" + base64(bytes) + "</data><mime>" + QByteArray(mime)
                + "</mime><width>4</width><resource-attributes><file-name>f</file-name></resource-attributes>"
                  "</resource>";
        };
        const QByteArray head
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE en-export SYSTEM "
              "\"http://xml.evernote.com/pub/evernote-export4.dtd\">\n"
              "<en-export export-date=\"20240401T100000Z\" application=\"Evernote\" version=\"10\">\n";
        const QByteArray trips = head
            + "<note><title>Lisbon</title><created>20240314T093000Z</created><updated>20240315T093000Z</updated>"
              "<tag>travel</tag><content><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<!DOCTYPE en-note SYSTEM \"http://xml.evernote.com/pub/enml2.dtd\"><en-note><div>Trams at eight</div>"
              "<en-media type=\"image/jpeg\" hash=\""
            + md5(kRed) + "\"/><en-media type=\"audio/mpeg\" hash=\"" + md5(mp3) + "\"/></en-note>]]></content>"
            + resource(kRed, "image/jpeg") + resource(mp3, "audio/mpeg")
            + "</note>\n<note><title>Safe</title><created>20240316T093000Z</created><content><![CDATA[<en-note>"
              "<div>PIN: <en-crypt>c2VjcmV0</en-crypt></div><en-media type=\"image/png\" hash=\""
            + md5(kBlue) + "\"/></en-note>]]></content>" + resource(damaged, "image/png")
            + "</note>\n<note><title>Menu</title><created>20240317T093000Z</created><content><![CDATA[<en-note>"
              "<div>Menu</div><div>Soup</div></en-note>]]></content>"
            + resource(QByteArray("%PDF-1.4"), "application/pdf") + "</note>\n</en-export>\n";
        const QString folder = at(QStringLiteral("evernote"));
        writeFile(folder + QStringLiteral("/Trips.enex"), trips);
        writeFile(folder + QStringLiteral("/Evernote.enex"),
            head
                + "<note><title>Bread</title><created>20240318T093000Z</created><tag>recipes</tag><tag>baking</tag>"
                  "<content><![CDATA[<en-note><div>Flour, water</div></en-note>]]></content></note></en-export>");
        // A README beside them, as a folder of exports has: the notes still come from the .enex files.
        writeFile(folder + QStringLiteral("/README.md"), "Exported from Evernote");
        // A file picked is read alone; the folder picked, every export file in it.
        QCOMPARE(await(ForeignImporter::inspect(folder + QStringLiteral("/Trips.enex"))).description(),
            QStringLiteral("Evernote export: 3 notes, 1 photo, 1 voice note"));
        const QString picked = folder;
        QCOMPARE(await(ForeignImporter::inspect(picked)).description(),
            QStringLiteral("Evernote export: 4 notes, 1 photo, 1 voice note"));
        const ForeignImportResult imported = importFrom(picked);
        QCOMPARE(imported.notes, 4);
        QCOMPARE(imported.summary(),
            QStringLiteral("Imported 4 notes into 2 new stacks; skipped 3 items Quillery does not keep: "
                           "1 damaged attachment, 1 encrypted section, 1 file."));
        const QString lisbon = QStringLiteral("Lisbon\nTrams at eight");
        const QList<StoredNote> expected{
            {lisbon, 1710408600, QStringLiteral("Trips"), {}, QStringLiteral("image"), kRed, {}},
            {QString(), 1710408600, {}, lisbon, QStringLiteral("audio"), mp3, {}},
            {QStringLiteral("Safe\nPIN: [Encrypted text]"), 1710581400, QStringLiteral("Trips"), {}, {}, {}, {}},
            // A title the text begins with is not written twice.
            {QStringLiteral("Menu\nSoup"), 1710667800, QStringLiteral("Trips"), {}, {}, {}, {}},
            {QStringLiteral("Bread\nFlour, water"), 1710754200, QStringLiteral("recipes"), {}, {}, {}, {}},
        };
        QCOMPARE(stored(), expected);
        QCOMPARE(importFrom(picked).notes, 0);
    }

    // An export of tens of megabytes, pictures among them, is read a note at
    // a time: memory stays far below the file's size.
    void aLargeEvernoteExportIsReadAsAStream()
    {
        const QString path = at(QStringLiteral("large/Archive.enex"));
        QDir().mkpath(at(QStringLiteral("large")));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<en-export application=\"Evernote\">\n");
        const QByteArray picture = QByteArray(48 * 1024, 'p');
        const QByteArray pictureHash = QCryptographicHash::hash(picture, QCryptographicHash::Md5).toHex();
        const QByteArray encoded = picture.toBase64();
        const QByteArray padding = "<div>" + QByteArray("a line of a long note that goes on ").repeated(20) + "</div>";
        for (int i = 0; i < 3000; ++i) {
            QByteArray note = "<note><title>note " + QByteArray::number(i) + "</title><created>20240101T"
                + QByteArray::number(100000 + i % 1000) + "Z</created><content><![CDATA[<en-note>"
                + padding.repeated(4);
            if (i % 10 == 0)
                note += "<en-media type=\"image/jpeg\" hash=\"" + pictureHash + "\"/>";
            note += "</en-note>]]></content>";
            if (i % 10 == 0)
                note += "<resource><data encoding=\"base64\">" + encoded + "</data><mime>image/jpeg</mime></resource>";
            out.write(note + "</note>\n");
        }
        out.write("</en-export>\n");
        out.close();
        QVERIFY(out.size() > 20 * 1000 * 1000);
        const MemoryPeak peak;
        const ForeignExport read = await(ForeignImporter::inspect(path));
        if (peak.measurable())
            QVERIFY2(
                peak.growthKb() < 40 * 1024, qPrintable(QStringLiteral("%1 KB above the start").arg(peak.growthKb())));
        QCOMPARE(qsizetype(read.notes.size()), 3000);
        QCOMPARE(read.photos(), 300);
        QVERIFY(read.notes.front().text.startsWith(QStringLiteral("note 0\na line of a long note")));
    }

    // A broken or hostile export file is refused with its reason, and
    // entities defined inside it are not expanded without end.
    void refusedEvernoteExports_data()
    {
        QTest::addColumn<QByteArray>("enex");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><en-export><note><title>a</title>");
        QTest::newRow("not an export") << QByteArray("<?xml version=\"1.0\"?><en-export-not/>");
        QTest::newRow("entity bomb") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE en-export [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;"
            "&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
            "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
            "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
            "<en-export><note><title>&f;&f;&f;&f;&f;&f;&f;&f;</title></note></en-export>");
    }

    void refusedEvernoteExports()
    {
        QFETCH(QByteArray, enex);
        writeFile(at(QStringLiteral("bad/Notes.enex")), enex);
        try {
            const ForeignExport read = await(ForeignImporter::inspect(at(QStringLiteral("bad/Notes.enex"))));
            QVERIFY2(read.notes.empty() || read.notes.front().text.size() < 100000, "an entity was expanded");
        } catch (const BackupError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("Notes.enex"))
                    || QString::fromUtf8(error.what()).contains(QStringLiteral("no export")),
                error.what());
        }
        QVERIFY(stored().isEmpty());
    }

    // Joplin's RAW export, and the same as a JEX (a tar of it): notebooks as
    // stacks ("Parent / Child"), the title as the first line, resources by
    // their ":/id" links (the first on the note, the rest on replies), a
    // tag as the stack of a note in no notebook, to-dos as checklist lines.
    void joplinExport_data()
    {
        QTest::addColumn<bool>("jex");
        QTest::newRow("RAW folder") << false;
        QTest::newRow("JEX archive") << true;
    }

    void joplinExport()
    {
        QFETCH(bool, jex);
        const QByteArray mp3 = QByteArray("ID3\x03\0\0\0\0\0\0", 10) + QByteArray(200, 'm');
        const QString raw = at(QStringLiteral("joplin-raw"));
        const QString photo = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1");
        const QString sound = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa2");
        const QString manual = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa3");
        const auto item = [&](const QString &id, const QByteArray &text) {
            writeFile(raw + QLatin1Char('/') + id + QStringLiteral(".md"), text);
        };
        item(QStringLiteral("f1"), "Travel\n\nid: f1\nparent_id: \ncreated_time: 2024-01-01T00:00:00.000Z\ntype_: 2");
        item(QStringLiteral("f2"), "Lisbon\n\nid: f2\nparent_id: f1\ncreated_time: 2024-01-01T00:00:00.000Z\ntype_: 2");
        item(QStringLiteral("n1"),
            "Trams\n\nAt eight\n\n![tram](:/" + photo.toLatin1() + ")\n\n![song](:/" + sound.toLatin1()
                + ")\n\n[manual.pdf](:/" + manual.toLatin1()
                + ")\n\nid: n1\nparent_id: f2\ncreated_time: 2024-03-14T09:30:00.000Z\n"
                  "user_created_time: 2024-03-14T09:30:00.000Z\nis_todo: 0\ntodo_completed: 0\ntype_: 1");
        item(QStringLiteral("n2"),
            "Buy stamps\n\nid: n2\nparent_id: \ncreated_time: 2024-03-10T08:00:00.000Z\n"
            "is_todo: 1\ntodo_completed: 1710100000000\ntype_: 1");
        item(QStringLiteral("n3"),
            "\n\nid: n3\nparent_id: f1\nencryption_cipher_text: JED01\n"
            "encryption_applied: 1\ntype_: 1");
        item(QStringLiteral("t1"), "errands\n\nid: t1\ntype_: 5");
        item(QStringLiteral("nt1"), "id: nt1\nnote_id: n2\ntag_id: t1\ntype_: 6");
        item(photo, "tram.jpg\n\nid: " + photo.toLatin1() + "\nmime: image/jpeg\nfile_extension: jpg\ntype_: 4");
        item(sound, "song.mp3\n\nid: " + sound.toLatin1() + "\nmime: audio/mpeg\nfile_extension: mp3\ntype_: 4");
        item(manual,
            "manual.pdf\n\nid: " + manual.toLatin1() + "\nmime: application/pdf\nfile_extension: pdf\ntype_: 4");
        writeFile(raw + QStringLiteral("/resources/") + photo + QStringLiteral(".jpg"), kRed);
        writeFile(raw + QStringLiteral("/resources/") + sound + QStringLiteral(".mp3"), mp3);
        writeFile(raw + QStringLiteral("/resources/") + manual + QStringLiteral(".pdf"), "%PDF-1.4");
        QString picked = raw + QStringLiteral("/n1.md");
        if (jex) {
            // Written by tar itself, its names starting "./" as Joplin's own do.
            picked = at(QStringLiteral("notes.jex"));
            QProcess tar;
            tar.start(
                QStringLiteral("tar"), {QStringLiteral("-cf"), picked, QStringLiteral("-C"), raw, QStringLiteral(".")});
            QVERIFY(tar.waitForFinished());
            QCOMPARE(tar.exitCode(), 0);
            QDir(raw).removeRecursively();
        }
        QCOMPARE(await(ForeignImporter::inspect(picked)).description(),
            QStringLiteral("Joplin export: 3 notes, 1 photo, 1 voice note"));
        const ForeignImportResult imported = importFrom(picked);
        QCOMPARE(imported.summary(),
            QStringLiteral("Imported 2 notes into 2 new stacks; skipped 2 items Quillery does not keep: "
                           "1 encrypted note, 1 file."));
        const QString trams = QStringLiteral("Trams\nAt eight\n\nmanual.pdf");
        const QList<StoredNote> expected{
            {QStringLiteral("- [x] Buy stamps"), 1710057600, QStringLiteral("errands"), {}, {}, {}, {}},
            {trams, 1710408600, QStringLiteral("Travel / Lisbon"), {}, QStringLiteral("image"), kRed, {}},
            {QString(), 1710408600, {}, trams, QStringLiteral("audio"), mp3, {}},
        };
        QCOMPARE(stored(), expected);
        QCOMPARE(importFrom(picked).notes, 0);
    }

#ifdef QUILLERY_TEST_JOPLIN
    // What the Joplin client writes itself, from notes it was given as people
    // give them: an Evernote export it took in (a tag, a checklist, a link, a
    // photo), a nested notebook, a to-do done. Exported once as JEX, RAW and
    // Markdown, each read by Quillery note for note.
    void realJoplinExports_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("JEX") << QStringLiteral("jex");
        QTest::newRow("RAW") << QStringLiteral("raw");
        QTest::newRow("Markdown") << QStringLiteral("md");
        QTest::newRow("Markdown with front matter") << QStringLiteral("md_frontmatter");
    }

    void realJoplinExports()
    {
        QFETCH(QString, format);
        if (m_joplinExports.isEmpty())
            makeJoplinExports();
        QVERIFY(!m_joplinExports.isEmpty());
        const QString picked = m_joplinExports
            + (format == QLatin1String("jex") ? QStringLiteral("/notes.jex") : QLatin1Char('/') + format);
        const ForeignImportResult imported = importFrom(picked);
        QCOMPARE(imported.summary(), QStringLiteral("Imported 5 notes into 2 new stacks."));
        const QString travel = QStringLiteral("Travel");
        const QString lisbon = QStringLiteral("Travel / Lisbon");
        QList<StoredNote> expected{
            {QStringLiteral(
                 "Shopping\nBuy **milk**\n\n- [X] eggs\n- [ ] bread\n\n[the shop](https://example.org/shop)"),
                1709285400, travel, {}, {}, {}, {}},
            {QStringLiteral("Trip\nLisbon in May"), 1709661600, travel, {}, {}, {}, {}},
            {QStringLiteral("Photo\nA red square"), 1709712000, travel, {}, QStringLiteral("image"), kRed, {}},
            {QStringLiteral("Tram 28\nRide it early."), 1710000000, lisbon, {}, {}, {}, {}},
            {QStringLiteral("- [x] Call mum"), 1710100000, lisbon, {}, {}, {}, {}},
        };
        QList<StoredNote> notes = stored();
        if (format == QLatin1String("md")) {
            // Plain Markdown keeps neither times nor a to-do's state: the
            // files' own times stand in, and the to-do is its title.
            expected[4].content = QStringLiteral("Call mum");
            for (QList<StoredNote> *list : {&expected, &notes}) {
                for (StoredNote &note : *list)
                    note.createdAt = 0;
                std::sort(list->begin(), list->end(),
                    [](const StoredNote &a, const StoredNote &b) { return a.content < b.content; });
            }
        }
        QCOMPARE(notes, expected);
        QCOMPARE(importFrom(picked).notes, 0);
    }

    // Quillery's Markdown export, taken in by the Joplin client: a note for
    // each file (a thread with its replies), its text, time and photo.
    void theMarkdownExportImportsIntoJoplin()
    {
        AppDatabase &db = m_app->store();
        const QString photo = at(QStringLiteral("peer-photo.jpg"));
        writeFile(photo, kBlue);
        AppDatabase::NoteFields garden;
        garden.stackId = await(db.createStack(QStringLiteral("Garden")));
        garden.attachmentType = QStringLiteral("image");
        garden.attachmentPath = photo;
        const qint64 fence = await(db.addNote(QStringLiteral("Paint the fence\n\nGreen, not **white**."), garden));
        AppDatabase::NoteFields reply;
        reply.replyToId = fence;
        const qint64 paint = await(db.addNote(QStringLiteral("Bought the paint"), reply));
        const qint64 plumber = await(db.addNote(QStringLiteral("- [ ] call the plumber\n- [x] post the letter")));
        await(db.write<int>(~0u, [&](sqlite::Connection &connection) {
            for (const auto &[id, time] : {std::pair{fence, 1710400000}, {paint, 1710403600}, {plumber, 1710500000}})
                connection.exec(QStringLiteral("UPDATE notes SET created_at = %1 WHERE id = %2;")
                                    .arg(time)
                                    .arg(id)
                                    .toUtf8()
                                    .constData());
            return 0;
        }));

        const QString folder = at(QStringLiteral("for-joplin"));
        MarkdownExporter exporter(&db);
        QCOMPARE(await(exporter.run(folder)).notes, 3);
        JoplinClient joplin(at(QStringLiteral("joplin-reader")));
        const QString raw = at(QStringLiteral("joplin-reader-raw"));
        QVERIFY2(joplin.run(
                     {QStringLiteral("import"), QStringLiteral("--format"), QStringLiteral("md_frontmatter"), folder}),
            qPrintable(joplin.output()));
        QVERIFY2(joplin.run({QStringLiteral("export"), QStringLiteral("--format"), QStringLiteral("raw"), raw}),
            qPrintable(joplin.output()));
        QHash<QString, QString> notebooks;
        for (const JoplinItem &notebook : joplinItems(raw, 2))
            notebooks.insert(notebook.values.value(QStringLiteral("id")), notebook.title);
        const QList<JoplinItem> resources = joplinItems(raw, 4);
        QCOMPARE(resources.size(), 1);
        const QString photoId = resources.first().values.value(QStringLiteral("id"));
        QFile copied(raw + QStringLiteral("/resources/") + photoId + QLatin1Char('.')
            + resources.first().values.value(QStringLiteral("file_extension")));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), kBlue);

        // One note a file; the thread's reply is in its note's text.
        QMap<QString, JoplinItem> byTime;
        for (const JoplinItem &note : joplinItems(raw, 1))
            byTime.insert(note.values.value(QStringLiteral("user_created_time")), note);
        QCOMPARE(byTime.keys(),
            (QStringList{QStringLiteral("2024-03-14T07:06:40.000Z"), QStringLiteral("2024-03-15T10:53:20.000Z")}));
        const JoplinItem thread = byTime.first();
        QCOMPARE(notebooks.value(thread.values.value(QStringLiteral("parent_id"))), QStringLiteral("Garden"));
        QVERIFY2(thread.body.startsWith(
                     QStringLiteral("Paint the fence\n\nGreen, not **white**.\n\n![](:/") + photoId + QLatin1Char(')')),
            qPrintable(thread.body));
        QVERIFY2(thread.body.endsWith(QStringLiteral("\n\nBought the paint")), qPrintable(thread.body));
        QCOMPARE(byTime.last().body, QStringLiteral("- [ ] call the plumber\n- [x] post the letter"));
    }
#endif

    // Telegram's formatting comes in as the Markdown the bubbles draw, its
    // spaces outside the marks; what Markdown has no form for stays plain.
    void telegramFormattingBecomesMarkdown_data()
    {
        QTest::addColumn<QByteArray>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("italic, its space outside")
            << QByteArray(R"json(["a ", {"type": "italic", "text": "slow "}, "walk"])json") << "a _slow_ walk";
        QTest::newRow("struck and code") << QByteArray(
            R"json([{"type": "strikethrough", "text": "old"}, " ", {"type": "code", "text": "x = 1"}])json")
                                         << "~~old~~ `x = 1`";
        QTest::newRow("code holding a backtick")
            << QByteArray(R"json([{"type": "code", "text": "a`b"}])json") << "``a`b``";
        QTest::newRow("a block of code on its own lines")
            << QByteArray(R"json(["run:", {"type": "pre", "text": "make all", "language": ""}, "then"])json")
            << "run:\n```\nmake all\n```\nthen";
        QTest::newRow("a link whose address holds parentheses") << QByteArray(
            R"json([{"type": "text_link", "text": "the [wiki]", "href": "https:\/\/example.org\/a_(b)"}])json")
                                                                << "[the [wiki\\]](<https://example.org/a_(b)>)";
        QTest::newRow("a spoiler stays plain")
            << QByteArray(R"json([{"type": "spoiler", "text": "the end"}])json") << "the end";
    }

    void telegramFormattingBecomesMarkdown()
    {
        QFETCH(QByteArray, parts);
        QFETCH(QString, text);
        const QString folder
            = at(QStringLiteral("telegram-formatting-") + QString::fromLatin1(QTest::currentDataTag()));
        writeFile(folder + QStringLiteral("/result.json"),
            "{\"name\": \"Saved Messages\", \"type\": \"saved_messages\", \"id\": 1, \"messages\": [{\"id\": 1, "
            "\"type\": \"message\", \"date_unixtime\": \"1704103200\", \"text\": "
                + parts + "}]}");
        QCOMPARE(importFrom(folder + QStringLiteral("/result.json")).notes, 1);
        QCOMPARE(stored().first().content, text);
    }

    // Simplenote's export: source/notes.json in its ZIP, the title as the
    // first line, the first tag as the stack, the trash left out.
    void simplenoteExport()
    {
        const QString path = at(QStringLiteral("notes.zip"));
        writeZip(path,
            {{QStringLiteral("source/notes.json"), R"({"activeNotes": [
  {"id": "b2", "content": "Lisbon\r\nTrams at eight", "creationDate": "2024-04-02T07:00:00.000Z",
   "lastModified": "2024-04-03T07:00:00.000Z", "tags": ["travel", "spring"], "markdown": false},
  {"id": "a1", "content": "Call the plumber", "creationDate": "2024-04-01T09:30:00.000Z",
   "lastModified": "2024-04-01T09:30:00.000Z"},
  {"id": "c3", "content": "  ", "creationDate": "2024-04-04T09:30:00.000Z"}],
 "trashedNotes": [{"id": "t1", "content": "old", "creationDate": "2020-01-01T00:00:00.000Z"}]})"},
                {QStringLiteral("Lisbon.txt"), "Lisbon\r\nTrams at eight"},
                {QStringLiteral("Call the plumber.txt"), "Call the plumber"}});
        QCOMPARE(await(ForeignImporter::inspect(path)).description(), QStringLiteral("Simplenote export: 4 notes"));
        const ForeignImportResult imported = importFrom(path);
        QCOMPARE(imported.notes, 2);
        QCOMPARE(imported.summary(),
            QStringLiteral("Imported 2 notes into 1 new stack; skipped 2 items Quillery does not keep: 1 empty note, "
                           "1 note in the trash."));
        const QList<StoredNote> expected{
            {QStringLiteral("Call the plumber"), 1711963800, {}, {}, {}, {}, {}},
            {QStringLiteral("Lisbon\nTrams at eight"), 1712041200, QStringLiteral("travel"), {}, {}, {}, {}},
        };
        QCOMPARE(stored(), expected);
        QCOMPARE(importFrom(path).notes, 0);
    }

    // A decrypted Standard Notes backup: notes with their titles, a tag as
    // the stack, archived notes in "Archived", the trash left out; an
    // encrypted one is refused, saying how to get a readable one.
    void standardNotesBackup()
    {
        const QString folder = at(QStringLiteral("standard"));
        writeFile(folder + QStringLiteral("/Standard Notes Backup and Import File.txt"), R"({"version": "004",
 "items": [
  {"uuid": "n1", "content_type": "Note", "created_at": "2024-02-01T10:00:00.000Z",
   "content": {"title": "Reading list", "text": "Dune\nEmma", "references": []}},
  {"uuid": "n2", "content_type": "Note", "created_at": "2024-02-02T10:00:00.000Z",
   "content": {"title": "", "text": "Loose thought", "references": [], "archived": true}},
  {"uuid": "n3", "content_type": "Note", "created_at": "2024-02-03T10:00:00.000Z",
   "content": {"title": "Gone", "text": "", "references": [], "trashed": true}},
  {"uuid": "t1", "content_type": "Tag", "created_at": "2024-01-01T00:00:00.000Z",
   "content": {"title": "books", "references": [{"uuid": "n1", "content_type": "Note"}]}},
  {"uuid": "p1", "content_type": "SN|UserPreferences", "content": {}}]})");
        const QString file = folder + QStringLiteral("/Standard Notes Backup and Import File.txt");
        QCOMPARE(await(ForeignImporter::inspect(file)).description(), QStringLiteral("Standard Notes backup: 3 notes"));
        const ForeignImportResult imported = importFrom(file);
        QCOMPARE(imported.notes, 2);
        QCOMPARE(imported.skipped, 1);
        const QList<StoredNote> expected{
            {QStringLiteral("Reading list\nDune\nEmma"), 1706781600, QStringLiteral("books"), {}, {}, {}, {}},
            {QStringLiteral("Loose thought"), 1706868000, QStringLiteral("Archived"), {}, {}, {}, {}},
        };
        QCOMPARE(stored(), expected);

        writeFile(at(QStringLiteral("sealed/backup.txt")), R"({"version": "004",
 "keyParams": {"identifier": "me@example.com", "pw_nonce": "abc", "version": "004"},
 "items": [{"uuid": "n1", "content_type": "Note", "content": "004:bm9uY2U=:c2VhbGVk:YXV0aA==",
   "enc_item_key": "004:a2V5"}]})");
        try {
            await(ForeignImporter::inspect(at(QStringLiteral("sealed/backup.txt"))));
            QFAIL("an encrypted backup was read");
        } catch (const BackupError &error) {
            QVERIFY2(
                QString::fromUtf8(error.what()).startsWith(QStringLiteral("This Standard Notes backup is encrypted")),
                error.what());
        }
    }

    void googleKeepTakeout()
    {
        const QString keep = at(QStringLiteral("Takeout/Notizen"));
        writeFile(keep + QStringLiteral("/Shopping.json"), R"({"color": "DEFAULT", "isTrashed": false,
          "isPinned": false, "isArchived": false, "title": "Shopping",
          "listContent": [{"text": "Milk", "isChecked": true}, {"text": "Bread", "isChecked": false}],
          "labels": [{"name": "Errands"}, {"name": "Home"}],
          "userEditedTimestampUsec": 1710000000000000, "createdTimestampUsec": 1709990000000000})");
        writeFile(keep + QStringLiteral("/Trip.json"), R"({"isTrashed": false, "title": "",
          "textContent": "Lisbon in May", "createdTimestampUsec": 1709000000123456,
          "annotations": [{"description": "", "source": "WEBLINK", "title": "Guide",
            "url": "https:\/\/example.com/lisbon"}],
          "attachments": [{"filePath": "1a2b.jpeg", "mimetype": "image/jpeg"},
                          {"filePath": "3c4d.png", "mimetype": "image/png"}]})");
        writeFile(keep + QStringLiteral("/1a2b.jpg"), kRed);
        writeFile(keep + QStringLiteral("/3c4d.png"), kBlue);
        writeFile(keep + QStringLiteral("/Old.json"),
            R"({"isTrashed": true, "textContent": "gone", "createdTimestampUsec": 1700000000000000})");
        // Archived, as archived memos are: in "Archived", whatever its labels.
        writeFile(keep + QStringLiteral("/Boxes.json"), R"({"isTrashed": false, "isArchived": true,
          "textContent": "Boxes in the loft", "labels": [{"name": "Home"}],
          "createdTimestampUsec": 1705000000000000})");
        writeFile(keep + QStringLiteral("/Labels.txt"), "Errands\nHome\n");
        // The user picks any note of the folder.
        QCOMPARE(await(ForeignImporter::inspect(keep + QStringLiteral("/Trip.json"))).description(),
            QStringLiteral("Google Keep export: 4 notes, 2 photos"));
        const ForeignImportResult imported = importFrom(keep + QStringLiteral("/Trip.json"));
        // The confirmation's notes: 3 written, 1 skipped; the second photo's reply is not one of them.
        QCOMPARE(imported.notes, 3);
        QCOMPARE(imported.skipped, 1);
        const QString trip = QStringLiteral("Lisbon in May\nhttps://example.com/lisbon");
        const QList<StoredNote> expected{
            {QStringLiteral("Boxes in the loft"), 1705000000, QStringLiteral("Archived"), {}, {}, {}, {}},
            {trip, 1709000000, {}, {}, QStringLiteral("image"), kRed, {}},
            {QString(), 1709000000, {}, trip, QStringLiteral("image"), kBlue, {}},
            {QStringLiteral("Shopping\n- [x] Milk\n- [ ] Bread"), 1709990000, QStringLiteral("Errands"), {}, {}, {},
                {}},
        };
        QCOMPARE(stored(), expected);
    }

    void aMarkdownFolder()
    {
        const QString folder = at(QStringLiteral("vault"));
        writeFile(folder + QStringLiteral("/Ideas.md"),
            "---\ncreated: 2024-05-01T12:00:00Z\ntags: [thinking, later]\n---\n\n# Ideas\nA shed.\n");
        writeFile(folder + QStringLiteral("/Garden/Beds.md"),
            "---\ncreated: \"2024-05-02 08:30:00\"\n---\nRaised beds\n\n![the plan](img/plan%20v2.jpg)\n");
        writeFile(folder + QStringLiteral("/Garden/img/plan v2.jpg"), kGreen);
        // An editor's own files and its trash are not notes.
        writeFile(folder + QStringLiteral("/.obsidian/workspace.md"), "layout");
        writeFile(folder + QStringLiteral("/.trash/Deleted.md"), "deleted");
        writeFile(folder + QStringLiteral("/Journal/Day.md"), "---\ndate: 2024-05-03\ntitle: A wet day\n---\nRain");
        // A daily note: its day at noon, no title from a name that is only a date.
        writeFile(folder + QStringLiteral("/Daily/2024-03-14.md"), "Pancakes");
        // A time zone in the name.
        writeFile(folder + QStringLiteral("/Daily/2024-03-15 09-00 +0200.md"), "Early train");
        // Embeds by name, found in another folder; the first on the note, the rest on replies.
        writeFile(
            folder + QStringLiteral("/Trips.md"), "Lisbon\n![[tram.jpg]]\nand\n![[Attachments/bridge.png|300]]\n");
        writeFile(folder + QStringLiteral("/Attachments/tram.jpg"), kRed);
        writeFile(folder + QStringLiteral("/Attachments/bridge.png"), kBlue);
        // An older editor's Latin-1 file refuses nothing.
        writeFile(folder + QStringLiteral("/Caf\u00e9.md"),
            QByteArray("Cr\xe8me br\xfbl\xe9"
                       "e"));
        const ForeignImportResult imported = importFrom(folder + QStringLiteral("/Ideas.md"));
        QCOMPARE(imported.notes, 7);
        const qint64 beds
            = QDateTime::fromString(QStringLiteral("2024-05-02 08:30:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                  .toSecsSinceEpoch();
        const QList<StoredNote> notes = stored();
        const QList<StoredNote> dated{
            {QStringLiteral("Pancakes"), QDateTime(QDate(2024, 3, 14), QTime(12, 0)).toSecsSinceEpoch(),
                QStringLiteral("Daily"), {}, {}, {}, {}},
            {QStringLiteral("Early train"), 1710486000, QStringLiteral("Daily"), {}, {}, {}, {}},
            // A heading that is the title already is not written twice.
            {QStringLiteral("# Ideas\nA shed."), 1714564800, QStringLiteral("thinking"), {}, {}, {}, {}},
            {QStringLiteral("Beds\nRaised beds"), beds, QStringLiteral("Garden"), {}, QStringLiteral("image"), kGreen,
                {}},
            {QStringLiteral("A wet day\nRain"), QDateTime(QDate(2024, 5, 3), QTime(0, 0)).toSecsSinceEpoch(),
                QStringLiteral("Journal"), {}, {}, {}, {}},
        };
        for (const StoredNote &note : dated)
            QVERIFY2(notes.contains(note), qPrintable(note.content));
        const auto trips = std::find_if(notes.begin(), notes.end(),
            [](const StoredNote &n) { return n.content.startsWith(QStringLiteral("Trips")); });
        QVERIFY(trips != notes.end());
        QCOMPARE(trips->content, QStringLiteral("Trips\nLisbon\nand"));
        QCOMPARE(trips->attachment, kRed);
        QVERIFY(std::any_of(notes.begin(), notes.end(), [&](const StoredNote &n) {
            return n.replyTo == trips->content && n.attachment == kBlue && n.content.isEmpty();
        }));
        QVERIFY(std::any_of(notes.begin(), notes.end(),
            [](const StoredNote &n) { return n.content == QStringLiteral("Caf\u00e9\nCr\u00e8me br\u00fbl\u00e9e"); }));
    }

    // A label or folder longer than a stack name may be does not stop the
    // import: it is cut at a character boundary, marked with "…", and the
    // summary says so. Two names alike in their first 79 characters share a stack.
    void aLongStackNameIsShortenedNotRefused()
    {
        const QString folder = at(QStringLiteral("long"));
        const QString longName = QString(78, QLatin1Char('n')) + QStringLiteral("é😀 and more words to pass eighty");
        const QString twin = QString(78, QLatin1Char('n')) + QStringLiteral("é😀 and something else entirely");
        writeFile(folder + QStringLiteral("/First.md"), "first");
        writeFile(folder + QLatin1Char('/') + longName + QStringLiteral("/Inside.md"), "inside");
        writeFile(folder + QLatin1Char('/') + twin + QStringLiteral("/Twin.md"), "twin");
        const ForeignImportResult imported = importFrom(folder + QStringLiteral("/First.md"));
        QCOMPARE(imported.notes, 3);
        QCOMPARE(imported.stacks, 1);
        QCOMPARE(imported.shortenedStackNames, 1);
        QVERIFY(imported.summary().endsWith(QStringLiteral(" 1 stack name was shortened to 80 characters.")));
        const QList<NoteStack> stacks = await(m_app->store().getAllStacks());
        QCOMPARE(stacks.size(), 1);
        // 78 letters and "é" fit; the emoji would pass 79 code units with "…".
        QCOMPARE(stacks.first().name, QString(78, QLatin1Char('n')) + QStringLiteral("é…"));
        QVERIFY(stacks.first().name.size() <= PartialStack::maxNameLength);
    }

    // The Markdown export opens as plain files and reads back into the same notes.
    void theMarkdownExportReadsBackWhole()
    {
        AppDatabase &db = m_app->store();
        const qint64 home = await(db.createStack(QStringLiteral("Home / Garden")));
        const QString photo = at(QStringLiteral("photo.jpg"));
        writeFile(photo, kBlue);
        AppDatabase::NoteFields fields;
        fields.stackId = home;
        fields.attachmentType = QStringLiteral("image");
        fields.attachmentPath = photo;
        const qint64 root = await(db.addNote(QStringLiteral("Fence\n\n---\nwith a rule * * * inside"), fields));
        AppDatabase::NoteFields reply;
        reply.replyToId = root;
        await(db.addNote(QStringLiteral("White"), reply));
        await(db.addNote(QStringLiteral("In the timeline 😀 \"quoted\"")));
        const QList<StoredNote> before = stored();

        const QString folder = at(QStringLiteral("export"));
        MarkdownExporter exporter(&db);
        const MarkdownExportResult exported = await(exporter.run(folder));
        QCOMPARE(exported.notes, 3);
        QCOMPARE(exported.files, 1);
        const QStringList stacks = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(stacks, QStringList{QStringLiteral("Home _ Garden")});
        const QStringList top = QDir(folder).entryList({QStringLiteral("*.md")}, QDir::Files);
        QCOMPARE(top.size(), 1);
        QFile timeline(QDir(folder).filePath(top.first()));
        QVERIFY(timeline.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(timeline.readAll()).contains(QStringLiteral("In the timeline 😀 \"quoted\"")));

        m_app = std::make_unique<AppFixture>();
        // Counted as the notes it holds, the reply in its note's file too.
        QCOMPARE(await(ForeignImporter::inspect(QDir(folder).filePath(top.first()))).description(),
            QStringLiteral("Markdown folder: 3 notes, 1 photo"));
        const ForeignImportResult imported = importFrom(QDir(folder).filePath(top.first()));
        QCOMPARE(imported.notes, 3);
        QCOMPARE(stored(), before);
    }

    // Every field of every note comes back from the Markdown export, on the
    // cases that once broke it: file names with parentheses, durations, the
    // reply marker typed into a note, CRLF, names a system reserves.
    void theMarkdownExportReadsBackFieldForField_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"same-second photo and voice note", "voice note length", "reply marker in the text",
                 "CRLF line ends", "reserved stack names", "an 80-character stack", "escaped markers stay escaped",
                 "notes of one second across windows"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void theMarkdownExportReadsBackFieldForField()
    {
        QFETCH(QString, kind);
        AppDatabase &db = m_app->store();
        const QDateTime second = QDateTime::fromSecsSinceEpoch(1767225600);
        const auto add = [&](const QString &text, Value<QString> type = {}, Value<QString> path = {},
                             Value<qint64> duration = {}, Value<qint64> stack = {}, Value<qint64> replyTo = {}) {
            return await(db.insertNote(PartialNote::insert(text, second, type, path, duration, stack, replyTo)));
        };
        const auto file = [&](const QString &name, const QByteArray &bytes) {
            const QString path = at(kind + QStringLiteral("/") + name);
            writeFile(path, bytes);
            return path;
        };
        const QString marker = QStringLiteral("\n\n* * *\n<!-- reply created: 2026-01-01T00:00:00Z -->\n\nafter");
        if (kind == QLatin1String("same-second photo and voice note")) {
            const qint64 root
                = add(QStringLiteral("one"), QStringLiteral("image"), file(QStringLiteral("a.jpg"), kBlue));
            add(QStringLiteral("two"), QStringLiteral("image"), file(QStringLiteral("b.jpg"), kGreen));
            add(QStringLiteral("three"), QStringLiteral("audio"), file(QStringLiteral("c.m4a"), "voice"), 4200);
            add(QStringLiteral("four"), QStringLiteral("audio"), file(QStringLiteral("d.m4a"), "more voice"), 900, {},
                root);
        } else if (kind == QLatin1String("voice note length")) {
            const qint64 root
                = add(QStringLiteral(""), QStringLiteral("audio"), file(QStringLiteral("v.m4a"), "v"), 61234);
            add(QStringLiteral(""), QStringLiteral("audio"), file(QStringLiteral("w.m4a"), "w"), 1, {}, root);
        } else if (kind == QLatin1String("reply marker in the text")) {
            const qint64 root = add(QStringLiteral("before") + marker);
            add(QStringLiteral("a reply") + marker, {}, {}, {}, {}, root);
        } else if (kind == QLatin1String("CRLF line ends")) {
            const qint64 root = add(QStringLiteral("line one\r\nline two\r\n\r\nthree"));
            add(QStringLiteral("reply\r\nsecond line"), {}, {}, {}, {}, root);
        } else if (kind == QLatin1String("reserved stack names")) {
            for (const char *name : {"CON", "aux", "Nul.txt", "com1", "LPT9", "trailing dot.", " spaced "}) {
                const qint64 stack = await(db.createStack(QString::fromLatin1(name).trimmed()));
                add(QStringLiteral("in ") + QString::fromLatin1(name), {}, {}, {}, stack);
            }
        } else if (kind == QLatin1String("an 80-character stack")) {
            const QString name = QString(77, QLatin1Char('s')) + QStringLiteral("😀.");
            QCOMPARE(name.size(), 80);
            add(QStringLiteral("long stack"), {}, {}, {}, await(db.createStack(name)));
        } else if (kind == QLatin1String("notes of one second across windows")) {
            // More notes than the export reads at a time, all of one second.
            for (int i = 0; i < 1100; ++i) {
                const qint64 root = add(QStringLiteral("same second %1").arg(i));
                if (i % 10 == 0)
                    add(QStringLiteral("answer %1").arg(i), {}, {}, {}, {}, root);
            }
        } else {
            add(QStringLiteral("<!-- \\reply kept as typed\n<!-- reply too"));
        }
        const QList<StoredNote> before = stored();

        const QString folder = at(QStringLiteral("export ") + kind);
        MarkdownExporter exporter(&db);
        await(exporter.run(folder));
        // Every name in the export can be made on any system.
        static const QRegularExpression reserved(
            QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"), QRegularExpression::CaseInsensitiveOption);
        QDirIterator every(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (every.hasNext()) {
            const QFileInfo entry(every.next());
            QVERIFY2(!reserved.match(entry.fileName()).hasMatch(), qPrintable(entry.fileName()));
            QVERIFY2(!entry.fileName().endsWith(QLatin1Char('.')) && !entry.fileName().endsWith(QLatin1Char(' ')),
                qPrintable(entry.fileName()));
        }

        m_app = std::make_unique<AppFixture>();
        const ForeignImportResult imported = importFrom(folder);
        QCOMPARE(imported.notes, before.size());
        QCOMPARE(stored(), before);
    }

    // The settings card: the export named with what it holds, confirmed,
    // imported with a summary; and the Markdown export into a new folder.
    void theCardConfirmsImportsAndSummarises()
    {
        auto files = std::make_shared<ChosenFiles>();
        m_app->platform().files = files;
        OtherAppsState card;
        card.setServices(&m_app->services());
        card.setDatabase(&m_app->store());
        files->open = telegramExport();
        QSignalSpy asked(card.dialogs(), &DialogPresenter::requested);
        // The question may come before the call returns, when the export was read that fast.
        auto askedTimes = [&](qsizetype times) { return waitUntil([&] { return asked.size() == times; }); };
        card.importFromOtherApp();
        QVERIFY(askedTimes(1));
        auto *request = asked.first().first().value<DialogRequest *>();
        QCOMPARE(request->args().value(QStringLiteral("message")).toString(),
            QStringLiteral("Telegram export: 15 messages, 2 photos, 1 voice message — Import?"));
        request->finish(true);
        QVERIFY(waitUntil([&] { return !card.isImporting(); }));
        QVERIFY2(m_app->toastTexts().contains(QStringLiteral(
                     "Imported 10 notes; skipped 6 items Quillery does not keep: 1 file, 1 photo not included in "
                     "the export, 1 photo not included in the export (too large), 1 service message, 1 video, "
                     "1 voice message not available in the export.")),
            qPrintable(m_app->toastTexts().join(QStringLiteral(" | "))));
        QCOMPARE(stored().size(), 10);

        // Declined, nothing comes in; a second import says all was there.
        card.importFromOtherApp();
        QVERIFY2(askedTimes(2), qPrintable(m_app->toastTexts().join(QStringLiteral(" | "))));
        asked.last().first().value<DialogRequest *>()->finish(false);
        QVERIFY(waitUntil([&] { return !card.isImporting(); }));
        card.importFromOtherApp();
        QVERIFY(askedTimes(3));
        asked.last().first().value<DialogRequest *>()->finish(true);
        QVERIFY(waitUntil([&] { return !card.isImporting(); }));
        QVERIFY2(m_app->toastTexts().last().startsWith(
                     QStringLiteral("Imported 0 notes; 10 notes were already in Quillery")),
            qPrintable(m_app->toastTexts().last()));
        QCOMPARE(stored().size(), 10);

        files->save = at(QStringLiteral("markdown"));
        card.exportMarkdown();
        QVERIFY(waitUntil([&] { return !card.isExportingMarkdown(); }));
        QCOMPARE(files->suggested,
            QStringLiteral("Quillery Notes ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(
            m_app->toastTexts().last(), QStringLiteral("Exported 10 notes to %1.").arg(at(QStringLiteral("markdown"))));
        // A file a thread: its replies are in their note's file.
        QCOMPARE(QDir(at(QStringLiteral("markdown"))).entryList({QStringLiteral("*.md")}).size(), 7);
    }

    void hostileExports_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("skippedKind");
        QTest::newRow("climbs out") << R"({"type":"saved_messages","messages":[{"id":1,"type":"message",
            "date_unixtime":"1","text":"","photo":"../../secret.jpg"}]})"
                                    << int(SkipKind::MissingFiles);
        QTest::newRow("absolute") << R"({"type":"saved_messages","messages":[{"id":1,"type":"message",
            "date_unixtime":"1","text":"","photo":"/etc/passwd"}]})"
                                  << int(SkipKind::MissingFiles);
        QTest::newRow("picture file climbs out") << R"({"type":"saved_messages","messages":[{"id":1,"type":"message",
            "date_unixtime":"1","text":"","file":"../../secret.jpg","mime_type":"image/jpeg"}]})"
                                                 << int(SkipKind::Files);
        QTest::newRow("missing file") << R"({"type":"saved_messages","messages":[{"id":1,"type":"message",
            "date_unixtime":"1","text":"","file":"voice/none.ogg","media_type":"voice_message"}]})"
                                      << int(SkipKind::MissingFiles);
    }

    // A path in the export that leaves it, or names nothing, is never read.
    void hostileExports()
    {
        QFETCH(QString, json);
        QFETCH(int, skippedKind);
        writeFile(at(QStringLiteral("secret.jpg")), kRed);
        const QString folder = at(QStringLiteral("hostile/inner"));
        writeFile(folder + QStringLiteral("/result.json"), json.toUtf8());
        const ForeignExport source = await(ForeignImporter::inspect(folder + QStringLiteral("/result.json")));
        QVERIFY(source.notes.empty());
        QCOMPARE(source.skipped.value(SkipKind(skippedKind)), 1);
        QCOMPARE(importFrom(folder + QStringLiteral("/result.json")).notes, 0);
        QVERIFY(stored().isEmpty());
    }

    void refusedExports()
    {
        // Too large a JSON, and a file that is no export at all.
        writeFile(at(QStringLiteral("big/result.json")),
            "{\"type\":\"saved_messages\",\"messages\":[" + QByteArray(4096, ' ') + "]}");
        ForeignLimits small;
        small.maxJsonBytes = 1024;
        small.maxStreamedJsonBytes = 1024;
        try {
            await(ForeignImporter::inspect(at(QStringLiteral("big/result.json")), small));
            QFAIL("a JSON past the limit was read");
        } catch (const BackupError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("larger than")), error.what());
        }
        // An entry past the limit in another app's ZIP is named as the export's file.
        writeZip(at(QStringLiteral("big-memos.zip")),
            {{QStringLiteral("manifest.json"), R"({"format": "memos-export", "version": 1})"},
                {QStringLiteral("memos/a1.json"),
                    "{\"createTime\": \"2024-03-01T08:00:00Z\", \"content\": \"" + QByteArray(4096, 'x') + "\"}"}});
        try {
            await(ForeignImporter::inspect(at(QStringLiteral("big-memos.zip")), small));
            QFAIL("an entry past the limit was read");
        } catch (const BackupError &error) {
            QVERIFY2(QString::fromUtf8(error.what())
                         .startsWith(QStringLiteral("The export's file memos/a1.json is too large to import")),
                error.what());
        }
        writeFile(at(QStringLiteral("other/notes.txt")), "hello");
        try {
            await(ForeignImporter::inspect(at(QStringLiteral("other/notes.txt"))));
            QFAIL("a folder of no export was read");
        } catch (const BackupError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).startsWith(QStringLiteral("This is no export")), error.what());
        }
        // Quillery's own backup is sent where it belongs.
        writeZip(at(QStringLiteral("mine.quillery")),
            {{QStringLiteral("manifest.json"), "{}"}, {QStringLiteral("notes.json"), "[]"},
                {QStringLiteral("stacks.json"), "[]"}});
        try {
            await(ForeignImporter::inspect(at(QStringLiteral("mine.quillery"))));
            QFAIL("a backup was read as another app's export");
        } catch (const BackupError &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                QStringLiteral("This is a Quillery backup: bring it back with Import Data."));
        }
        QVERIFY(stored().isEmpty());
    }

    void resolvingStaysInside_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("beside") << "a/result.json"
                                << "photos/1.jpg"
                                << "a/photos/1.jpg";
        QTest::newRow("up inside") << "a/b/x.md"
                                   << "../img/1.jpg"
                                   << "a/img/1.jpg";
        QTest::newRow("out") << "a/x.md"
                             << "../../1.jpg"
                             << "";
        QTest::newRow("absolute") << "x.md"
                                  << "/etc/passwd"
                                  << "";
        QTest::newRow("windows") << "x.md"
                                 << "C:\\x.jpg"
                                 << "";
        QTest::newRow("url") << "x.md"
                             << "https://example.com/x.jpg"
                             << "";
        QTest::newRow("encoded climb") << "x.md"
                                       << "%2e%2e/x.jpg"
                                       << "";
        QTest::newRow("spaces") << "x.md"
                                << "plan%20v2.jpg"
                                << "plan v2.jpg";
    }

    void resolvingStaysInside()
    {
        QFETCH(QString, from);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(SourceTree::resolve(from, written).value_or(QString()), expected);
    }
};

QTEST_MAIN(TestForeignImport)
#include "tst_foreign_import.moc"
