<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutSettingsPage</name>
    <message>
        <source>Data Management</source>
        <translation>Datenverwaltung</translation>
    </message>
    <message>
        <source>Export your data as a .quillery file for backup, or import a backup to restore your notes.</source>
        <translation>Exportiere deine Daten als .quillery-Datei zur Sicherung, oder importiere eine Sicherung, um deine Notizen wiederherzustellen.</translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation>Daten exportieren</translation>
    </message>
    <message>
        <source>Import Data</source>
        <translation>Daten importieren</translation>
    </message>
    <message>
        <source>Cancel Import</source>
        <translation>Import abbrechen</translation>
    </message>
    <message>
        <source>Quillery icon</source>
        <translation>Quillery-Symbol</translation>
    </message>
    <message>
        <source>A simple, elegant note-taking app with conversation-style threading.</source>
        <translation>Eine schlichte, elegante Notiz-App mit Threads wie in einem Chat.</translation>
    </message>
</context>
<context>
    <name>AttachmentDropArea</name>
    <message>
        <source>Drop to attach</source>
        <translation>Zum Anhängen loslassen</translation>
    </message>
</context>
<context>
    <name>AttachmentEditorPreview</name>
    <message>
        <source>Will be deleted on save</source>
        <translation>Wird beim Speichern gelöscht</translation>
    </message>
    <message>
        <source>Keep</source>
        <extracomment>Keep the attachment a save would delete / remove the attachment when saving.</extracomment>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>AttachmentImage</name>
    <message>
        <source>Image unavailable</source>
        <translation>Bild nicht verfügbar</translation>
    </message>
    <message>
        <source>Could not open image</source>
        <translation>Bild konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
