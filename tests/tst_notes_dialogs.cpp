// SPDX-License-Identifier: GPL-3.0-or-later
// The decisions behind the notes dialogs and the thread header: one result
// per card, when names and edits may be submitted, the picker's rows, what
// the presenter makes of the answers, and the sidebar's stack rows.
#include "chrome/dialog_card_state.h"
#include "features/notes/dialogs/stack_picker_popover.h"
#include "features/notes/dialogs/note_editor_sheet.h"
#include "features/notes/dialogs/note_editor_state.h"
#include "features/notes/dialogs/notes_dialog_presenter.h"
#include "features/notes/dialogs/stack_name_dialog_state.h"
#include "features/notes/dialogs/stack_picker_model.h"
#include "features/notes/thread/original_note_text.h"
#include "features/notes/thread/thread_view_state.h"
#include "features/notes/views/stack_list_model.h"
#include "tests/support/test_support.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quillery;
using namespace quillery::test;

namespace {

// Sets only the id and name; the other NoteStack fields keep whatever the struct gives them. The
// picker and sidebar tests need nothing more, because they tell stacks apart by id and show them
// by name.
NoteStack stack(qint64 id, const QString &name)
{
    NoteStack s;
    s.id = id;
    s.name = name;
    return s;
}

// Answers every request the presenter makes with the value given.
void answerWith(
    DialogPresenter &presenter, const QVariant &answer, QList<int> *kinds = nullptr, QList<QVariantMap> *args = nullptr)
{
    QObject::connect(&presenter, &DialogPresenter::requested, &presenter, [=](DialogRequest *request) {
        if (kinds)
            kinds->append(request->kind());
        if (args)
            args->append(request->args());
        request->finish(answer);
    });
}

} // namespace

class TestNotesDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each script is a series of steps on one card; the card finishes once,
    // with the result given.
    void cardYieldsOneResult_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVariant>("result");

        QTest::newRow("close shrinks, then nothing") << QStringList{"close", "shrunk"} << QVariant();
        QTest::newRow("double click on close") << QStringList{"close", "close", "shrunk", "shrunk"} << QVariant();
        QTest::newRow("cancel shrinks, then false") << QStringList{"cancel", "shrunk"} << QVariant(false);
        QTest::newRow("primary at once") << QStringList{"accept"} << QVariant(true);
        QTest::newRow("primary during the shrink") << QStringList{"cancel", "accept", "shrunk"} << QVariant(false);
        QTest::newRow("escape") << QStringList{"dismiss"} << QVariant();
        QTest::newRow("escape during a cancel") << QStringList{"cancel", "dismiss", "shrunk"} << QVariant(false);
        QTest::newRow("close after the primary") << QStringList{"accept", "close", "dismiss"} << QVariant(true);
    }

    void cardYieldsOneResult()
    {
        QFETCH(QStringList, steps);
        QFETCH(QVariant, result);

        DialogCardState card;
        QSignalSpy finished(&card, &DialogCardState::finished);
        QSignalSpy shrinks(&card, &DialogCardState::shrinkRequested);
        for (const QString &step : steps) {
            if (step == QLatin1String("close"))
                card.close();
            else if (step == QLatin1String("cancel"))
                card.cancel();
            else if (step == QLatin1String("accept"))
                card.accept(true);
            else if (step == QLatin1String("dismiss"))
                card.dismiss();
            else if (step == QLatin1String("shrunk"))
                card.shrinkFinished();
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first(), result);
        QVERIFY(shrinks.size() <= 1);
    }

    // Checks the moment between the two steps, which the table above cannot see: after close the
    // card reports that it is shrinking and has emitted nothing, and only shrinkFinished releases
    // the result.
    void shrinkingCardWaitsForTheAnimation()
    {
        DialogCardState card;
        QSignalSpy finished(&card, &DialogCardState::finished);
        card.close();
        QVERIFY(card.isShrinking());
        QCOMPARE(finished.size(), 0);
        card.shrinkFinished();
        QCOMPARE(finished.size(), 1);
    }

    void stackNames_data()
    {
        QTest::addColumn<QVariant>("currentName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canSubmit");
        QTest::addColumn<QString>("trimmed");

        QTest::newRow("new: empty") << QVariant() << "" << false << "";
        QTest::newRow("new: only spaces") << QVariant() << "   " << false << "";
        QTest::newRow("new: spaces around") << QVariant() << "  Ideas  " << true << "Ideas";
        QTest::newRow("new: longer than the store takes")
            << QVariant() << QString(81, QLatin1Char('x')) << true << QString(81, QLatin1Char('x'));
        QTest::newRow("rename: unchanged") << QVariant("Work") << "Work" << false << "Work";
        QTest::newRow("rename: same name in spaces") << QVariant("Work") << " Work " << false << "Work";
        QTest::newRow("rename: case only") << QVariant("Work") << "work" << true << "work";
        QTest::newRow("rename: blank") << QVariant("Work") << "  " << false << "";
        QTest::newRow("rename: new name") << QVariant("Work") << "Office" << true << "Office";
    }

    void stackNames()
    {
        QFETCH(QVariant, currentName);
        QFETCH(QString, text);
        QFETCH(bool, canSubmit);
        QFETCH(QString, trimmed);

        StackNameDialogState state;
        state.setCurrentName(currentName);
        state.setText(text);
        QCOMPARE(state.canSubmit(), canSubmit);
        QCOMPARE(state.trimmedText(), trimmed);
    }

    // Saving needs something to be left afterwards: text that is not blank, or an attachment that
    // is not marked for removal. The photo editor is taken through both conditions in turn, so the
    // order of these calls matters.
    void editorSaveRules()
    {
        NoteEditorState text;
        text.setText(QStringLiteral("hello"));
        QVERIFY(text.canSave());
        text.setText(QStringLiteral("   "));
        QVERIFY(!text.canSave());
        QVERIFY(!text.hasAttachment());

        NoteEditorState photo;
        photo.setText(QStringLiteral("  caption "));
        photo.setAttachmentType(QStringLiteral("image"));
        photo.setAttachmentPath(QStringLiteral("/data/attachments/images/a.jpg"));
        photo.setText(QString());
        QVERIFY(photo.canSave()); // the photo stays, so empty text will do
        photo.toggleAttachmentRemoval();
        QVERIFY(photo.removeAttachment());
        QVERIFY(!photo.canSave()); // nothing would be left
        photo.setText(QStringLiteral(" new text "));
        QVERIFY(photo.canSave());
        QCOMPARE(photo.result(), (QVariantMap{{"content", "new text"}, {"removeAttachment", true}}));
        // A second toggle takes the removal back, and the result then carries removeAttachment as
        // false.
        photo.toggleAttachmentRemoval();
        QCOMPARE(photo.result().value("removeAttachment").toBool(), false);

        // Attached only now, when saving is already possible, so the spy counts just what the next
        // setText causes and not the earlier switches.
        QSignalSpy canSave(&photo, &NoteEditorState::canSaveChanged);
        photo.setText(QStringLiteral(" new text 2 "));
        QCOMPARE(canSave.size(), 0); // stays true, no redraw needed
    }

    // A long note is edited a part at a time; the parts give back the whole
    // text, edits survive moving between parts, and no cut splits a character.
    void editorPartsOfALongNote_data()
    {
        QTest::addColumn<QString>("content");
        QString lines;
        for (int i = 0; lines.size() < 260000; ++i)
            lines += QStringLiteral("line %1 with some words\n").arg(i);
        QTest::newRow("lines") << lines;
        QString words;
        while (words.size() < 260000)
            words += QStringLiteral("wordy words ");
        QTest::newRow("one paragraph") << words;
        QString emoji;
        // An emoji here is a surrogate pair of two code units, so 130001 of them make 260002 units
        // without one space or line break. With no natural place to cut, this row tests that a
        // part ends between pairs.
        for (int i = 0; i < 130001; ++i)
            emoji += QStringLiteral("😀");
        QTest::newRow("emoji, no spaces") << emoji;
        QTest::newRow("short") << QStringLiteral("a short note");
    }

    void editorPartsOfALongNote()
    {
        QFETCH(QString, content);
        NoteEditorState editor;
        editor.setContent(content);
        QCOMPARE(editor.partCount() > 1, content.size() > NoteEditorState::pagedLength);
        QString joined;
        for (int part = 0; part < editor.partCount(); ++part) {
            editor.goToPart(part);
            QCOMPARE(editor.partIndex(), part);
            QCOMPARE(editor.text(), editor.partText());
            QVERIFY(editor.text().size() <= NoteEditorState::partLength);
            QVERIFY(!editor.text().isEmpty());
            QVERIFY(!editor.text().back().isHighSurrogate());
            joined += editor.text();
        }
        QCOMPARE(joined, content);
        QCOMPARE(editor.content(), content);

        // Edits in one part stay while another is open, and are saved with it.
        editor.goToPart(0);
        editor.setText(QStringLiteral("First: ") + editor.text());
        editor.goToPart(editor.partCount() - 1);
        editor.setText(editor.text() + QStringLiteral(" Last."));
        QCOMPARE(editor.result().value(QStringLiteral("content")).toString(),
            (QStringLiteral("First: ") + content + QStringLiteral(" Last.")).trimmed());
        if (editor.partCount() > 1) {
            // Only other parts hold text: still something to save.
            editor.setText(QString());
            QVERIFY(editor.canSave());
        }
    }

    void editorAttachmentKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hasAttachment");
        QTest::addColumn<int>("mediaKind");
        QTest::addColumn<QString>("label");

        QTest::newRow("photo") << "image"
                               << "/a.jpg" << true << int(NoteAttachmentType::Image) << "Image Attachment";
        QTest::newRow("voice") << "audio"
                               << "/a.m4a" << true << int(NoteAttachmentType::Audio) << "Voice Note";
        QTest::newRow("unknown kind") << "video"
                                      << "/a.mp4" << true << -1 << "Image Attachment";
        QTest::newRow("type without path") << "image"
                                           << "" << false << -1 << "Image Attachment";
    }

    void editorAttachmentKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, path);
        QFETCH(bool, hasAttachment);
        QFETCH(int, mediaKind);
        QFETCH(QString, label);

        NoteEditorState editor;
        editor.setAttachmentType(type);
        editor.setAttachmentPath(path);
        QCOMPARE(editor.hasAttachment(), hasAttachment);
        QCOMPARE(editor.mediaKind(), mediaKind);
        QCOMPARE(editor.kindLabel(), label);
        QCOMPARE(editor.canSave(), hasAttachment); // no text yet
    }

    void pickerRows()
    {
        StackPickerModel picker;
        QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto rows = [&picker] {
            QStringList out;
            for (int row = 0; row < picker.rowCount(); ++row) {
                const QModelIndex index = picker.index(row);
                QString text = index.data(StackPickerModel::KindRole).toString();
                if (!index.data(StackPickerModel::LabelRole).toString().isEmpty())
                    text += QLatin1Char(':') + index.data(StackPickerModel::LabelRole).toString();
                if (index.data(StackPickerModel::IsCurrentRole).toBool())
                    text += QStringLiteral("*");
                out.append(text);
            }
            return out;
        };

        picker.load({}, QVariant());
        QCOMPARE(rows(), (QStringList{"timeline:Timeline*", "divider", "create:Create New Stack"}));
        QCOMPARE(picker.selectionAt(0), QVariant(StackSelection::timeline().toVariant()));
        QCOMPARE(picker.selectionAt(1), QVariant());
        QCOMPARE(picker.selectionAt(2), QVariant(StackSelection::createNew().toVariant()));

        const QVariantList stacks{QVariantMap{{"id", 4}, {"name", "Work"}}, QVariantMap{{"id", 9}, {"name", "Work"}}};
        picker.load(stacks, 9);
        QCOMPARE(rows(),
            (QStringList{
                "timeline:Timeline", "divider", "stack:Work", "stack:Work*", "divider", "create:Create New Stack"}));
        QCOMPARE(StackSelection::fromVariant(picker.selectionAt(3)), StackSelection::stack(9));
        QVERIFY(picker.index(5).data(StackPickerModel::IsAccentRole).toBool());
    }

    void presenterTurnsAnswersIntoResults()
    {
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            QList<int> kinds;
            answerWith(presenter, QStringLiteral("  Trips  "), &kinds);
            QCOMPARE(await(presenter.askNewStackName()), std::optional<QString>(QStringLiteral("Trips")));
            QCOMPARE(kinds, QList<int>{NotesDialogPresenter::NewStack});
            QVERIFY(presenter.pending().isEmpty());
        }
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            answerWith(presenter, QString(QStringLiteral("   ")));
            QCOMPARE(await(presenter.askNewStackName()), std::nullopt); // a blank name is no name
        }
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            answerWith(presenter, QVariant());
            QCOMPARE(await(presenter.confirmDeleteStack()), std::nullopt);
        }
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            answerWith(presenter, false);
            QCOMPARE(await(presenter.confirmDeleteNote()), std::optional<bool>(false));
        }
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            QList<QVariantMap> args;
            answerWith(presenter, StackSelection::stack(7).toVariant(), nullptr, &args);
            const auto selection
                = await(StackPickerPopover::show(&presenter, std::nullopt, {stack(7, QStringLiteral("Work"))}));
            QCOMPARE(selection, std::optional<StackSelection>(StackSelection::stack(7)));
            QVERIFY(args.first().value("currentStackId").isNull());
            QCOMPARE(args.first().value("stacks").toList().size(), 1);
        }
        {
            NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
            QList<QVariantMap> args;
            answerWith(presenter, QVariantMap{{"content", " edited "}, {"removeAttachment", true}}, nullptr, &args);
            Note note;
            note.id = 3;
            note.content = QStringLiteral("old");
            note.attachmentType = QStringLiteral("image"); // a type without a path is no attachment
            const auto result = await(NoteEditorSheet::show(&presenter, note));
            QVERIFY(result);
            QCOMPARE(result->content, QStringLiteral("edited"));
            QVERIFY(result->removeAttachment);
            QCOMPARE(args.first().value("attachmentType").toString(), QString());
        }
    }

    void unheardRequestsAreDismissed()
    {
        // With no layer to draw it, a dialog cannot be answered: it yields nothing.
        NotesDialogPresenter presenter(NotesDialogPresenter::DeleteConfirmation::Plain);
        QCOMPARE(await(presenter.confirmReplayOnboarding()), std::nullopt);

        // A request whose presenter goes away resumes its caller with nothing.
        auto *owner = new NotesDialogPresenter(NotesDialogPresenter::DeleteConfirmation::Plain);
        QObject::connect(owner, &DialogPresenter::requested, owner,
            [owner](DialogRequest *) { QTimer::singleShot(0, [owner] { delete owner; }); });
        QCOMPARE(await(owner->confirmDeleteStack()), std::nullopt);
    }

    void originalNoteText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<QString>("collapsed");

        const QString twoHundred(200, QLatin1Char('a'));
        QTest::newRow("short") << "hello" << false << "hello";
        QTest::newRow("201 code units") << twoHundred + QLatin1Char('b') << true << twoHundred + QStringLiteral("...");
        QTest::newRow("200 code units, three lines")
            << QStringLiteral("x\ny\n") + QString(196, QLatin1Char('z')) << false
            << QStringLiteral("x\ny\n") + QString(196, QLatin1Char('z'));
        QTest::newRow("four short lines") << "a\nb\nc\nd" << true << "a\nb\nc\nd...";
        // 197 + 2 + 2 = 201 units; the cut at 200 would split the second
        // emoji, so it is left out whole.
        QTest::newRow("emoji at the cut") << QString(197, QLatin1Char('a')) + QStringLiteral("😀😀") << true
                                          << QString(197, QLatin1Char('a')) + QStringLiteral("😀...");
    }

    void originalNoteText()
    {
        QFETCH(QString, content);
        QFETCH(bool, isLong);
        QFETCH(QString, collapsed);

        QCOMPARE(OriginalNoteText::isLong(content), isLong);
        QCOMPARE(OriginalNoteText::shown(content, false), collapsed);
        QCOMPARE(OriginalNoteText::shown(content, true), content);
    }

    // Only 1 takes the singular; 0 is plural like 2.
    void repliesLabels()
    {
        QCOMPARE(repliesLabel(1), QStringLiteral("1 Reply"));
        QCOMPARE(repliesLabel(2), QStringLiteral("2 Replies"));
        QCOMPARE(repliesLabel(0), QStringLiteral("0 Replies"));
    }

    void sidebarRows()
    {
        StackListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.setStacks({stack(1, "A"), stack(2, "Same"), stack(3, "Same")});
        QCOMPARE(model.rowCount(), 3);
        model.setSelectedStackId(3);
        // Nothing was selected before, so there is no old row to repaint and a single change is
        // enough.
        QCOMPARE(changed.size(), 1); // only the newly selected row
        QVERIFY(!model.index(1).data(StackListModel::IsSelectedRole).toBool()); // same name, other id
        QVERIFY(model.index(2).data(StackListModel::IsSelectedRole).toBool());

        changed.clear();
        // The ids and their order stay the same and only one name differs, so the model must
        // report a change to row 1 alone. The two arguments checked below are the first and last
        // row of the changed range.
        model.setStacks({stack(1, "A"), stack(2, "Renamed"), stack(3, "Same")});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);

        // Drops the selected stack 3 along with stack 2. The remaining row must not take over the
        // selection, which the last check confirms after it has been cleared.
        model.setStacks({stack(1, "A")});
        QCOMPARE(model.rowCount(), 1);
        model.setSelectedStackId(std::nullopt);
        QVERIFY(!model.index(0).data(StackListModel::IsSelectedRole).toBool());
    }
};

// Supplies main and the application object that the timer and event loop in these tests rely on.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestNotesDialogs)
#include "tst_notes_dialogs.moc"
