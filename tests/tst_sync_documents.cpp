// SPDX-License-Identifier: GPL-3.0-or-later
// Stacks and notes as sync documents: every field written and read back the
// same, and a document from a server that does not fit refused whole.
#include "data/local/json_format_error.h"
#include "features/sync/revisions.h"
#include "features/sync/sync_documents.h"

#include <QTest>

using namespace quillery;
using namespace quillery::sync_documents;
using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(Json)

namespace {

const std::string kStack = "6f0e3a52-4c1b-4d8e-9a47-2b1c0d3e4f51";
const std::string kParent = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

Json note(Json changes = Json::object())
{
    Json document = {{"_id", "6f0e3a52-4c1b-4d8e-9a47-2b1c0d3e4f50"}, {"_rev", "2-ab"}, {"type", "note"},
        {"content", "Straße 😀"}, {"created_at", 1767225600}, {"stack", kStack}, {"reply_to", nullptr},
        {"attachment", {{"type", "audio"}, {"name", "voice.m4a"}, {"duration_ms", 4200}}},
        {"_attachments", {{"voice.m4a", {{"content_type", "audio/mp4"}, {"stub", true}}}}}};
    for (const auto &[key, value] : changes.items())
        document[key] = value;
    return document;
}

} // namespace

class TestSyncDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodiesTravelWhole()
    {
        const std::vector<Body> bodies = {
            StackBody{QStringLiteral("Ideas — „neu“"), 1700000000},
            StackBody{QStringLiteral("x").repeated(80), -62135596800},
            NoteBody{QStringLiteral("Straße 😀\nline two"), 1767225600, kStack, std::nullopt, std::nullopt},
            NoteBody{QString(), 0, std::nullopt, kParent, AttachmentRef{QStringLiteral("image"), "photo.jpg", {}}},
            NoteBody{QStringLiteral("voice"), 253402300799, std::nullopt, std::nullopt,
                AttachmentRef{QStringLiteral("audio"), "a b/c.m4a", 4200}},
        };
        for (const Body &body : bodies) {
            Json document = bodyOf(body);
            if (const auto *written = std::get_if<NoteBody>(&body); written && written->attachment)
                document["_attachments"][written->attachment->name] = {{"stub", true}};
            QVERIFY2(parse(document) == body, document.dump().c_str());
        }
        // The same body hashes alike wherever it is written.
        QCOMPARE(revisions::next(std::nullopt, bodyOf(bodies[2]), false),
            revisions::next(std::nullopt,
                bodyOf(NoteBody{QStringLiteral("Straße 😀\nline two"), 1767225600, kStack, std::nullopt, std::nullopt}),
                false));
        QVERIFY(parse(note())
            == Body(NoteBody{QStringLiteral("Straße 😀"), 1767225600, kStack, std::nullopt,
                AttachmentRef{QStringLiteral("audio"), "voice.m4a", 4200}}));
    }

    void aDocumentThatDoesNotFitIsRefused_data()
    {
        QTest::addColumn<Json>("document");
        QTest::newRow("not an object") << Json::array({1, 2});
        QTest::newRow("no type") << Json{{"content", "x"}, {"created_at", 1}};
        QTest::newRow("another type") << note({{"type", "design"}});
        QTest::newRow("content not text") << note({{"content", 42}});
        QTest::newRow("no content") << Json{{"type", "note"}, {"created_at", 1}};
        QTest::newRow("time as text") << note({{"created_at", "2026-01-01"}});
        QTest::newRow("time with a fraction") << note({{"created_at", 1.5}});
        QTest::newRow("time past 9999") << note({{"created_at", 253402300800}});
        QTest::newRow("time far past") << note({{"created_at", -62135596801}});
        QTest::newRow("time past every integer") << note({{"created_at", 18446744073709551615ull}});
        QTest::newRow("stack not an id") << note({{"stack", "../../etc"}});
        QTest::newRow("stack in capitals") << note({{"stack", "6F0E3A52-4C1B-4D8E-9A47-2B1C0D3E4F51"}});
        QTest::newRow("reply_to a number") << note({{"reply_to", 7}});
        QTest::newRow("attachment not an object") << note({{"attachment", "photo.jpg"}});
        QTest::newRow("attachment of another kind")
            << note({{"attachment", {{"type", "video"}, {"name", "voice.m4a"}}}});
        QTest::newRow("attachment without a name") << note({{"attachment", {{"type", "audio"}, {"name", ""}}}});
        QTest::newRow("attachment not carried") << note({{"attachment", {{"type", "image"}, {"name", "other.jpg"}}}});
        QTest::newRow("no attachments at all") << note({{"_attachments", nullptr}});
        QTest::newRow("negative duration")
            << note({{"attachment", {{"type", "audio"}, {"name", "voice.m4a"}, {"duration_ms", -1}}}});
        QTest::newRow("duration past a day")
            << note({{"attachment", {{"type", "audio"}, {"name", "voice.m4a"}, {"duration_ms", 86400001}}}});
        QTest::newRow("empty stack name") << Json{{"type", "stack"}, {"name", ""}, {"created_at", 1}};
        QTest::newRow("stack name too long")
            << Json{{"type", "stack"}, {"name", std::string(81, 'x')}, {"created_at", 1}};
        QTest::newRow("stack without a time") << Json{{"type", "stack"}, {"name", "Ideas"}};
    }
    void aDocumentThatDoesNotFitIsRefused()
    {
        QFETCH(Json, document);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parse(document));
    }

    void recordIds()
    {
        QVERIFY(isRecordId(kStack));
        QVERIFY(isRecordId(revisions::newUuid()));
        QVERIFY(isRecordId(revisions::uuidFor("a conflict")));
        for (const char *bad :
            {"", "6f0e3a52", "6f0e3a52-4c1b-4d8e-9a47-2b1c0d3e4f5", "6f0e3a52x4c1b-4d8e-9a47-2b1c0d3e4f51",
                "_local/6f0e3a52-4c1b-4d8e-9a47-2b1c0d3", "6f0e3a52-4c1b-4d8e-9a47-2b1c0d3e4f5g"})
            QVERIFY2(!isRecordId(bad), bad);
    }
};

QTEST_GUILESS_MAIN(TestSyncDocuments)
#include "tst_sync_documents.moc"