</context>
<context>
    <name>AttachmentSheet</name>
    <message>
        <source>Add Attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>Photo library</source>
        <translation>Fotomediathek</translation>
    </message>
    <message>
        <source>Remove attachment</source>
        <translation>Anhang entfernen</translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>There is no note store to export.</source>
        <translation>Es gibt keinen Notizspeicher zum Exportieren.</translation>
    </message>
    <message>
        <source>The export was closed before it finished.</source>
        <translation>Der Export wurde beendet, bevor er fertig war.</translation>
    </message>
    <message>
        <source>Save Quillery Backup</source>
        <translation>Quillery-Sicherung speichern</translation>
    </message>
    <message>
        <source>Import from Another App</source>
        <translation>Aus anderer App importieren</translation>
    </message>
    <message>
        <source>Quillery Notes </source>
        <translation>Quillery-Notizen </translation>
    </message>
    <message>
        <source>Export to Markdown</source>
        <translation>Als Markdown exportieren</translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation>%1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Could not add %1: %2</source>
        <translation>%1 konnte nicht hinzugefügt werden: %2</translation>
    </message>
    <message>
        <source>Could not set up %1: %2</source>
        <translation>%1 konnte nicht vorbereitet werden: %2</translation>
    </message>
    <message>
        <source>Could not finish %1: %2</source>
        <translation>%1 konnte nicht abgeschlossen werden: %2</translation>
    </message>
    <message>
        <source>Could not finish %1: no central directory.</source>
        <translation>%1 konnte nicht abgeschlossen werden: Das zentrale Verzeichnis fehlt.</translation>
    </message>
    <message>
        <source>Could not finish %1: bad Zip64 record.</source>
        <translation>%1 konnte nicht abgeschlossen werden: Ungültiger Zip64-Eintrag.</translation>
    </message>
    <message>
        <source>Could not finish %1: short central directory.</source>
        <translation>%1 konnte nicht abgeschlossen werden: Das zentrale Verzeichnis ist unvollständig.</translation>
    </message>
    <message>
        <source>Could not finish %1: bad central header.</source>
        <translation>%1 konnte nicht abgeschlossen werden: Ungültiger zentraler Kopf.</translation>
    </message>
    <message>
        <source>Could not finish %1: bad local header.</source>
        <translation>%1 konnte nicht abgeschlossen werden: Ungültiger lokaler Kopf.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 %2.</source>
        <extracomment>%1 is an entry of the backup (&quot;notes.json&quot;), %2 what is wrong with it (&quot;is cut short&quot;).</extracomment>
        <translation>Die Sicherung ist beschädigt: %1 %2.</translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is encrypted; Quillery imports only backups without a password.</source>
        <translation>Der Eintrag %1 der Sicherung ist verschlüsselt; Quillery importiert nur Sicherungen ohne Passwort.</translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is compressed with a method Quillery cannot read (%2).</source>
        <translation>Der Eintrag %1 der Sicherung ist mit einem Verfahren komprimiert, das Quillery nicht lesen kann (%2).</translation>
    </message>
    <message>
        <source>There is not enough memory to read the backup&apos;s entry %1.</source>
        <translation>Es ist nicht genug Arbeitsspeicher frei, um den Eintrag %1 der Sicherung zu lesen.</translation>
    </message>
    <message>
        <source>The file is empty; it is not a Quillery backup.</source>
        <translation>Die Datei ist leer; sie ist keine Quillery-Sicherung.</translation>
    </message>
    <message>
        <source>The backup is damaged: the file is cut short and its table of contents is missing.</source>
        <translation>Die Sicherung ist beschädigt: Die Datei ist abgeschnitten und ihr Inhaltsverzeichnis fehlt.</translation>
    </message>
    <message>
        <source>The file is not a Quillery backup (not a ZIP archive).</source>
        <translation>Die Datei ist keine Quillery-Sicherung (kein ZIP-Archiv).</translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents does not match its entries.</source>
        <translation>Die Sicherung ist beschädigt: Ihr Inhaltsverzeichnis passt nicht zu ihren Einträgen.</translation>
    </message>
    <message>
        <source>The backup is split over several files; Quillery imports a backup kept in one file.</source>
        <translation>Die Sicherung ist auf mehrere Dateien verteilt; Quillery importiert nur Sicherungen in einer einzigen Datei.</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>Die Datei %1 gibt es nicht.</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2.</source>
        <translation>Die Datei %1 lässt sich nicht öffnen: %2.</translation>
    </message>
    <message>
        <source>There is not enough memory to read the backup.</source>
        <translation>Es ist nicht genug Arbeitsspeicher frei, um die Sicherung zu lesen.</translation>
    </message>
    <message>
        <source>The backup is damaged: the file is cut short.</source>
        <translation>Die Sicherung ist beschädigt: Die Datei ist abgeschnitten.</translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents cannot be read.</source>
        <translation>Die Sicherung ist beschädigt: Ihr Inhaltsverzeichnis lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The backup is damaged: it holds two entries named %1.</source>
        <translation>Die Sicherung ist beschädigt: Sie enthält zwei Einträge namens %1.</translation>
    </message>
    <message>
        <source>The backup has no entry %1.</source>
        <translation>Der Sicherung fehlt der Eintrag %1.</translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is too large to import (%2).</source>
        <translation>Der Eintrag %1 der Sicherung ist zu groß für den Import (%2).</translation>
    </message>
    <message>
        <source>Import cancelled.</source>
        <translation>Import abgebrochen.</translation>
    </message>
    <message>
        <source>Imported %1</source>
        <extracomment>The start of the summary of an import from another app: &quot;Imported 12 notes&quot;.</extracomment>
        <translation>%1 importiert</translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes</source>
        <translation>
            <numerusform>%Ln Notiz</numerusform>
            <numerusform>%Ln Notizen</numerusform>
        </translation>
    </message>
    <message>
        <source> into %1</source>
        <extracomment>After &quot;Imported 12 notes&quot;: the stacks the import made.</extracomment>
        <translation> in %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln new stacks</source>
        <translation>
            <numerusform>%Ln neuen Stapel</numerusform>
            <numerusform>%Ln neue Stapel</numerusform>
        </translation>
    </message>
    <message>
        <source>; %1 already in Quillery</source>
        <translation>; %1 bereits in Quillery</translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes were</source>
        <translation>
            <numerusform>%Ln Notiz war</numerusform>
            <numerusform>%Ln Notizen waren</numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped %1 Quillery does not keep: %2</source>
        <translation>; %1 übersprungen, die Quillery nicht aufbewahrt: %2</translation>
    </message>
    <message numerus="yes">
        <source>%Ln items</source>
        <translation>
            <numerusform>%Ln Element</numerusform>
            <numerusform>%Ln Elemente</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no store to import into.</source>
        <translation>Es gibt keinen Speicher, in den importiert werden könnte.</translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 holds %2.</source>
        <translation>Die Sicherung ist beschädigt: %1 enthält %2.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 is not valid JSON (%2).</source>
        <translation>Die Sicherung ist beschädigt: %1 ist kein gültiges JSON (%2).</translation>
    </message>
    <message>
        <source>There is no store to export.</source>
        <translation>Es gibt keinen Speicher zum Exportieren.</translation>
    </message>
    <message>
        <source>%1 is not empty; choose a new folder.</source>
        <translation>%1 ist nicht leer; wähle einen neuen Ordner.</translation>
    </message>
    <message>
        <source>%1 cannot be made.</source>
        <translation>%1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation>Export abgebrochen.</translation>
    </message>
    <message>
        <source>%1 cannot be copied into the export.</source>
        <translation>%1 kann nicht in den Export kopiert werden.</translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read.</source>
        <translation>Der Ordner %1 lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>The folder holds more than %1 files; choose the export&apos;s own folder.</source>
        <translation>Der Ordner enthält mehr als %1 Dateien; wähle den Ordner des Exports selbst.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 lässt sich nicht lesen.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB.</source>
        <translation>%1 ist größer als %2 MB.</translation>
    </message>
    <message>
        <source>The attachments folder cannot be written.</source>
        <translation>In den Ordner für Anhänge kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The attachments folder cannot be written: %1</source>
        <translation>In den Ordner für Anhänge kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The export names %1, which is not in it.</source>
        <translation>Der Export nennt %1, aber die Datei ist nicht darin.</translation>
    </message>
    <message>
        <source>The archive holds more than %1 files.</source>
        <translation>Das Archiv enthält mehr als %1 Dateien.</translation>
    </message>
    <message>
        <source>%1 is not there.</source>
        <translation>%1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>Invalid backup: stacks.json missing.</source>
        <translation>Ungültige Sicherung: stacks.json fehlt.</translation>
    </message>
    <message>
        <source>Invalid backup: notes.json missing.</source>
        <translation>Ungültige Sicherung: notes.json fehlt.</translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 unpacks to more than %2 times its packed size (%3); Quillery refuses it as unsafe.</source>
        <translation>Der Eintrag %1 der Sicherung wird entpackt mehr als %2-mal so groß wie gepackt (%3); Quillery lehnt ihn als unsicher ab.</translation>
    </message>
    <message>
        <source>Invalid backup: manifest.json missing.</source>
        <translation>Ungültige Sicherung: manifest.json fehlt.</translation>
    </message>
    <message>
        <source>The backup is damaged: manifest.json is not valid JSON.</source>
        <translation>Die Sicherung ist beschädigt: manifest.json ist kein gültiges JSON.</translation>
    </message>
    <message>
        <source>Invalid backup: manifest.json has no numeric schemaVersion.</source>
        <translation>Ungültige Sicherung: manifest.json hat keine numerische schemaVersion.</translation>
    </message>
    <message>
        <source>Backup file is from a newer version of the app and cannot be imported.</source>
        <translation>Die Sicherung stammt aus einer neueren Version der App und kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in stacks.json cannot be read: %2</source>
        <translation>Die Sicherung ist beschädigt: %1 in stacks.json lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>The backup&apos;s stack named &quot;%1&quot; cannot be imported: stack names must have 1 to 80 characters.</source>
        <translation>Der Stapel „%1“ der Sicherung kann nicht importiert werden: Stapelnamen müssen 1 bis 80 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in notes.json cannot be read: %2</source>
        <translation>Die Sicherung ist beschädigt: %1 in notes.json lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>The backup&apos;s note from %1 is too long to import.</source>
        <translation>Die Notiz vom %1 in der Sicherung ist zu lang für den Import.</translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in notes.json holds a value too long to import.</source>
        <translation>Die Sicherung ist beschädigt: %1 in notes.json enthält einen Wert, der zu lang für den Import ist.</translation>
    </message>
    <message>
        <source>Unknown attachment type during import</source>
        <translation>Unbekannte Art von Anhang beim Import</translation>
    </message>
    <message>
        <source>The backup&apos;s %1 %2 is too large to import (%3; the largest Quillery takes is %4).</source>
        <translation>%1 %2 der Sicherung ist zu groß für den Import (%3; Quillery nimmt höchstens %4 an).</translation>
    </message>
    <message>
        <source>There is not enough free disk space to import this backup.</source>
        <translation>Es ist nicht genug Speicherplatz frei, um diese Sicherung zu importieren.</translation>
    </message>
    <message>
        <source>The backup is damaged: its notes changed while they were read.</source>
        <translation>Die Sicherung ist beschädigt: Ihre Notizen haben sich beim Lesen verändert.</translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text.</source>
        <translation>%1 ist kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>%1 is not valid JSON.</source>
        <translation>%1 ist kein gültiges JSON.</translation>
    </message>
    <message>
        <source>A note of the export is longer than %1 characters.</source>
        <translation>Eine Notiz des Exports ist länger als %1 Zeichen.</translation>
    </message>
    <message>
        <source>The export holds more than %1 notes.</source>
        <translation>Der Export enthält mehr als %1 Notizen.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln messages</source>
        <translation>
            <numerusform>%Ln Nachricht</numerusform>
            <numerusform>%Ln Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln memos</source>
        <translation>
            <numerusform>%Ln Memo</numerusform>
            <numerusform>%Ln Memos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos</source>
        <translation>
            <numerusform>%Ln Foto</numerusform>
            <numerusform>%Ln Fotos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages</source>
        <translation>
            <numerusform>%Ln Sprachnachricht</numerusform>
            <numerusform>%Ln Sprachnachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice notes</source>
        <translation>
            <numerusform>%Ln Sprachnotiz</numerusform>
            <numerusform>%Ln Sprachnotizen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln damaged messages</source>
        <translation>
            <numerusform>%Ln beschädigte Nachricht</numerusform>
            <numerusform>%Ln beschädigte Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln service messages</source>
        <translation>
            <numerusform>%Ln Dienstnachricht</numerusform>
            <numerusform>%Ln Dienstnachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not included in the export</source>
        <translation>
            <numerusform>%Ln Foto, das nicht im Export enthalten ist</numerusform>
            <numerusform>%Ln Fotos, die nicht im Export enthalten sind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not included in the export</source>
        <translation>
            <numerusform>%Ln Sprachnachricht, die nicht im Export enthalten ist</numerusform>
            <numerusform>%Ln Sprachnachrichten, die nicht im Export enthalten sind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln missing files</source>
        <translation>
            <numerusform>%Ln fehlende Datei</numerusform>
            <numerusform>%Ln fehlende Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln videos</source>
        <translation>
            <numerusform>%Ln Video</numerusform>
            <numerusform>%Ln Videos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln stickers</source>
        <translation>
            <numerusform>%Ln Sticker</numerusform>
            <numerusform>%Ln Sticker</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln audio files</source>
        <translation>
            <numerusform>%Ln Audiodatei</numerusform>
            <numerusform>%Ln Audiodateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation>
            <numerusform>%Ln Datei</numerusform>
            <numerusform>%Ln Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln other messages</source>
        <translation>
            <numerusform>%Ln andere Nachricht</numerusform>
            <numerusform>%Ln andere Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty messages</source>
        <translation>
            <numerusform>%Ln leere Nachricht</numerusform>
            <numerusform>%Ln leere Nachrichten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes in the trash</source>
        <translation>
            <numerusform>%Ln Notiz im Papierkorb</numerusform>
            <numerusform>%Ln Notizen im Papierkorb</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty notes</source>
        <translation>
            <numerusform>%Ln leere Notiz</numerusform>
            <numerusform>%Ln leere Notizen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty files</source>
        <translation>
            <numerusform>%Ln leere Datei</numerusform>
            <numerusform>%Ln leere Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>The Telegram export holds no Saved Messages; export them with the &quot;Machine-readable JSON&quot; format.</source>
        <translation>Der Telegram-Export enthält keine gespeicherten Nachrichten; exportiere sie im Format „Machine-readable JSON“.</translation>
    </message>
    <message>
        <source>%1 is not a Telegram export.</source>
        <translation>%1 ist kein Telegram-Export.</translation>
    </message>
    <message>
        <source>Telegram export</source>
        <translation>Telegram-Export</translation>
    </message>
    <message>
        <source>The archive&apos;s manifest is not a Memos export&apos;s.</source>
        <translation>Das Manifest des Archivs stammt nicht aus einem Memos-Export.</translation>
    </message>
    <message>
        <source>Memos export</source>
        <translation>Memos-Export</translation>
    </message>
    <message>
        <source>Google Keep export</source>
        <translation>Google-Keep-Export</translation>
    </message>
    <message>
        <source>The folder holds no Google Keep notes.</source>
        <translation>Der Ordner enthält keine Google-Keep-Notizen.</translation>
    </message>
    <message>
        <source>Markdown folder</source>
        <translation>Markdown-Ordner</translation>
    </message>
    <message>
        <source>The folder holds no Markdown files.</source>
        <translation>Der Ordner enthält keine Markdown-Dateien.</translation>
    </message>
    <message>
        <source>This is a Quillery backup: bring it back with Import Data.</source>
        <translation>Das ist eine Quillery-Sicherung: Stelle sie mit „Daten importieren“ wieder her.</translation>
    </message>
    <message>
        <source>does not match its checksum</source>
        <translation>stimmt nicht mit seiner Prüfsumme überein</translation>
    </message>
    <message>
        <source>is cut short</source>
        <translation>ist abgeschnitten</translation>
    </message>
    <message>
        <source>holds corrupt compressed data</source>
        <translation>enthält beschädigte komprimierte Daten</translation>
    </message>
    <message>
        <source>has a header that does not match the archive&apos;s table of contents</source>
        <translation>hat einen Kopf, der nicht zum Inhaltsverzeichnis des Archivs passt</translation>
    </message>
    <message>
        <source>holds more data than its header says</source>
        <translation>enthält mehr Daten, als sein Kopf angibt</translation>
    </message>
    <message>
        <source>the file ended early</source>
        <translation>die Datei endete zu früh</translation>
    </message>
    <message>
        <source>photo</source>
        <translation>Das Foto</translation>
    </message>
    <message>
        <source>voice note</source>
        <translation>Die Sprachnotiz</translation>
    </message>
    <message>
        <source>Archived</source>
        <extracomment>The stack that archived memos and Google Keep notes are brought into.</extracomment>
        <translation>Archiviert</translation>
    </message>
    <message>
        <source>an element too large to import</source>
        <translation>ein Element, das zu groß für den Import ist</translation>
    </message>
    <message>
        <source>values nested too deeply</source>
        <translation>zu tief verschachtelte Werte</translation>
    </message>
    <message>
        <source>holds a key too long to import</source>
        <translation>enthält einen Schlüssel, der zu lang für den Import ist</translation>
    </message>
    <message>
        <source>is not valid JSON (at byte %1)</source>
        <translation>ist kein gültiges JSON (bei Byte %1)</translation>
    </message>
    <message>
        <source>is not a list (a JSON array)</source>
        <translation>ist keine Liste (kein JSON-Array)</translation>
    </message>
    <message>
        <source>holds an element that is not an object</source>
        <translation>enthält ein Element, das kein Objekt ist</translation>
    </message>
    <message>
        <source>The file is a ZIP archive but not a Quillery backup.</source>
        <translation>Die Datei ist ein ZIP-Archiv, aber keine Quillery-Sicherung.</translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents names entries that are not there.</source>
        <translation>Die Sicherung ist beschädigt: Ihr Inhaltsverzeichnis nennt Einträge, die fehlen.</translation>
    </message>
    <message>
        <source>%1 shortened to 80 characters.</source>
        <extracomment>After an import&apos;s summary: &quot;1 stack name was shortened…&quot;, names longer than a stack name may be.</extracomment>
        <translation>%1 auf 80 Zeichen gekürzt.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln stack names were</source>
        <translation>
            <numerusform>%Ln Stapelname wurde</numerusform>
            <numerusform>%Ln Stapelnamen wurden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not included in the export (too large)</source>
        <translation>
            <numerusform>%Ln Foto, das nicht im Export enthalten ist (zu groß)</numerusform>
            <numerusform>%Ln Fotos, die nicht im Export enthalten sind (zu groß)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not included in the export (too large)</source>
        <translation>
            <numerusform>%Ln Sprachnachricht, die nicht im Export enthalten ist (zu groß)</numerusform>
            <numerusform>%Ln Sprachnachrichten, die nicht im Export enthalten sind (zu groß)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not available in the export</source>
        <translation>
            <numerusform>%Ln Foto, das im Export nicht verfügbar ist</numerusform>
            <numerusform>%Ln Fotos, die im Export nicht verfügbar sind</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not available in the export</source>
        <translation>
            <numerusform>%Ln Sprachnachricht, die im Export nicht verfügbar ist</numerusform>
            <numerusform>%Ln Sprachnachrichten, die im Export nicht verfügbar sind</numerusform>
        </translation>
    </message>
    <message>
        <source>Forwarded from %1</source>
        <translation>Weitergeleitet von %1</translation>
    </message>
    <message>
        <source>The export&apos;s file %1 is too large to import (%2; the largest Quillery takes is %3).</source>
        <translation>Die Datei %1 des Exports ist zu groß zum Importieren (%2; Quillery nimmt höchstens %3).</translation>
    </message>
    <message>
        <source>%1 is not a Simplenote export.</source>
        <translation>%1 ist kein Simplenote-Export.</translation>
    </message>
    <message>
        <source>Simplenote export</source>
        <translation>Simplenote-Export</translation>
    </message>
    <message>
        <source>%1 is not a Standard Notes backup.</source>
        <translation>%1 ist keine Standard-Notes-Sicherung.</translation>
    </message>
    <message>
        <source>This Standard Notes backup is encrypted. In Standard Notes, choose Preferences → Backups and download a decrypted backup, then import that file.</source>
        <translation>Diese Standard-Notes-Sicherung ist verschlüsselt. Wähle in Standard Notes „Einstellungen → Sicherungen“, lade eine entschlüsselte Sicherung herunter und importiere dann diese Datei.</translation>
    </message>
    <message>
        <source>Standard Notes backup</source>
        <translation>Standard-Notes-Sicherung</translation>
    </message>
    <message>
        <source>[Encrypted text]</source>
        <translation>[Verschlüsselter Text]</translation>
    </message>
    <message>
        <source>%1 is not a valid Evernote export (%2).</source>
        <translation>%1 ist kein gültiger Evernote-Export (%2).</translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation>Der Import wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1 is not an Evernote export.</source>
        <translation>%1 ist kein Evernote-Export.</translation>
    </message>
    <message>
        <source>Evernote export</source>
        <translation>Evernote-Export</translation>
    </message>
    <message>
        <source>The export changed while it was imported.</source>
        <translation>Der Export hat sich während des Imports verändert.</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>%1 konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>A file of the export is larger than %1 bytes.</source>
        <translation>Eine Datei des Exports ist größer als %1 Bytes.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln encrypted sections</source>
        <translation>
            <numerusform>%Ln verschlüsselter Abschnitt</numerusform>
            <numerusform>%Ln verschlüsselte Abschnitte</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln damaged attachments</source>
        <translation>
            <numerusform>%Ln beschädigter Anhang</numerusform>
            <numerusform>%Ln beschädigte Anhänge</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln encrypted notes</source>
        <translation>
            <numerusform>%Ln verschlüsselte Notiz</numerusform>
            <numerusform>%Ln verschlüsselte Notizen</numerusform>
        </translation>
    </message>
    <message>
        <source>Joplin export</source>
        <translation>Joplin-Export</translation>
    </message>
    <message>
        <source>The folder holds no Joplin notes.</source>
        <translation>Der Ordner enthält keine Joplin-Notizen.</translation>
    </message>
    <message>
        <source>This is no export Quillery can read: choose a Telegram export&apos;s result.json, a Memos or Google Takeout archive, an Evernote export (.enex), a Joplin export (JEX or RAW), a Simplenote export, a decrypted Standard Notes backup, or a note of a folder of Markdown files.</source>
        <translation>Das ist kein Export, den Quillery lesen kann: Wähle die result.json eines Telegram-Exports, ein Memos- oder Google-Takeout-Archiv, einen Evernote-Export (.enex), einen Joplin-Export (JEX oder RAW), einen Simplenote-Export, eine entschlüsselte Standard-Notes-Sicherung oder eine Notiz aus einem Ordner mit Markdown-Dateien.</translation>
    </message>
    <message>
        <source>%1 is not a whole archive.</source>
        <translation>%1 ist kein vollständiges Archiv.</translation>
    </message>
</context>
<context>
    <name>Capture</name>
    <message>
        <source>There is nothing to store: the note is empty.</source>
        <translation>Es gibt nichts zu speichern: Die Notiz ist leer.</translation>
    </message>
    <message>
        <source>Timeline</source>
        <extracomment>Where a quick note goes when it is in no stack.</extracomment>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>The quick note could not be kept for later.</source>
        <translation>Die schnelle Notiz konnte nicht für später aufbewahrt werden.</translation>
    </message>
</context>
<context>
    <name>DeleteNoteDialog</name>
    <message>
        <source>Delete Note</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>The note and any attachments will be permanently removed.</source>
        <translation>Die Notiz und ihre Anhänge werden endgültig entfernt.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>DeleteStackDialog</name>
    <message>
        <source>Delete Stack</source>
        <translation>Stapel löschen</translation>
    </message>
    <message>
        <source>All notes inside will move back to the timeline. This cannot be undone.</source>
        <translation>Alle Notizen darin wandern zurück in die Zeitleiste. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>DialogCard</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DraftPhotoPreview</name>
    <message>
        <source>Remove photo</source>
        <translation>Foto entfernen</translation>
    </message>
    <message>
        <source>Tap to preview</source>
        <translation>Zum Ansehen tippen</translation>
    </message>
</context>
<context>
    <name>DraftVoicePreview</name>
    <message>
        <source>Voice note ready</source>
        <translation>Sprachnotiz bereit</translation>
    </message>
    <message>
        <source>Remove voice note</source>
        <translation>Sprachnotiz entfernen</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>FontOptionCard</name>
    <message>
        <source>The quick brown fox jumps over the lazy dog</source>
        <translation>Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>Quillery Backup (%1)</source>
        <translation>Quillery-Sicherung (%1)</translation>
    </message>
    <message>
        <source>Quillery could not start.</source>
        <translation>Quillery konnte nicht starten.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>ImagePreview</name>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>LinkPreview</name>
    <message>
        <source>Something went wrong!</source>
        <translation>Etwas ist schiefgelaufen!</translation>
    </message>
    <message>
        <source>Oops! Unable to parse the url. We have sent feedback to our developers &amp; we will try to fix this in our next release. Thanks!</source>
        <translation>Hoppla! Die Adresse ließ sich nicht lesen. Wir haben unseren Entwicklern Bescheid gegeben und versuchen, das in der nächsten Version zu beheben. Danke!</translation>
    </message>
</context>
<context>
    <name>LinkPreviewError</name>
    <message>
        <source>Preview unavailable</source>
        <translation>Vorschau nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>LinkPreviewPlaceholder</name>
    <message>
        <source>Loading link preview</source>
        <translation>Linkvorschau wird geladen</translation>
    </message>
</context>
<context>
    <name>ManualUpdateCheckSheet</name>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: decide about the update another time.</extracomment>
        <translation>Später</translation>
    </message>
    <message>
        <source>View Update</source>
        <translation>Update ansehen</translation>
    </message>
</context>
<context>
    <name>NewStackDialog</name>
    <message>
        <source>New Stack</source>
        <translation>Neuer Stapel</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Enter a name for your stack</source>
        <translation>Gib einen Namen für deinen Stapel ein</translation>
    </message>
</context>
<context>
    <name>NoteActionsMenu</name>
    <message>
        <source>Note actions</source>
        <extracomment>The title a screen reader hears for the menu of a note&apos;s actions.</extracomment>
        <translation>Aktionen der Notiz</translation>
    </message>
</context>
<context>
    <name>NoteBubble</name>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Voice note</source>
        <translation>Sprachnotiz</translation>
    </message>
    <message numerus="yes">
        <source>%n reply</source>
        <translation>
            <numerusform>%n Antwort</numerusform>
            <numerusform>%n Antworten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n replies</source>
        <translation>
            <numerusform>%n Antwort</numerusform>
            <numerusform>%n Antworten</numerusform>
        </translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>Show less</source>
        <translation>Weniger anzeigen</translation>
    </message>
    <message>
        <source>Reply</source>
        <extracomment>A button on a note: write a reply to it.</extracomment>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>View thread</source>
        <translation>Thread ansehen</translation>
    </message>
    <message>
        <source>Move to stack</source>
        <translation>In Stapel verschieben</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>A button on a note: change its text or attachment.</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Open photo</source>
        <extracomment>A menu entry on a note with a photo: show the photo in the whole window.</extracomment>
        <translation>Foto öffnen</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <extracomment>A menu entry on a note with a voice note: play it, or pause it while it plays.</extracomment>
        <translation>Abspielen oder anhalten</translation>
    </message>
    <message>
        <source>Open link</source>
        <extracomment>A menu entry on a note with a link: open the link in the browser.</extracomment>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Untick “%1”</source>
        <extracomment>A menu entry on a note with a checklist: untick one of its ticked items.</extracomment>
        <translation>„%1“ nicht mehr abhaken</translation>
    </message>
    <message>
        <source>Tick “%1”</source>
        <extracomment>A menu entry on a note with a checklist: tick one of its items.</extracomment>
        <translation>„%1“ abhaken</translation>
    </message>
</context>
<context>
    <name>NoteEditorDialog</name>
    <message>
        <source>Edit Note</source>
        <translation>Notiz bearbeiten</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Part %1 of %2</source>
        <translation>Teil %1 von %2</translation>
    </message>
    <message>
        <source>Previous Part</source>
        <translation>Vorheriger Teil</translation>
    </message>
    <message>
        <source>Next Part</source>
        <translation>Nächster Teil</translation>
    </message>
    <message>
        <source>Type your note here...</source>
        <translation>Schreib hier deine Notiz …</translation>
    </message>
</context>
<context>
    <name>NoteInput</name>
    <message>
        <source>Add attachment</source>
        <translation>Anhang hinzufügen</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Record voice note</source>
        <translation>Sprachnotiz aufnehmen</translation>
    </message>
    <message>
        <source>Write a note…</source>
        <translation>Notiz schreiben …</translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>The name of the field a new note is typed into.</extracomment>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>The title a screen reader hears for the composer&apos;s menu of editing actions.</extracomment>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>Notes</name>
    <message>
        <source>Notes can be at most %1 characters, so the composer stays quick; this one would have %2.</source>
        <translation>Notizen dürfen höchstens %1 Zeichen lang sein, damit das Eingabefeld flüssig bleibt; diese hätte %2.</translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation>Foto auswählen</translation>
    </message>
    <message>
        <source>Unable to pick image.</source>
        <translation>Das Bild konnte nicht ausgewählt werden.</translation>
    </message>
    <message>
        <source>Microphone permission denied.</source>
        <translation>Zugriff auf das Mikrofon verweigert.</translation>
    </message>
    <message>
        <source>No microphone found.</source>
        <translation>Kein Mikrofon gefunden.</translation>
    </message>
    <message>
        <source>Failed to start recording.</source>
        <translation>Die Aufnahme konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Unknown stack</source>
        <translation>Unbekannter Stapel</translation>
    </message>
    <message>
        <source>No notes yet</source>
        <translation>Noch keine Notizen</translation>
    </message>
    <message>
        <source>No notes in this stack</source>
        <translation>Keine Notizen in diesem Stapel</translation>
    </message>
    <message>
        <source>Start capturing your thoughts below</source>
        <translation>Halte unten deine Gedanken fest</translation>
    </message>
    <message>
        <source>Add a note to keep this stack going</source>
        <translation>Füge eine Notiz hinzu, damit dieser Stapel weiterwächst</translation>
    </message>
    <message>
        <source>Stack renamed</source>
        <translation>Stapel umbenannt</translation>
    </message>
    <message>
        <source>Stack deleted. Notes moved to timeline.</source>
        <translation>Stapel gelöscht. Die Notizen sind jetzt in der Zeitleiste.</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>The note and any attachments will be permanently removed.</source>
        <translation>Die Notiz und ihre Anhänge werden endgültig entfernt.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Voice Note</source>
        <translation>Sprachnotiz</translation>
    </message>
    <message>
        <source>Image Attachment</source>
        <translation>Bildanhang</translation>
    </message>
    <message>
        <source>Create New Stack</source>
        <translation>Neuen Stapel erstellen</translation>
    </message>
    <message>
        <source>Quillery could not open your notes.</source>
        <translation>Quillery konnte deine Notizen nicht öffnen.</translation>
    </message>
    <message>
        <source>Check that the file and its folder exist and that your account may read and write them, then try again.</source>
        <translation>Prüfe, ob die Datei und ihr Ordner vorhanden sind und dein Benutzerkonto sie lesen und schreiben darf, und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>The notes file is not a Quillery notes database.</source>
        <translation>Die Notizdatei ist keine Notizdatenbank von Quillery.</translation>
    </message>
    <message>
        <source>Quillery has left it as it is. Put your notes file back in its place, or move this file elsewhere to start with an empty notes database.</source>
        <translation>Quillery hat sie unverändert gelassen. Lege deine Notizdatei wieder an ihren Platz, oder verschiebe diese Datei, um mit einer leeren Notizdatenbank zu beginnen.</translation>
    </message>
    <message>
        <source>Your notes database is damaged.</source>
        <translation>Deine Notizdatenbank ist beschädigt.</translation>
    </message>
    <message>
        <source>Quillery has stopped writing to it and left it as it is. Keep a copy, then restore your notes from a backup or repair the file with SQLite&apos;s tools.</source>
        <translation>Quillery schreibt nicht mehr hinein und hat sie unverändert gelassen. Bewahre eine Kopie auf und stelle dann deine Notizen aus einer Sicherung wieder her, oder repariere die Datei mit den Werkzeugen von SQLite.</translation>
    </message>
    <message>
        <source>Your notes are in use by another program.</source>
        <translation>Deine Notizen werden von einem anderen Programm verwendet.</translation>
    </message>
    <message>
        <source>Close the other program that has the file open, then try again.</source>
        <translation>Schließe das andere Programm, das die Datei geöffnet hat, und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>This notes database was made by a newer version of Quillery.</source>
        <translation>Diese Notizdatenbank wurde von einer neueren Version von Quillery angelegt.</translation>
    </message>
    <message>
        <source>Quillery leaves it as it is. Open it with that newer version, or update Quillery.</source>
        <translation>Quillery lässt sie unverändert. Öffne sie mit dieser neueren Version, oder aktualisiere Quillery.</translation>
    </message>
    <message>
        <source>Your notes database can only be read, and it needs an upgrade.</source>
        <translation>Deine Notizdatenbank kann nur gelesen werden, braucht aber eine Aktualisierung.</translation>
    </message>
    <message>
        <source>Make the file writable for your account, then try again.</source>
        <translation>Gib deinem Benutzerkonto Schreibrechte für die Datei, und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>Quillery could not make the folder for your notes.</source>
        <translation>Quillery konnte den Ordner für deine Notizen nicht anlegen.</translation>
    </message>
    <message>
        <source>Check that your account may write to your data folder, then try again.</source>
        <translation>Prüfe, ob dein Benutzerkonto in deinen Datenordner schreiben darf, und versuche es dann erneut.</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Send or remove the attachment in the composer first, then restore this draft.</source>
        <translation>Sende oder entferne zuerst den Anhang im Eingabefeld und stelle dann diesen Entwurf wieder her.</translation>
    </message>
    <message>
        <source>A note holds one attachment, so %1 was not attached.</source>
        <translation>Eine Notiz hat einen Anhang, darum wurde %1 nicht angehängt.</translation>
    </message>
    <message>
        <source>A note holds one attachment, so %1 were not attached.</source>
        <translation>Eine Notiz hat einen Anhang, darum wurden %1 nicht angehängt.</translation>
    </message>
    <message>
        <source>%1 is larger than 200 MB and was not attached.</source>
        <translation>%1 ist größer als 200 MB und wurde nicht angehängt.</translation>
    </message>
    <message>
        <source>%1 are larger than 200 MB and were not attached.</source>
        <translation>%1 sind größer als 200 MB und wurden nicht angehängt.</translation>
    </message>
    <message>
        <source>Only photos and sounds can be attached, so %1 was not attached.</source>
        <translation>Nur Fotos und Töne können angehängt werden, darum wurde %1 nicht angehängt.</translation>
    </message>
    <message>
        <source>Only photos and sounds can be attached, so %1 were not attached.</source>
        <translation>Nur Fotos und Töne können angehängt werden, darum wurden %1 nicht angehängt.</translation>
    </message>
    <message>
        <source>The picture on the clipboard is larger than 200 MB, too large to attach.</source>
        <translation>Das Bild in der Zwischenablage ist größer als 200 MB und zu groß zum Anhängen.</translation>
    </message>
    <message>
        <source>%1 could not be attached.</source>
        <translation>%1 konnte nicht angehängt werden.</translation>
    </message>
    <message>
        <source>The picture on the clipboard could not be attached.</source>
        <translation>Das Bild in der Zwischenablage konnte nicht angehängt werden.</translation>
    </message>
    <message>
        <source>Done: %1</source>
        <extracomment>How a screen reader hears a ticked item of a checklist.</extracomment>
        <translation>Erledigt: %1</translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>How a screen reader hears an item of a checklist not ticked yet.</extracomment>
        <translation>Offen: %1</translation>
    </message>
</context>
<context>
    <name>NotesList</name>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
</context>
<context>
    <name>NotesPage</name>
    <message>
        <source>Quillery</source>
        <translation>Quillery</translation>
    </message>
    <message>
        <source>Search (⌘K)</source>
        <extracomment>The search button; the shortcut stays as it is.</extracomment>
        <translation>Suchen (⌘K)</translation>
    </message>
    <message>
        <source>Quick tour</source>
        <translation>Kurze Einführung</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Capture thoughts instantly</source>
        <translation>Gedanken sofort festhalten</translation>
    </message>
    <message>
        <source>Drop in text, links, or quick voice notes the moment inspiration hits.</source>
        <translation>Schreib Text, Links oder schnelle Sprachnotizen, sobald dich die Idee packt.</translation>
    </message>
    <message>
        <source>Organize with stacks</source>
        <translation>Mit Stapeln ordnen</translation>
    </message>
    <message>
        <source>Group conversations by topic, keep projects together, and stay in flow.</source>
        <translation>Bündle Gespräche nach Themen, halte Projekte zusammen und bleib im Fluss.</translation>
    </message>
    <message>
        <source>Settle into your space</source>
        <translation>Richte dich ein</translation>
    </message>
    <message>
        <source>Make it yours with cozy themes and fonts that feel just right.</source>
        <translation>Mach es dir gemütlich mit Farbwelten und Schriften, die genau passen.</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Los geht’s</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Could not save that the tour is done; it will show again next time.</source>
        <translation>Es ließ sich nicht speichern, dass die Einführung abgeschlossen ist; sie erscheint beim nächsten Mal wieder.</translation>
    </message>
    <message>
        <source>Could not save the setting.</source>
        <translation>Die Einstellung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Quick ideas</source>
        <extracomment>The stack a first start makes; the welcome note names it too.</extracomment>
        <translation>Schnelle Ideen</translation>
    </message>
    <message>
        <source>Welcome to Quillery! We set up a starter stack called &quot;%1&quot; to help you stay organized.

• Capture a thought below to add it to your timeline.
• Open the menu to explore stacks and move notes around.
</source>
        <translation>Willkommen bei Quillery! Wir haben dir einen ersten Stapel namens „%1“ angelegt, damit du den Überblick behältst.

• Halte unten einen Gedanken fest, um ihn deiner Zeitleiste hinzuzufügen.
• Öffne das Menü, um Stapel zu entdecken und Notizen zu verschieben.
</translation>
    </message>
</context>
<context>
    <name>OnboardingPage</name>
    <message>
        <source>Tour</source>
        <extracomment>The name of the first-start slides as a whole.</extracomment>
        <translation>Einführung</translation>
    </message>
    <message>
        <source>Ready to make yourself at home.</source>
        <translation>Bereit, dich hier zu Hause zu fühlen.</translation>
    </message>
</context>
<context>
    <name>OriginalNoteHeader</name>
    <message>
        <source>Original Note</source>
        <translation>Ursprüngliche Notiz</translation>
    </message>
    <message>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>Show less</source>
        <translation>Weniger anzeigen</translation>
    </message>
</context>
<context>
    <name>OtherAppsSection</name>
    <message>
        <source>Bring your notes from Evernote, Joplin, Google Keep, Simplenote, Standard Notes, Memos, Telegram&apos;s Saved Messages or a folder of Markdown files, or take them to any other app as Markdown.</source>
        <translation>Hol deine Notizen aus Evernote, Joplin, Google Keep, Simplenote, Standard Notes, Memos, den gespeicherten Nachrichten von Telegram oder einem Ordner mit Markdown-Dateien, oder nimm sie als Markdown in jede andere App mit.</translation>
    </message>
    <message>
        <source>Import from Another App…</source>
        <translation>Aus anderer App importieren …</translation>
    </message>
    <message>
        <source>Cancel Import</source>
        <translation>Import abbrechen</translation>
    </message>
    <message>
        <source>Export to Markdown…</source>
        <translation>Als Markdown exportieren …</translation>
    </message>
</context>
<context>
    <name>PendingDrafts</name>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Voice note</source>
        <translation>Sprachnotiz</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Waiting to be saved: %1</source>
        <translation>Wartet aufs Speichern: %1</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Nicht gespeichert</translation>
    </message>
    <message>
        <source>Waiting to be saved…</source>
        <translation>Wartet aufs Speichern …</translation>
    </message>
    <message>
        <source>Restore draft</source>
        <translation>Entwurf wiederherstellen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>PlatformConfirmDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Show link previews</source>
        <translation>Linkvorschauen anzeigen</translation>
    </message>
    <message>
        <source>Link previews fetch the linked page from the web.</source>
        <translation>Für Linkvorschauen wird die verlinkte Seite aus dem Internet geladen.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Show formatting</source>
        <translation>Formatierung zeigen</translation>
    </message>
    <message>
        <source>Draw bold, lists, checklists, code and links as such; off, notes show their text as typed.</source>
        <translation>Fett, Listen, Checklisten, Code und Links werden als solche gezeigt; aus, zeigen Notizen ihren Text so, wie er getippt wurde.</translation>
    </message>
    <message>
        <source>Quick note from anywhere</source>
        <translation>Schnelle Notiz von überall</translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation>Befehl kopieren</translation>
    </message>
    <message>
        <source>In the background</source>
        <translation>Im Hintergrund</translation>
    </message>
    <message>
        <source>Keep Quillery running when its window is closed</source>
        <translation>Quillery weiterlaufen lassen, wenn sein Fenster geschlossen ist</translation>
    </message>
    <message>
        <source>Quick notes then open at once, and Quillery comes back with its window where you left it.</source>
        <translation>Schnelle Notizen öffnen sich dann sofort, und Quillery kommt mit seinem Fenster so zurück, wie du es verlassen hast.</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Quillery starts without its window when you log in.</source>
        <translation>Quillery startet ohne sein Fenster, wenn du dich anmeldest.</translation>
    </message>
    <message>
        <source>Where the desktop offers global shortcuts, Quillery asks it for Ctrl+Alt+N, which its keyboard settings can change. Elsewhere, bind the command %1 to a key: in GNOME under Settings → Keyboard → Custom Shortcuts, in KDE under System Settings → Shortcuts → Add New → Command.</source>
        <extracomment>%1 is the command; the shortcut and the settings&apos; names are GNOME&apos;s and KDE&apos;s own.</extracomment>
        <translation>Wo der Desktop globale Tastenkürzel anbietet, bittet Quillery ihn um Strg+Alt+N; seine Tastatureinstellungen können es ändern. Sonst leg den Befehl %1 auf eine Taste: in GNOME unter Einstellungen → Tastatur → Eigene Tastenkombinationen, in KDE unter Systemeinstellungen → Kurzbefehle → Neu hinzufügen → Befehl.</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>%1 %</source>
        <extracomment>How far an export or import is, in per cent.</extracomment>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;RTL&quot; in a language written from right to left, &quot;LTR&quot; in any other.</extracomment>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>QuickNoteWindow</name>
    <message>
        <source>Quick note</source>
        <translation>Schnelle Notiz</translation>
    </message>
    <message>
        <source>in</source>
        <extracomment>Before the list of where the quick note goes: the timeline or a stack.</extracomment>
        <translation>in</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Stapel</translation>
    </message>
</context>
<context>
    <name>RecordingIndicator</name>
    <message>
        <source>Recording</source>
        <extracomment>Shown while a voice note is being recorded.</extracomment>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>A button: end the voice recording and keep it.</extracomment>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>RenameStackDialog</name>
    <message>
        <source>Rename Stack</source>
        <translation>Stapel umbenennen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Enter a new name for your stack</source>
        <translation>Gib einen neuen Namen für deinen Stapel ein</translation>
    </message>
</context>
<context>
    <name>ReplayOnboardingDialog</name>
    <message>
        <source>Replay Onboarding</source>
        <translation>Einführung wiederholen</translation>
    </message>
    <message>
        <source>This will show the intro slides again. Your data is safe.</source>
        <translation>Die Einführung wird noch einmal gezeigt. Deine Daten bleiben erhalten.</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Stack</source>
        <extracomment>The kind of a search hit: a stack of notes (a noun).</extracomment>
        <translation>Stapel</translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>The kind of a search hit: a note (a noun).</extracomment>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Reply</source>
        <extracomment>The kind of a search hit: a reply to a note (a noun).</extracomment>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Reply to: </source>
        <translation>Antwort auf: </translation>
    </message>
</context>
<context>
    <name>SearchPage</name>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search stacks, notes, and replies...</source>
        <translation>Stapel, Notizen und Antworten durchsuchen …</translation>
    </message>
    <message>
        <source>Search stacks, notes, and replies</source>
        <translation>Stapel, Notizen und Antworten durchsuchen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>Search your notes</source>
        <translation>Durchsuche deine Notizen</translation>
    </message>
    <message>
        <source>Find stacks, notes, and replies</source>
        <translation>Finde Stapel, Notizen und Antworten</translation>
    </message>
    <message>
        <source>No results found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Try a different search term</source>
        <translation>Versuch es mit einem anderen Suchbegriff</translation>
    </message>
    <message>
        <source>Search failed</source>
        <translation>Suche fehlgeschlagen</translation>
    </message>
    <message>
        <source>Your notes could not be read. Try again in a moment.</source>
        <translation>Deine Notizen konnten nicht gelesen werden. Versuch es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Your notes are still being indexed for search. Results are complete but may take longer to appear.</source>
        <translation>Ihre Notizen werden noch für die Suche indiziert. Die Ergebnisse sind vollständig, können aber länger brauchen.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Appearance</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Import &amp; Export</source>
        <translation>Import &amp; Export</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Could not save the link preview setting.</source>
        <translation>Die Einstellung für Linkvorschauen konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Import cancelled.</source>
        <translation>Import abgebrochen.</translation>
    </message>
    <message numerus="yes">
        <source>Successfully imported %1 stacks and %n notes.</source>
        <translation>
            <numerusform>%1 Stapel und %n Notiz erfolgreich importiert.</numerusform>
            <numerusform>%1 Stapel und %n Notizen erfolgreich importiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Export failed: Exception: Save cancelled.</source>
        <translation>Export fehlgeschlagen: Speichern abgebrochen.</translation>
    </message>
    <message>
        <source>Import from Another App</source>
        <translation>Aus anderer App importieren</translation>
    </message>
    <message>
        <source>%1 — Import?</source>
        <translation>%1 – Importieren?</translation>
    </message>
    <message>
        <source>Import</source>
        <extracomment>The button that starts the import the dialog describes.</extracomment>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import failed: </source>
        <translation>Import fehlgeschlagen: </translation>
    </message>
    <message numerus="yes">
        <source>Exported %n notes to %1.</source>
        <translation>
            <numerusform>%n Notiz nach %1 exportiert.</numerusform>
            <numerusform>%n Notizen nach %1 exportiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Export failed: </source>
        <translation>Export fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Export failed: Exception: </source>
        <translation>Export fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Import failed: Exception: </source>
        <translation>Import fehlgeschlagen: </translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Could not save the formatting setting.</source>
        <translation>Die Einstellung zur Formatierung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Copied “%1”.</source>
        <translation>„%1“ kopiert.</translation>
    </message>
    <message>
        <source>Could not save the setting.</source>
        <translation>Die Einstellung konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>New quick note</source>
        <extracomment>What the desktop&apos;s shortcut settings call the quick note&apos;s key.</extracomment>
        <translation>Neue schnelle Notiz</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>STACKS</source>
        <extracomment>The sidebar&apos;s heading over the stacks, in capitals.</extracomment>
        <translation>STAPEL</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>Stacks</source>
        <translation>Stapel</translation>
    </message>
    <message>
        <source>New Stack</source>
        <translation>Neuer Stapel</translation>
    </message>
</context>
<context>
    <name>SidebarRowActions</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>StackPickerPopover</name>
    <message>
        <source>Move Note To</source>
        <translation>Notiz verschieben nach</translation>
    </message>
</context>
<context>
    <name>StatusIcon</name>
    <message>
        <source>New Note</source>
        <extracomment>An entry of the status icon&apos;s menu: open the quick note.</extracomment>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>Show Quillery</source>
        <translation>Quillery zeigen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>%1 cannot be empty.</source>
        <translation>%1 dürfen nicht leer sein.</translation>
    </message>
    <message>
        <source>%1 can be at most %2 characters.</source>
        <translation>%1 dürfen höchstens %2 Zeichen lang sein.</translation>
    </message>
    <message>
        <source>Stack names</source>
        <translation>Stapelnamen</translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message numerus="yes">
        <source>%n change(s) waiting.</source>
        <translation>
            <numerusform>%n Änderung wartet.</numerusform>
            <numerusform>%n Änderungen warten.</numerusform>
        </translation>
    </message>
    <message>
        <source>Sync needs an https address (http only to this computer).</source>
        <translation>Die Synchronisierung braucht eine https-Adresse (http nur zu diesem Computer).</translation>
    </message>
    <message>
        <source>The server cannot be reached.</source>
        <translation>Der Server ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The server does not accept this user name and password.</source>
        <translation>Der Server nimmt diesen Benutzernamen und dieses Passwort nicht an.</translation>
    </message>
    <message>
        <source>This user may not use the database.</source>
        <translation>Dieser Benutzer darf die Datenbank nicht verwenden.</translation>
    </message>
    <message>
        <source>The server has no database of this name.</source>
        <translation>Der Server hat keine Datenbank dieses Namens.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation>Dem Zertifikat des Servers wird nicht vertraut.</translation>
    </message>
    <message>
        <source>The server answered with a failure.</source>
        <translation>Der Server hat mit einem Fehler geantwortet.</translation>
    </message>
    <message>
        <source>Sync is off.</source>
        <translation>Die Synchronisierung ist aus.</translation>
    </message>
    <message>
        <source>Enter the password to sync.</source>
        <translation>Gib das Passwort ein, um zu synchronisieren.</translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation>Wird synchronisiert …</translation>
    </message>
    <message>
        <source>Last synced at %1.</source>
        <translation>Zuletzt synchronisiert um %1.</translation>
    </message>
    <message>
        <source>Not synced yet.</source>
        <translation>Noch nicht synchronisiert.</translation>
    </message>
    <message>
        <source>The password is kept for this session only: no password store is running.</source>
        <translation>Das Passwort gilt nur für diese Sitzung: Es läuft kein Passwortspeicher.</translation>
    </message>
    <message>
        <source>Enter the server&apos;s address, as https://… .</source>
        <translation>Gib die Adresse des Servers ein, als https://… .</translation>
    </message>
    <message>
        <source>Enter the name of the database.</source>
        <translation>Gib den Namen der Datenbank ein.</translation>
    </message>
    <message>
        <source>The sync settings could not be saved.</source>
        <translation>Die Einstellungen der Synchronisierung konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Syncing… %1 changes received.</source>
        <translation>Wird synchronisiert … %1 Änderungen empfangen.</translation>
    </message>
    <message>
        <source>Syncing… %1 of %2 sent.</source>
        <translation>Wird synchronisiert … %1 von %2 gesendet.</translation>
    </message>
    <message>
        <source>Sync stopped: the notes could not be written.</source>
        <translation>Synchronisierung angehalten: Die Notizen konnten nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The server sent more in one answer than Quillery reads at once.</source>
        <translation>Der Server hat in einer Antwort mehr gesendet, als Quillery auf einmal liest.</translation>
    </message>
</context>
<context>
    <name>SyncSettings</name>
    <message>
        <source>Sync</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Keep the same notes on several computers through a CouchDB server: notes, stacks, replies, photos and voice notes go to the database named here.</source>
        <translation>Halte dieselben Notizen auf mehreren Computern über einen CouchDB-Server: Notizen, Stapel, Antworten, Fotos und Sprachnotizen gehen in die hier genannte Datenbank.</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Save and Sync</source>
        <translation>Speichern und synchronisieren</translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation>Jetzt synchronisieren</translation>
    </message>
    <message>
        <source>Stop Syncing</source>
        <translation>Synchronisierung beenden</translation>
    </message>
    <message>
        <source>Sync automatically</source>
        <translation>Automatisch synchronisieren</translation>
    </message>
    <message>
        <source>Changes go out as they are made, and changes from other computers come in while Quillery is open.</source>
        <translation>Änderungen werden gesendet, sobald du sie machst, und Änderungen von anderen Computern kommen an, solange Quillery geöffnet ist.</translation>
    </message>
    <message>
        <source>Password, kept in the desktop&apos;s password store</source>
        <translation>Passwort, im Passwortspeicher des Desktops abgelegt</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Custom user-defined palette</source>
        <translation>Eigene Farbpalette</translation>
    </message>
    <message>
        <source>High contrast slate and electric teal.</source>
        <translation>Kontrastreiches Schiefergrau und leuchtendes Petrol.</translation>
    </message>
    <message>
        <source>Deep indigo and sunset orange contrast.</source>
        <translation>Tiefes Indigo im Kontrast zu Abendrot-Orange.</translation>
    </message>
    <message>
        <source>Soft lavender with calm neutrals.</source>
        <translation>Sanfter Lavendel mit ruhigen Naturtönen.</translation>
    </message>
    <message>
        <source>Lush greens with earthy browns.</source>
        <translation>Sattes Grün mit erdigen Brauntönen.</translation>
    </message>
    <message>
        <source>Could not save the appearance setting.</source>
        <translation>Die Darstellung konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>ThemeSettingsLayout</name>
    <message>
        <source>Appearance mode</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>The appearance that follows the desktop&apos;s light or dark setting.</extracomment>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>The light appearance.</extracomment>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>The dark appearance.</extracomment>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Typography</source>
        <translation>Schrift</translation>
    </message>
</context>
<context>
    <name>Thread</name>
    <message numerus="yes">
        <source>%n Reply</source>
        <translation>
            <numerusform>%n Antwort</numerusform>
            <numerusform>%n Antworten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Replies</source>
        <translation>
            <numerusform>%n Antwort</numerusform>
            <numerusform>%n Antworten</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ThreadViewPage</name>
    <message>
        <source>Thread</source>
        <extracomment>The title of the page with a note and its replies.</extracomment>
        <translation>Thread</translation>
    </message>
    <message>
        <source>Thread not found</source>
        <translation>Thread nicht gefunden</translation>
    </message>
    <message>
        <source>This thread may have been deleted</source>
        <translation>Dieser Thread wurde vielleicht gelöscht</translation>
    </message>
    <message>
        <source>No replies yet</source>
        <translation>Noch keine Antworten</translation>
    </message>
    <message>
        <source>Be the first to reply!</source>
        <translation>Antworte als Erste oder Erster!</translation>
    </message>
</context>
<context>
    <name>Timestamp</name>
    <message>
        <source>Yesterday %1</source>
        <extracomment>Under a note written the day before; %1 is the time of day.</extracomment>
        <translation>Gestern %1</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Hide sidebar</source>
        <translation>Seitenleiste ausblenden</translation>
    </message>
    <message>
        <source>Show sidebar</source>
        <translation>Seitenleiste einblenden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>ToastCard</name>
    <message>
        <source>Error</source>
        <extracomment>The kind of a notice, read after its text: it went wrong, it informs, or it is done.</extracomment>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
</context>
<context>
    <name>UpdateCard</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Update Required</source>
        <translation>Update erforderlich</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Your version is no longer supported. Please update to continue.</source>
        <translation>Deine Version wird nicht mehr unterstützt. Bitte aktualisiere, um weiterzumachen.</translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: decide about the update another time.</extracomment>
        <translation>Später</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Update herunterladen</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>Alles auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>Check Failed</source>
        <translation>Suche fehlgeschlagen</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Suche nach Updates …</translation>
    </message>
    <message>
        <source>You have the latest version of Quillery.</source>
        <translation>Du hast die neueste Version von Quillery.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Version %1 is now available.</source>
        <translation>Version %1 ist jetzt verfügbar.</translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Failed to check for updates. Please try again.</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen. Bitte versuche es erneut.</translation>
    </message>
</context>
<context>
    <name>UpdatesCard</name>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Quillery automatically checks for updates in the background. You can also manually check for updates at any time.</source>
        <translation>Quillery sucht im Hintergrund automatisch nach Updates. Du kannst auch jederzeit selbst danach suchen.</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
</context>
<context>
    <name>UserMessage</name>
    <message>
        <source>Something went wrong.</source>
        <translation>Etwas ist schiefgelaufen.</translation>
    </message>
    <message>
        <source>That change could not be saved.</source>
        <translation>Diese Änderung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>This notes database was made by a newer version of Quillery.</source>
        <translation>Diese Notizdatenbank wurde von einer neueren Version von Quillery angelegt.</translation>
    </message>
    <message>
        <source>The notes database could not be opened.</source>
        <translation>Die Notizdatenbank konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The notes file is not a Quillery notes database.</source>
        <translation>Die Notizdatei ist keine Notizdatenbank von Quillery.</translation>
    </message>
    <message>
        <source>The notes database is damaged; Quillery no longer writes to it.</source>
        <translation>Die Notizdatenbank ist beschädigt; Quillery schreibt nicht mehr hinein.</translation>
    </message>
    <message>
        <source>The notes database is in use by another program. Try again in a moment.</source>
        <translation>Die Notizdatenbank wird von einem anderen Programm verwendet. Versuch es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The notes database is read-only, so changes cannot be saved.</source>
        <translation>Die Notizdatenbank ist schreibgeschützt, daher können Änderungen nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The notes database could not complete that action.</source>
        <translation>Die Notizdatenbank konnte diesen Vorgang nicht abschließen.</translation>
    </message>
    <message>
        <source>The attachment could not be stored.</source>
        <translation>Der Anhang konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The voice note could not be recorded.</source>
        <translation>Die Sprachnotiz konnte nicht aufgenommen werden.</translation>
    </message>
    <message>
        <source>The voice note could not be played.</source>
        <translation>Die Sprachnotiz konnte nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>The link&apos;s preview could not be read.</source>
        <translation>Die Vorschau des Links konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The backup could not be saved.</source>
        <translation>Die Sicherung konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>That file is not a backup this version of Quillery can read.</source>
        <translation>Diese Datei ist keine Sicherung, die diese Version von Quillery lesen kann.</translation>
    </message>
    <message>
        <source>This is not available on this system.</source>
        <translation>Das ist auf diesem System nicht verfügbar.</translation>
    </message>
    <message>
        <source>The disk is full, so the change could not be saved.</source>
        <translation>Der Datenträger ist voll, daher konnte die Änderung nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>VoiceNotePlayer</name>
    <message>
        <source>Voice note file not found</source>
        <translation>Datei der Sprachnotiz nicht gefunden</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Voice Note</source>
        <translation>Sprachnotiz</translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation>Wiedergabegeschwindigkeit</translation>
    </message>
    <message>
        <source>Restart</source>
        <extracomment>A button: play the voice note again from its start.</extracomment>
        <translation>Von vorn</translation>
    </message>
    <message>
        <source>Position</source>
        <extracomment>The slider for the place in the voice note being played.</extracomment>
        <translation>Position</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>The voice note&apos;s position: &quot;0:12 of 1:05&quot;.</extracomment>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <extracomment>The window button that makes the window fill the screen, or brings it back.</extracomment>
        <translation>Zoomen</translation>
    </message>
</context>
</TS>
